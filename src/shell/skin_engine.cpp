#include "shell/skin_engine.h"

#include <QApplication>
#include <QFile>
#include <QStyle>
#include <QWidget>

SkinEngine &SkinEngine::instance() {
    static SkinEngine engine;
    return engine;
}

const QStringList &SkinEngine::SkinNames() {
    static const QStringList names = {
        QStringLiteral("Aqua"),          QStringLiteral("Cool Skin"), QStringLiteral("Light White"),
        QStringLiteral("Longhorn Blue"), QStringLiteral("Vista XP"),  QStringLiteral("Light Green"),
        QStringLiteral("Light Silver")};
    return names;
}

const QStringList &SkinEngine::SkinItems() {
    // The store's items skip 5 and 6.
    static const QStringList items = {QStringLiteral("SkinItem0"), QStringLiteral("SkinItem1"),
                                      QStringLiteral("SkinItem2"), QStringLiteral("SkinItem3"),
                                      QStringLiteral("SkinItem4"), QStringLiteral("SkinItem7"),
                                      QStringLiteral("SkinItem8")};
    return items;
}

namespace {
const char *const kFiles[] = {"aqua",     "cool_skin",   "light_white", "longhorn_blue",
                              "vista_xp", "light_green", "light_silver"};
} // namespace

bool SkinEngine::LoadSkin(int position) {
    if (position < 0 || position >= SkinItems().size())
        return false;
    QFile file(QStringLiteral(":/skins/%1.qss").arg(QLatin1String(kFiles[position])));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The sheet and its position change only once the file is open, so a failed load leaves the
    // previous skin whole.
    sheet_ = QString::fromUtf8(file.readAll());
    loaded_ = position;
    if (active_)
        apply();
    return true;
}

void SkinEngine::SetActive(bool on) {
    active_ = on;
    apply();
}

void SkinEngine::apply() {
    if (!qApp)
        return;
    const QString wanted = active_ ? sheet_ : QString();
    if (qApp->styleSheet() != wanted)
        qApp->setStyleSheet(wanted);
}

void SkinEngine::Restyle(QWidget *window) {
    if (!window || !active_)
        return;
    QStyle *style = window->style();
    // Unpolishing and polishing makes the style work out its rules afresh. findChildren() goes
    // through all levels, so nested widgets are included.
    style->unpolish(window);
    style->polish(window);
    for (QWidget *w : window->findChildren<QWidget *>()) {
        style->unpolish(w);
        style->polish(w);
    }
    window->update();
}
