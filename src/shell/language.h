#pragma once

#include <QString>

class QObject;

// Interface language: every run-time text passes through Translate, every
// window applies its section of the language file with LoadLanguage.
QString Translate(const QString &text);
void LoadLanguage(QObject *window, const QString &section, const QString &language);
