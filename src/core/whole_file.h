#pragma once

#include <QByteArray>
#include <QString>

// Replaces the file at `path` by `bytes` as a whole, or leaves it as it was:
// the bytes go to a temporary file beside it, every write, the flush and the
// sync to disk are checked, and only then is the temporary file renamed over
// the old one. On failure the temporary file goes, the old file keeps every
// byte, and `why` (when given) says what the system answered ("No space left
// on device").
//
// A folder that takes no new files can still hold a writable file. Then the
// file is rewritten in place, but only once the room for the whole new
// content is reserved on the disk; when it can't be, the file is left as it
// was. (A crash in the middle of such a rewrite can still leave a mixture:
// only the temporary file protects against that.)
bool SaveWholeFile(const QString &path, const QByteArray &bytes, QString *why = nullptr);
