#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The fixed texts of our own service's pages (the Top Channels pages) are
// marked with data-vexo-text="<English>" (and data-vexo-arg for a "%1"), so
// that the player shows them in its own language: the service knows no
// language, and the pages' addresses stay as they are.
namespace PageTexts {

// The English texts the Top Channels pages mark.
const QStringList &TopChannelsTexts();

// A script for the program's own script world that replaces each marked
// element's text with its translation; texts without one are left alone.
QString TranslationScript(const QHash<QString, QString> &translations);

} // namespace PageTexts
