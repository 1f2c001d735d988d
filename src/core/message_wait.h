#pragma once

#include <QtGlobal>

// Returns after at least `ms` milliseconds (and at least one 10 ms pause),
// processing events meanwhile, so the interface stays alive through a pause.
// Re-entrant: handlers may run inside.
void WaitWithMessages(quint32 ms);
