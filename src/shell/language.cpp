#include "shell/language.h"

// Language files are not read yet: every text stays in English and captions
// keep their design texts.
QString Translate(const QString &text) {
    return text;
}

void LoadLanguage(QObject *, const QString &, const QString &) {}
