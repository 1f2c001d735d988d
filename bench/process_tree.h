#pragma once

#include <QStringList>

#include <functional>
#include <vector>

#include <sys/types.h>
#include <unistd.h>

// Pss of `pid` and all its descendants, in kB; with `detail`, also one
// "type:pid=kB" entry per process (the web engine's --type, or "browser").
// With `ownOnly`, only the anonymous and shared memory (Pss_Anon +
// Pss_Shmem): the pages of the libraries are left out, whose share moves
// with every other program on the machine that maps the same files.
qint64 treePssKb(pid_t root, int *processes, QStringList *detail = nullptr, bool ownOnly = false);

double median(std::vector<double> v);

// The number after "--runs" on the command line (at least 1), or `fallback`.
int RunsArgument(int argc, char **argv, int fallback);

// Runs the event loop until `done` or `timeoutMs`; false on the timeout.
bool waitFor(const std::function<bool()> &done, int timeoutMs);

// The tree's PSS once settled: a renderer's heap swings by megabytes as its
// collector comes and goes, so one reading says little; the median of
// readings spread over about three seconds, after `restMs` to let the last
// load settle. `ownKb` takes the median of the same readings' anonymous and
// shared memory alone (see treePssKb).
qint64 settledPssKb(int *processes, pid_t root = ::getpid(), qint64 *ownKb = nullptr,
                    int restMs = 1000);

// The rest before a reading that compares one moment of an evening with
// another: the engine's memory reducer collects a page's garbage some eight
// to twelve seconds after its load once the page allocates slowly, the chat's
// somewhat before the player view's; a reading taken sooner lands anywhere on
// a view's collection saw-tooth (between 25 and 45 MB for the player view).
constexpr int kReducedRestMs = 12000;
