#include "window/skin_engine.h"

#include <QApplication>
#include <QFile>
#include <QPalette>
#include <QStyle>
#include <QWidget>

#include <iterator>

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
// Links take their colour from the palette, which a style sheet cannot set:
// each skin's own, readable on its text fields (the about box has links).
const char *const kLinkColours[] = {"#1a62ad", "#4fe3f7", "#2459c9", "#1e48a6",
                                    "#0066cc", "#1f6b3f", "#2b5797"};
static_assert(std::size(kLinkColours) == std::size(kFiles));
} // namespace

bool SkinEngine::LoadSkin(int position) {
    if (position < 0 || position >= SkinItems().size())
        return false;
    QFile file(QStringLiteral(":/skins/%1.qss").arg(QLatin1String(kFiles[position])));
    if (!file.open(QIODevice::ReadOnly))
        return false;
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
    applyLinkColours();
}

void SkinEngine::applyLinkColours() {
    QPalette palette = QGuiApplication::palette();
    const bool skinned = active_ && loaded_ >= 0;
    if (skinned && !desktopLinksKept_) {
        desktopLink_ = palette.link();
        desktopLinkVisited_ = palette.linkVisited();
        desktopLinksKept_ = true;
    }
    if (!skinned && !desktopLinksKept_)
        return;
    const QBrush link = skinned ? QBrush(QColor(kLinkColours[loaded_])) : desktopLink_;
    const QBrush visited = skinned ? link : desktopLinkVisited_;
    if (palette.link() == link && palette.linkVisited() == visited)
        return;
    palette.setBrush(QPalette::Link, link);
    palette.setBrush(QPalette::LinkVisited, visited);
    QApplication::setPalette(palette);
}

void SkinEngine::Restyle(QWidget *window) {
    if (!window || !active_)
        return;
    QStyle *style = window->style();
    style->unpolish(window);
    style->polish(window);
    for (QWidget *w : window->findChildren<QWidget *>()) {
        style->unpolish(w);
        style->polish(w);
    }
    window->update();
}
