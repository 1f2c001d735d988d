#pragma once

#include <QString>

// The file name a download is offered under, from the name its server
// suggested: only the last part of it (a server never picks a folder), with
// what could hide or disguise it taken out: percent escapes are read once,
// both kinds of slash part folders, control and format characters (a
// right-to-left override turns "gpj.exe" into what looks like a picture) go,
// leading dots (a hidden file) and spaces go, and the name is kept within
// 200 bytes of UTF-8, its extension kept. A name with nothing left is
// "download".
QString SafeDownloadName(const QString &suggested);
