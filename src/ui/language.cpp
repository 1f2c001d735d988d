#include "ui/language.h"

#include "components/ini_file.h"
#include "components/korvel_inictrl.h"
#include "core/app_paths.h"
#include "core/errors.h"
#include "core/log.h"

#include <QObject>
#include <QSet>

namespace {
struct Source {
    TKorvel_IniCtrl *langIni = nullptr;
    std::function<QString()> currentLanguage;
};
Source &source() {
    static Source s;
    return s;
}
QSet<QString> &seen() {
    static QSet<QString> keys;
    return keys;
}

// Points the shared control at a language file for the length of one call
// and puts the previous file name back afterwards.
class IniFileSwap {
public:
    IniFileSwap(TKorvel_IniCtrl &ini, const QString &file) : ini_(ini), saved_(ini.IniFile()) {
        ini_.SetIniFile(file);
    }
    ~IniFileSwap() { ini_.SetIniFile(saved_); }

private:
    TKorvel_IniCtrl &ini_;
    QString saved_;
};
} // namespace

void InstallTranslationSource(TKorvel_IniCtrl *langIni, std::function<QString()> currentLanguage) {
    source() = Source{langIni, std::move(currentLanguage)};
}

void RemoveTranslationSource(TKorvel_IniCtrl *langIni) {
    if (source().langIni == langIni)
        source() = Source{};
}

TKorvel_IniCtrl *TranslationControl() {
    return source().langIni;
}

QString LanguageFilePath(const QString &language) {
    return AppPaths::dataFile(QStringLiteral("Languages/") + language + QStringLiteral(".lng"));
}

QString Translate(const QString &text) {
    seen().insert(text);
    Source &s = source();
    if (!s.langIni || !s.currentLanguage)
        return text;
    try {
        IniFileSwap swap(*s.langIni, LanguageFilePath(s.currentLanguage()));
        const QString value = s.langIni->ReadString(QStringLiteral("Messages"), text, text);
        return value.isEmpty() ? text : value;
    } catch (const VexoError &) {
        WriteLog(QStringLiteral("Err - Translate failed."));
        return QString();
    }
}

void ApplyLanguageSection(TKorvel_IniCtrl &langIni, const QList<QObject *> &components,
                          const QString &section, const QString &language,
                          const CaptionAccess &access) {
    WriteLog(QStringLiteral("Inf - Loading language ..."));
    // A file that is there but cannot be read would leave every caption
    // untranslated without a word.
    IniDocument probe;
    if (!IniDocument::load(LanguageFilePath(language), probe)) {
        WriteLog(QStringLiteral("Err - LoadLanguage failed."));
        return;
    }
    {
        IniFileSwap swap(langIni, LanguageFilePath(language));
        QString name;
        try {
            for (QObject *component : components) {
                if (!component)
                    continue;
                name = component->objectName();
                if (!access.hasCaption(component))
                    continue;
                const QString caption = access.caption(component);
                if (caption.isEmpty() || caption == QLatin1String("-"))
                    continue;
                const QString value = langIni.ReadString(section, name, {});
                if (!value.isEmpty())
                    access.setCaption(component, value);
            }
        } catch (const VexoError &e) {
            // A failure inside the walk ends it; what was done stays, and the
            // captions after it stay in the language they were in.
            WriteLog(QStringLiteral("Err - LoadLanguage failed at ") + name + QStringLiteral(": ") +
                     e.message());
        }
    }
    WriteLog(QStringLiteral("Inf - Done."));
}

QStringList TranslatedKeysSeen() {
    return QStringList(seen().cbegin(), seen().cend());
}
