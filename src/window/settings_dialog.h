#pragma once

#include "ui/language_window.h"

#include <QDialog>

class ConfigStore;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
struct MainState;

// The language names offered for the files of a language folder, sorted:
// each "<name>.lng" file gives <name>.
QStringList LanguageNamesInFolder(const QString &folder);

// The settings dialog: language, skin, list load mode, list side, always
// on top, the classic cover and starting with the last channel, each in force and stored as soon as
// it changes.
class Tsettings_form : public QDialog, public ComponentOwner {
    Q_OBJECT
public:
    Tsettings_form(ConfigStore &config, MainState &state, QWidget *parent = nullptr);

    const QList<QObject *> &components() const override { return components_; }

    void FormShow();
    void chooseSkin();
    void chooseListSide();
    void chooseLoadMode();
    void chooseLanguage();
    void alwaysOnTopClicked();
    void fullCoverTimeClicked();
    void liveNotificationsClicked();

    QLabel *languageLabel = nullptr;
    QComboBox *languageChoice = nullptr;
    QLabel *skinLabel = nullptr;
    QComboBox *skinChoice = nullptr;
    QLabel *loadModeLabel = nullptr;
    QComboBox *loadModeChoice = nullptr;
    QLabel *listSideLabel = nullptr;
    QComboBox *listSideChoice = nullptr;
    QCheckBox *alwaysOnTopBox = nullptr;
    // The cover stays its classic full time (read at every page load).
    QCheckBox *fullCoverTimeBox = nullptr;
    // A start without a link plays the channel watched last.
    QCheckBox *resumeBox = nullptr;
    // A favorite that goes live is told on the desktop.
    QCheckBox *liveNotificationsBox = nullptr;
    QPushButton *closeButton = nullptr;

signals:
    void listSideChosen(int side);                // 0 right, 1 left
    void languageChosen(const QString &language); // the main window follows
    void alwaysOnTopChecked(bool on);             // the menu's check mark

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The size the captions of the language shown need.
    void fitToContents();
    // The texts the language walk does not reach (the title, the lists'
    // entries, the hint), in the language shown.
    void translateTexts();
    // The file name of the language chosen (the entry shows it translated).
    QString chosenLanguage() const;
    ConfigStore &config_;
    MainState &state_;
    QList<QObject *> components_;
};
