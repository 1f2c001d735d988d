#include "core/engine_output.h"

#include <QLoggingCategory>
#include <QString>

#include <cstring>

namespace EngineOutput {

namespace {
QtMessageHandler previousHandler = nullptr;

void filterRoutineNotices(QtMsgType type, const QMessageLogContext &context,
                          const QString &message) {
    if ((type == QtInfoMsg || type == QtWarningMsg) && isRoutineNotice(context.category, message))
        return;
    if (previousHandler)
        previousHandler(type, context, message);
}
} // namespace

bool requestedByEnvironment() {
    const QByteArray value = qgetenv("VEXO_ENGINE_LOG").trimmed().toLower();
    return !value.isEmpty() && value != "0" && value != "false" && value != "no";
}

QByteArray quietChromiumFlags(const QByteArray &flags) {
    if (flags.contains("--log-level") || flags.contains("--enable-logging"))
        return flags;
    // 3 is fatal: the engine's errors about its own helpers at shutdown and
    // the like are for its developers, and the switch brings them back.
    return flags.isEmpty() ? QByteArray("--log-level=3") : flags + " --log-level=3";
}

bool isRoutineNotice(const char *category, const QString &message) {
    if (category && std::strcmp(category, "default") != 0)
        return false;
    return message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")) ||
           message == QLatin1String("Sandboxing disabled by user.");
}

void quieten() {
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false\n"
                                                    "qt.webenginecontext.debug=false"));
    previousHandler = qInstallMessageHandler(filterRoutineNotices);
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS",
            quietChromiumFlags(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").trimmed()));
}

} // namespace EngineOutput
