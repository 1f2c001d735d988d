// One page of the Justin.tv stream list, as the site sends it, through the
// public parsers only (the fast reader and the strict one, and the live
// check's reading of the same reply): their internals
// may be rewritten at any time, and what is checked here is what every
// version must keep.
#include "fuzz_support.h"

#include "justin/justin_stream_list.h"

namespace {

const QString kSiteBase = QStringLiteral("http://www.justin.tv");

int codePoints(const QString &s) {
    return int(s.toUcs4().size());
}

// Two readings of a page, stopping the run where they differ.
void checkSamePage(const StreamListPage &a, const StreamListPage &b) {
    FUZZ_CHECK_EQ(a.ok, b.ok);
    FUZZ_CHECK_EQ(a.statusCount, b.statusCount);
    FUZZ_CHECK_EQ(a.records.size(), b.records.size());
    for (qsizetype i = 0; i < a.records.size(); ++i) {
        FUZZ_CHECK_EQ(a.records[i].Name(), b.records[i].Name());
        FUZZ_CHECK_EQ(a.records[i].Title(), b.records[i].Title());
    }
}

void checkPage(const QByteArray &bytes, const StreamListPage &page) {
    if (!page.ok) {
        FUZZ_CHECK_EQ(page.statusCount, 0);
        FUZZ_CHECK(page.records.isEmpty());
        return;
    }
    FUZZ_CHECK(page.records.size() <= page.statusCount);
    // Without entities or another encoding every element is spelled out in
    // the bytes, so the counts can't exceed what is written.
    if (!bytes.contains('\0') && !bytes.contains("ENTITY") && !bytes.contains("encoding")) {
        FUZZ_CHECK(page.statusCount <= bytes.count("status"));
        FUZZ_CHECK(page.records.size() <= bytes.count("login"));
    }
    for (const JustinChannel &c : page.records) {
        // A line always has something to show and a name to play, and
        // neither starts blank.
        for (const QString *text : {&c.Title(), &c.Name()})
            FUZZ_CHECK(!text->isEmpty() && text->at(0).unicode() > 0x20 &&
                       text->at(0).unicode() != 0x7f);
        FUZZ_CHECK(codePoints(c.Title()) <= JustinChannel::TitleCapacity);
        FUZZ_CHECK(codePoints(c.Name()) <= JustinChannel::NameCapacity);
    }
}

// The same bytes as the answer to a live check: the channels named live.
void checkLive(const QByteArray &bytes, const StreamListPage &page) {
    const LiveStreams live = ParseLiveStreams(bytes);
    FUZZ_CHECK_EQ(live.ok, page.ok);
    if (!live.ok) {
        FUZZ_CHECK(live.byName.isEmpty());
        return;
    }
    if (!bytes.contains('\0') && !bytes.contains("ENTITY") && !bytes.contains("encoding"))
        FUZZ_CHECK(live.byName.size() <= bytes.count("login"));
    for (auto it = live.byName.constBegin(); it != live.byName.constEnd(); ++it) {
        const LiveStream &s = it.value();
        FUZZ_CHECK(!s.login.isEmpty() && s.login.at(0).unicode() > 0x20 &&
                   s.login.at(0).unicode() != 0x7f);
        FUZZ_CHECK_EQ(it.key(), s.login.toCaseFolded());
        FUZZ_CHECK(live.find(s.login) == &s);
        FUZZ_CHECK(s.viewers >= -1);
    }
    // Every line the list would show is a live channel (a name cut to the
    // record's capacity aside).
    for (const JustinChannel &c : page.records)
        if (codePoints(c.Name()) < JustinChannel::NameCapacity)
            FUZZ_CHECK(live.isLive(c.Name()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const StreamListPage page = ParseStreamListPage(bytes, kSiteBase);
    checkPage(bytes, page);
    // The fast reader answers exactly as the stream reader alone, which
    // decides every document by the XML rules.
    checkSamePage(page, ParseStreamListPageStrictly(bytes, kSiteBase));
    // Nothing may depend on state left over from an earlier page.
    checkSamePage(page, ParseStreamListPage(bytes, kSiteBase));
    checkLive(bytes, page);
    return 0;
}
