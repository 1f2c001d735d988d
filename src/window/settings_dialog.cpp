#include "window/settings_dialog.h"

#include "core/app_paths.h"
#include "core/config_keys.h"
#include "core/config_store.h"
#include "core/main_state.h"
#include "core/product_name.h"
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
    setWindowTitle(QLatin1String(kProductName) + QStringLiteral(" - Settings"));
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
    languageLabel = label("Label1", "Interface Language :");
    languageChoice = combo("lang_combo", languageLabel);
    skinLabel = label("Label2", "Interface Skin :");
    skinChoice = combo("ComboBox1", skinLabel);
    skinChoice->addItem(QStringLiteral("No Skin"));
    skinChoice->addItems(SkinEngine::SkinNames());
    loadModeLabel = label("Label3", "Channels list load mode:");
    loadModeChoice = combo("ComboBox3", loadModeLabel);
    loadModeChoice->addItems({QStringLiteral("Fastest, load first 50 channels"),
                              QStringLiteral("Fast, load first 100 channels"),
                              QStringLiteral("Normal, load first 200 channels"),
                              QStringLiteral("Slow, load first 300 channels"),
                              QStringLiteral("Slowest, load all channels")});
    loadModeChoice->setToolTip(QStringLiteral(
        "The channel list load speed is affected by the number of channels that are loaded."));
    listSideLabel = label("Label4", "Display Channels List : ");
    listSideChoice = combo("ComboBox2", listSideLabel);
    listSideChoice->addItems(
        {QStringLiteral("On the right side"), QStringLiteral("On the left side")});
    alwaysOnTopBox = new QCheckBox(QStringLiteral("Tamsel Vexo Player window always on top"), this);
    keep(alwaysOnTopBox, "CheckBox1");
    alwaysOnTopBox->setLayoutDirection(Qt::RightToLeft); // the text left of the box
    grid->addWidget(alwaysOnTopBox, row++, 0, 1, 2, Qt::AlignLeft);
    fullCoverTimeBox =
        new QCheckBox(QStringLiteral("Show the cover for the full six seconds"), this);
    keep(fullCoverTimeBox, "CheckBox2");
    fullCoverTimeBox->setLayoutDirection(Qt::RightToLeft);
    grid->addWidget(fullCoverTimeBox, row++, 0, 1, 2, Qt::AlignLeft);
    resumeBox = new QCheckBox(QStringLiteral("Start with the last channel"), this);
    keep(resumeBox, "CheckBoxResume");
    resumeBox->setLayoutDirection(Qt::RightToLeft);
    grid->addWidget(resumeBox, row++, 0, 1, 2, Qt::AlignLeft);
    liveNotificationsBox =
        new QCheckBox(QStringLiteral("Tell me when a favorite channel goes live"), this);
    keep(liveNotificationsBox, "LiveNotificationsBox");
    liveNotificationsBox->setLayoutDirection(Qt::RightToLeft);
    grid->addWidget(liveNotificationsBox, row++, 0, 1, 2, Qt::AlignLeft);
    grid->setRowStretch(row++, 1);
    closeButton = new QPushButton(QStringLiteral("Close"), this);
    keep(closeButton, "OKBut");
    closeButton->setMinimumWidth(88);
    grid->addWidget(closeButton, row, 1, Qt::AlignRight);

    // Only the user's choices count, not the dialog filling itself in.
    connect(skinChoice, QOverload<int>::of(&QComboBox::activated), this,
            &Tsettings_form::chooseSkin);
    connect(listSideChoice, QOverload<int>::of(&QComboBox::activated), this,
            &Tsettings_form::chooseListSide);
    connect(loadModeChoice, QOverload<int>::of(&QComboBox::activated), this,
            &Tsettings_form::chooseLoadMode);
    connect(languageChoice, QOverload<int>::of(&QComboBox::activated), this,
            &Tsettings_form::chooseLanguage);
    connect(alwaysOnTopBox, &QCheckBox::clicked, this, &Tsettings_form::alwaysOnTopClicked);
    connect(fullCoverTimeBox, &QCheckBox::clicked, this, &Tsettings_form::fullCoverTimeClicked);
    connect(resumeBox, &QCheckBox::clicked, this,
            [this](bool on) { config_.WriteBoolean(ConfigKeys::ResumeLastChannel, on); });
    connect(liveNotificationsBox, &QCheckBox::clicked, this,
            &Tsettings_form::liveNotificationsClicked);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);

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
    setWindowTitle(QLatin1String(kProductName) + QStringLiteral(" - ") +
                   Translate(QStringLiteral("Settings")));
    TranslateItems(loadModeChoice);
    TranslateItems(listSideChoice);
    // "No Skin" is said; the skins' own names are names.
    skinChoice->setItemText(0, Translate(QStringLiteral("No Skin")));
    loadModeChoice->setToolTip(Translate(QStringLiteral(
        "The channel list load speed is affected by the number of channels that are loaded.")));
    // Each language by its name in the language shown; the entry still
    // names its file.
    for (int i = 0; i < languageChoice->count(); ++i)
        languageChoice->setItemText(i, Translate(languageChoice->itemData(i).toString()));
}

QString Tsettings_form::chosenLanguage() const {
    return languageChoice->currentIndex() < 0 ? QString()
                                              : languageChoice->currentData().toString();
}

void Tsettings_form::FormShow() {
    // With no skin stored the window wears Vista XP; the list says so.
    skinChoice->setCurrentIndex(config_.ReadInteger(ConfigKeys::UsedSkin, 4) + 1);
    listSideChoice->setCurrentIndex(config_.ReadInteger(ConfigKeys::AlignChannelList, 0));
    alwaysOnTopBox->setChecked(config_.ReadBoolean(ConfigKeys::AlwaysOnTop, false));
    fullCoverTimeBox->setChecked(config_.ReadBoolean(ConfigKeys::ClassicCover, false));
    resumeBox->setChecked(config_.ReadBoolean(ConfigKeys::ResumeLastChannel, false));
    liveNotificationsBox->setChecked(config_.ReadBoolean(ConfigKeys::LiveNotifications, true));
    loadModeChoice->setCurrentIndex(config_.ReadInteger(ConfigKeys::ChannelLoadMode2, 1));

    languageChoice->clear();
    for (const QString &name :
         LanguageNamesInFolder(AppPaths::dataFile(QStringLiteral("Languages"))))
        languageChoice->addItem(name, name);
    const QString wanted =
        state_.CurrentLanguage.size() < 3 ? QStringLiteral("English") : state_.CurrentLanguage;
    languageChoice->setCurrentIndex(-1);
    for (int i = 0; i < languageChoice->count(); ++i)
        if (languageChoice->itemData(i).toString().compare(wanted, Qt::CaseInsensitive) == 0) {
            languageChoice->setCurrentIndex(i);
            break;
        }
    translateTexts();
    LoadLanguage(this, QStringLiteral("SettingsWindow"), chosenLanguage());
    fitToContents();
}

void Tsettings_form::fitToContents() {
    setFixedSize(sizeHint().expandedTo(QSize(358, 238)));
}

void Tsettings_form::chooseSkin() {
    const int index = skinChoice->currentIndex();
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

void Tsettings_form::chooseListSide() {
    const int side = listSideChoice->currentIndex();
    config_.WriteInteger(ConfigKeys::AlignChannelList, side);
    emit listSideChosen(side);
}

void Tsettings_form::chooseLoadMode() {
    config_.WriteInteger(ConfigKeys::ChannelLoadMode2, loadModeChoice->currentIndex());
}

void Tsettings_form::chooseLanguage() {
    state_.CurrentLanguage = chosenLanguage();
    LoadLanguage(this, QStringLiteral("SettingsWindow"), state_.CurrentLanguage);
    translateTexts();
    fitToContents();
    emit languageChosen(state_.CurrentLanguage);
    config_.WriteString(ConfigKeys::Language, state_.CurrentLanguage);
}

void Tsettings_form::alwaysOnTopClicked() {
    emit alwaysOnTopChecked(alwaysOnTopBox->isChecked());
    config_.WriteBoolean(ConfigKeys::AlwaysOnTop, alwaysOnTopBox->isChecked());
}

void Tsettings_form::fullCoverTimeClicked() {
    config_.WriteBoolean(ConfigKeys::ClassicCover, fullCoverTimeBox->isChecked());
}

void Tsettings_form::liveNotificationsClicked() {
    config_.WriteBoolean(ConfigKeys::LiveNotifications, liveNotificationsBox->isChecked());
}
