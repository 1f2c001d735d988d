#pragma once

#include <QList>
#include <QString>

#include <functional>

class QObject;
class TKorvel_IniCtrl;

// Interface language files: "Languages/<name>.lng" in the data folder,
// read through the window's ini-file control. Every run-time text passes
// through Translate; windows apply their section with LoadLanguage.

// The control and the current language that Translate uses. The main window
// installs them at creation and removes them when it goes; without them
// Translate returns its argument, as with a missing language file.
void InstallTranslationSource(TKorvel_IniCtrl *langIni, std::function<QString()> currentLanguage);
void RemoveTranslationSource(TKorvel_IniCtrl *langIni);
// The installed control (windows apply their sections through it), or null.
TKorvel_IniCtrl *TranslationControl();

// The file of a language.
QString LanguageFilePath(const QString &language);

// The text of `text` in the current language ("Messages" section); the text
// itself when the file, the section or the entry is missing or empty.
QString Translate(const QString &text);

// How the walk reads and writes a component's caption.
struct CaptionAccess {
    std::function<bool(const QObject *)> hasCaption;
    std::function<QString(const QObject *)> caption;
    std::function<void(QObject *, const QString &)> setCaption;
};

// Applies `section` of `language`'s file to the components, in their order:
// each component with a non-empty caption other than "-" takes the file's
// value for its name, when that value is not empty.
void ApplyLanguageSection(TKorvel_IniCtrl &langIni, const QList<QObject *> &components,
                          const QString &section, const QString &language,
                          const CaptionAccess &access);

// Every text the program hands to Translate since the process started (tests
// use it to keep the reference language file complete).
QStringList TranslatedKeysSeen();
