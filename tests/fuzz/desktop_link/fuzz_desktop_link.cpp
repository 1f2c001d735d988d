// What another process may hand a running player as a channel link: the
// line's checks, and what a log line shows of any line.
#include "fuzz_support.h"

#include "core/link_handoff.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray line(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = QString::fromUtf8(line);
    auto hasControl = [](const QString &s) {
        for (const QChar c : s)
            if (c.category() == QChar::Other_Control)
                return true;
        return false;
    };

    // A line that passes is one bounded line of a link of ours, and its
    // text is exactly its bytes.
    if (LinkHandoff::problemWith(line).isEmpty()) {
        FUZZ_CHECK(line.size() <= LinkHandoff::MaxLinkBytes);
        FUZZ_CHECK_EQ(text.toUtf8(), line);
        FUZZ_CHECK(!hasControl(text));
        FUZZ_CHECK(text.startsWith(QLatin1String("vexo://")) ||
                   text.startsWith(QLatin1String("veet://")));
    }
    // A log line never breaks and stays short, whatever it shows.
    const QString shown = LinkHandoff::forLog(text);
    FUZZ_CHECK(!hasControl(shown));
    FUZZ_CHECK(shown.size() <= 240);
    // A short line without controls shows as it is.
    if (text.size() <= 200 && !hasControl(text))
        FUZZ_CHECK_EQ(shown, text);
    return 0;
}
