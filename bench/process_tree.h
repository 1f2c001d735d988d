#pragma once

#include <QStringList>

#include <sys/types.h>

// Pss of `pid` and all its descendants, in kB; with `detail`, also one
// "type:pid=kB" entry per process (the web engine's --type, or "browser").
qint64 treePssKb(pid_t root, int *processes, QStringList *detail = nullptr);
