#pragma once

#include <QStringList>

#include <sys/types.h>

// Pss of `pid` and all its descendants, in kB; with `detail`, also one
// "type:pid=kB" entry per process (the web engine's --type, or "browser").
// With `ownOnly`, only the anonymous and shared memory (Pss_Anon +
// Pss_Shmem): the pages of the libraries are left out, whose share moves
// with every other program on the machine that maps the same files.
qint64 treePssKb(pid_t root, int *processes, QStringList *detail = nullptr, bool ownOnly = false);
