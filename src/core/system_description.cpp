/*
 * Produces the system text in two independent ways. WindowsVersionText maps a version record to a
 * name and reads nothing from the machine, while GetWindowsVersionText asks QSysInfo about the
 * running system and does not use that table. In both, "?" stands for a version that is not known.
 */
#include "core/system_description.h"

#include "core/log.h"

#include <QSysInfo>

QString WindowsVersionText(const OsVersionRecord &v) {
    QString result = QStringLiteral("?");
    const QString sp = v.servicePack;
    if (v.platform == OsVersionRecord::Win9x) {
        if (v.major == 4 && v.minor == 0)
            result = sp.trimmed() == QLatin1String("B") ? QStringLiteral("95 OSR 2")
                                                        : QStringLiteral("95");
        else if (v.major == 4 && v.minor == 10)
            result =
                sp.trimmed() == QLatin1String("A") ? QStringLiteral("98 SE") : QStringLiteral("98");
        else if (v.major == 4 && v.minor == 90)
            result = QStringLiteral("ME");
        return result;
    }
    // Minor 1 of major 5 is tested before the branch that takes the rest of major 5. The service
    // pack goes in untrimmed: 5.1 with "SP3" and build 2600 gives "XP SP3 Build(2600)".
    if (v.platform == OsVersionRecord::WinNT) {
        if (v.major == 3)
            result = QStringLiteral("NT 3 ") + sp;
        else if (v.major == 4)
            result = QStringLiteral("NT 4 ") + sp;
        else if (v.major == 5 && v.minor == 1)
            result = QStringLiteral("XP ") + sp;
        else if (v.major == 5)
            result = QStringLiteral("2000 ") + sp;
        else if (v.major == 6 && v.minor == 0)
            result = QStringLiteral("Vista ") + sp;
        else if (v.major == 6 && v.minor == 1)
            result = QStringLiteral("7 ") + sp;
        else if (v.major == 6 && v.minor == 2)
            result = QStringLiteral("8 ") + sp;
        else if (v.major == 6 && v.minor == 3)
            result = QStringLiteral("8.1 ") + sp;
        // Added for unlisted versions too: 10.0 with build 19045 gives "? Build(19045)".
        result += QStringLiteral(" Build(") + QString::number(v.build) + QLatin1Char(')');
    }
    return result;
}

QString GetWindowsVersionText() {
    // There is no Windows version to report here; the header names the
    // kernel release and the distribution instead.
    const QString kernel = QSysInfo::kernelType() + QLatin1Char(' ') + QSysInfo::kernelVersion();
    const QString distro = QSysInfo::prettyProductName();
    // Tests the version by itself, since kernel always holds at least the joining blank.
    if (QSysInfo::kernelVersion().isEmpty()) {
        WriteLog(QStringLiteral("Err - WinVer failed."));
        return QStringLiteral("?");
    }
    return QStringLiteral("? - %1 (%2)").arg(kernel, distro);
}
