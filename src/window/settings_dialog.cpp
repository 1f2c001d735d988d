#include "window/settings_dialog.h"

#include "core/app_paths.h"
#include "core/config_keys.h"
#include "core/config_store.h"
#include "core/main_state.h"
#include "ui/language.h"
#include "ui/language_window.h"
#include "window/skin_engine.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

QStringList LanguageNamesInFolder(const QString &folder) {
    QStringList names;
    const QFileInfoList files =
        QDir(folder).entryInfoList({QStringLiteral("*.lng")}, QDir::Files, QDir::Name);
    for (const QFileInfo &f : files) {
        // The whole name before ".lng", dots included, so that the entry
        // names the file it came from.
        const QString name = f.fileName().chopped(4);
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

Tsettings_form::Tsettings_form(ConfigStore &config, MainState &state, QWidget *parent)
    : QDialog(parent), config_(config), state_(state) {
    setObjectName(QStringLiteral("settings_form"));
    setWindowTitle(QStringLiteral("Tamsel Vexo Player - Settings"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // The rows take the room their captions and entries need in the
    // language shown (at least the classic 358 by 238); see fitToContents.
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(10);

    auto keep = [this](QObject *c, const char *name) {
        c->setObjectName(QLatin1String(name));
        components_.append(c);
    };
    int row = 0;
    auto label = [&](const char *name, const char *text) {
        auto *l = new QLabel(QLatin1String(text), this);
        keep(l, name);
        grid->addWidget(l, row, 0);
        return l;
    };
    auto combo = [&](const char *name, QLabel *buddy) {
        auto *c = new QComboBox(this);
        keep(c, name);
        // Wide enough for the longest entry, the open list too.
        c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        c->setMinimumWidth(180);
        buddy->setBuddy(c);
        grid->addWidget(c, row++, 1);
        return c;
    };
    Label1 = label("Label1", "Interface Language :");
    lang_combo = combo("lang_combo", Label1);
    Label2 = label("Label2", "Interface Skin :");
    ComboBox1 = combo("ComboBox1", Label2);
    ComboBox1->addItem(QStringLiteral("No Skin"));
    ComboBox1->addItems(SkinEngine::SkinNames());
    Label3 = label("Label3", "Channels list load mode:");
    ComboBox3 = combo("ComboBox3", Label3);
    ComboBox3->addItems({QStringLiteral("Fastest, load first 50 channels"),
                         QStringLiteral("Fast, load first 100 channels"),
                         QStringLiteral("Normal, load first 200 channels"),
                         QStringLiteral("Slow, load first 300 channels"),
                         QStringLiteral("Slowest, load all channels")});
    ComboBox3->setToolTip(QStringLiteral(
        "The channel list load speed is affected by the number of channels that are loaded."));
    Label4 = label("Label4", "Display Channels List : ");
    ComboBox2 = combo("ComboBox2", Label4);
    ComboBox2->addItems({QStringLiteral("On the right side"), QStringLiteral("On the left side")});
    CheckBox1 = new QCheckBox(QStringLiteral("Tamsel Vexo Player window always on top"), this);
    keep(CheckBox1, "CheckBox1");
    CheckBox1->setLayoutDirection(Qt::RightToLeft); // the text left of the box
    grid->addWidget(CheckBox1, row++, 0, 1, 2, Qt::AlignLeft);
    CheckBox2 = new QCheckBox(QStringLiteral("Show the cover for the full six seconds"), this);
    keep(CheckBox2, "CheckBox2");
    CheckBox2->setLayoutDirection(Qt::RightToLeft);
    grid->addWidget(CheckBox2, row++, 0, 1, 2, Qt::AlignLeft);
    grid->setRowStretch(row++, 1);
    OKBut = new QPushButton(QStringLiteral("Close"), this);
    keep(OKBut, "OKBut");
    OKBut->setMinimumWidth(88);
    grid->addWidget(OKBut, row, 1, Qt::AlignRight);

    // Only the user's choices count, not the dialog filling itself in.
    connect(ComboBox1, QOverload<int>::of(&QComboBox::activated), this,
            &Tsettings_form::ComboBox1Change);
    connect(ComboBox2, QOverload<int>::of(&QComboBox::activated), this,
            &Tsettings_form::ComboBox2Change);
    connect(ComboBox3, QOverload<int>::of(&QComboBox::activated), this,
            &Tsettings_form::ComboBox3Change);
    connect(lang_combo, QOverload<int>::of(&QComboBox::activated), this,
            &Tsettings_form::lang_comboChange);
    connect(CheckBox1, &QCheckBox::clicked, this, &Tsettings_form::CheckBox1Click);
    connect(CheckBox2, &QCheckBox::clicked, this, &Tsettings_form::CheckBox2Click);
    connect(OKBut, &QPushButton::clicked, this, &Tsettings_form::OKButClick);

    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void Tsettings_form::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void Tsettings_form::translateTexts() {
    // The product's name stays as it is; what the dialog is, is said.
    setWindowTitle(QStringLiteral("Tamsel Vexo Player - ") + Translate(QStringLiteral("Settings")));
    TranslateItems(ComboBox3);
    TranslateItems(ComboBox2);
    // "No Skin" is said; the skins' own names are names.
    ComboBox1->setItemText(0, Translate(QStringLiteral("No Skin")));
    ComboBox3->setToolTip(Translate(QStringLiteral(
        "The channel list load speed is affected by the number of channels that are loaded.")));
    // Each language by its name in the language shown; the entry still
    // names its file.
    for (int i = 0; i < lang_combo->count(); ++i)
        lang_combo->setItemText(i, Translate(lang_combo->itemData(i).toString()));
}

QString Tsettings_form::chosenLanguage() const {
    return lang_combo->currentIndex() < 0 ? QString() : lang_combo->currentData().toString();
}

void Tsettings_form::FormShow() {
    // With no skin stored the window wears Vista XP; the list says so.
    ComboBox1->setCurrentIndex(config_.ReadInteger(ConfigKeys::UsedSkin, 4) + 1);
    ComboBox2->setCurrentIndex(config_.ReadInteger(ConfigKeys::AlignChannelList, 0));
    CheckBox1->setChecked(config_.ReadBoolean(ConfigKeys::AlwaysOnTop, false));
    CheckBox2->setChecked(config_.ReadBoolean(ConfigKeys::ClassicCover, false));
    ComboBox3->setCurrentIndex(config_.ReadInteger(ConfigKeys::ChannelLoadMode2, 1));

    lang_combo->clear();
    for (const QString &name :
         LanguageNamesInFolder(AppPaths::dataFile(QStringLiteral("Languages"))))
        lang_combo->addItem(name, name);
    const QString wanted =
        state_.CurrentLanguage.size() < 3 ? QStringLiteral("English") : state_.CurrentLanguage;
    lang_combo->setCurrentIndex(-1);
    for (int i = 0; i < lang_combo->count(); ++i)
        if (lang_combo->itemData(i).toString().compare(wanted, Qt::CaseInsensitive) == 0) {
            lang_combo->setCurrentIndex(i);
            break;
        }
    translateTexts();
    LoadLanguage(this, QStringLiteral("SettingsWindow"), chosenLanguage());
    fitToContents();
}

void Tsettings_form::fitToContents() {
    setFixedSize(sizeHint().expandedTo(QSize(358, 238)));
}

void Tsettings_form::ComboBox1Change() {
    const int index = ComboBox1->currentIndex();
    config_.WriteInteger(ConfigKeys::UsedSkin, index - 1);
    state_.SkinsEnabled = true;
    if (index == 0) {
        SkinEngine::instance().SetActive(false);
        state_.SkinsEnabled = false;
        return;
    }
    SkinEngine::instance().LoadSkin(index - 1);
    SkinEngine::instance().SetActive(true);
}

void Tsettings_form::ComboBox2Change() {
    const int side = ComboBox2->currentIndex();
    config_.WriteInteger(ConfigKeys::AlignChannelList, side);
    emit listSideChosen(side);
}

void Tsettings_form::ComboBox3Change() {
    config_.WriteInteger(ConfigKeys::ChannelLoadMode2, ComboBox3->currentIndex());
}

void Tsettings_form::lang_comboChange() {
    state_.CurrentLanguage = chosenLanguage();
    LoadLanguage(this, QStringLiteral("SettingsWindow"), state_.CurrentLanguage);
    translateTexts();
    fitToContents();
    emit languageChosen(state_.CurrentLanguage);
    config_.WriteString(ConfigKeys::Language, state_.CurrentLanguage);
}

void Tsettings_form::CheckBox1Click() {
    emit alwaysOnTopChecked(CheckBox1->isChecked());
    config_.WriteBoolean(ConfigKeys::AlwaysOnTop, CheckBox1->isChecked());
}

void Tsettings_form::CheckBox2Click() {
    config_.WriteBoolean(ConfigKeys::ClassicCover, CheckBox2->isChecked());
}

void Tsettings_form::OKButClick() {
    close();
}
