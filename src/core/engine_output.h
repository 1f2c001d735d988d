#pragma once

#include <QByteArray>

// What the player prints on its terminal. By default only its own lines: the
// web engine's start-up dump (its parameters, the GL set-up), its internal
// log below fatal, and the platform notices every start repeats (no runtime
// folder set, the sandbox switched off as root) stay quiet. Real warnings and
// errors of Qt and of the player still show. The switch
// (VEXO_ENGINE_LOG=1 or --engine-log) brings everything back for a bug report.
namespace EngineOutput {

// True when the environment's switch asks for the engine's own lines.
bool requestedByEnvironment();

// The web engine's command-line flags with its internal log kept to fatal
// errors, unless the flags already choose a log level.
QByteArray quietChromiumFlags(const QByteArray &flags);

// A notice that says nothing a user can act on (category and text as Qt
// hands them to the message handler).
bool isRoutineNotice(const char *category, const QString &message);

// Before the application object (the engine reads its flags when it starts):
// the logging rules, the message filter and the engine's flags.
void quieten();

} // namespace EngineOutput
