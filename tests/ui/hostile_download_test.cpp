// What a page's downloads get from the three web views: a save dialog only
// for what the user did, under a name the server cannot aim anywhere, and a
// word to the user when one fails.
#include "hostile_fixture.h"

#include "ui/error_box.h"
#include "ui/language.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

const QString kDownload = QStringLiteral("/veetle/download.php/setup");

QByteArray downloadPage(const QString &href) {
    return "<html><body style='margin:0'><a id='get' href='" + href.toUtf8() +
           "' style='display:inline-block;padding:8px'>get</a></body></html>";
}

} // namespace

TEST(HostileDownload, ADownloadTheUserClicksIsOfferedAndSaved) {
    HostileFixture h;
    TVexo_Main &w = h.w();
    QTemporaryDir downloads;
    QStringList suggested;
    QString answer = downloads.filePath("kept.bin");
    VexoWebPage::setSaveChooser([&](QWidget *parent, const QString &path) {
        EXPECT_EQ(parent, &w);
        suggested << path;
        return answer;
    });
    h.pages["/links.html"] = downloadPage(h.service.url(kDownload));
    ASSERT_TRUE(h.open(control<QWebEngineView>(w, "WebBrowser1"), h.service.url("/links.html")));
    ASSERT_TRUE(h.userClick(control<QWebEngineView>(w, "WebBrowser1"), "get",
                            [&] { return !suggested.isEmpty(); }));
    ASSERT_TRUE(h.logHas("Inf - Download finished: " + downloads.filePath("kept.bin")));
    QFile kept(downloads.filePath("kept.bin"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "payload of the download");
    ASSERT_EQ(suggested.size(), 1);
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    EXPECT_EQ(suggested.first(), QDir(folder).filePath("setup.bin"));
    EXPECT_TRUE(h.log().contains("Inf - Downloading " + h.service.url(kDownload).toUtf8()));

    // Refused in the dialog: nothing is kept, and the log says so.
    answer.clear();
    ASSERT_TRUE(h.userClick(control<QWebEngineView>(w, "WebBrowser1"), "get",
                            [&] { return suggested.size() == 2; }));
    EXPECT_TRUE(h.logHas("Inf - Download refused: " + h.service.url(kDownload)));
    EXPECT_EQ(QDir(downloads.path()).entryList(QDir::Files), QStringList{"kept.bin"});
}

TEST(HostileDownload, TheServerNeverPicksTheFolderOrHidesTheName) {
    HostileFixture h;
    TVexo_Main &w = h.w();
    const struct {
        QByteArray disposition;
        QString offered;
    } cases[] = {
        {"attachment; filename=\"../.bashrc\"", "bashrc"},
        {"attachment; filename=\"../.config/autostart/evil.desktop\"", "evil.desktop"},
        {"attachment; filename=\"../../x\"", "x"},
        {"attachment; filename=\"/home/someone/.profile\"", "profile"},
        {"attachment; filename=\"..%2Fx\"", "x"},
        {"attachment; filename*=UTF-8''..%2F..%2Fevil.sh", "evil.sh"},
        {"attachment; filename*=UTF-8''photo%E2%80%AEgpj.exe", "photogpj.exe"},
    };
    QStringList suggested;
    VexoWebPage::setSaveChooser([&](QWidget *, const QString &path) {
        suggested << path;
        return QString(); // refused: nothing is written anywhere
    });
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    int i = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.disposition.toStdString());
        const QByteArray path = "/veetle/download.php/named" + QByteArray::number(i);
        h.replies[path] = loopback::simple(
            200, "OK", "payload",
            {{"Content-Type", "application/octet-stream"}, {"Content-Disposition", c.disposition}});
        const QByteArray page = "/named" + QByteArray::number(i) + ".html";
        h.pages[page] = downloadPage(QString::fromLatin1(path));
        ASSERT_TRUE(h.open(control<QWebEngineView>(w, "WebBrowser1"),
                           h.service.url(QString::fromLatin1(page))));
        ++i;
        ASSERT_TRUE(h.userClick(control<QWebEngineView>(w, "WebBrowser1"), "get",
                                [&] { return suggested.size() >= i; }));
        EXPECT_EQ(suggested.last(), QDir(folder).filePath(c.offered));
    }
}

TEST(HostileDownload, APageOffersOneDownloadForEachActOfTheUsers) {
    HostileFixture h;
    h.showEveryView();
    int offers = 0;
    VexoWebPage::setSaveChooser([&](QWidget *, const QString &) {
        ++offers;
        return QString();
    });
    // A timer clicks a download link ten times a second; each view's page
    // downloads its own address.
    const auto page = [](int v) -> QByteArray {
        return "<html><body style='margin:0'>"
               "<div id='pad' style='width:300px;height:40px'>pad</div>"
               "<a id='get' download href='" +
               kDownload.toUtf8() + QByteArray::number(v) +
               "'>get</a><script>"
               "window.ticks = 0; setInterval(function () { ++window.ticks;"
               " document.getElementById('get').click(); }, 100);</script></body></html>";
    };
    h.pages["/timer.html"] = page(0);
    h.pages["/justin/chat/embed"] = page(1);
    h.pages["/ads.vexo.com/vexo_ad.html"] = page(2);
    const QString urls[] = {h.service.url("/timer.html"),
                            h.service.url("/justin/chat/embed?channel=x"),
                            h.service.url("/ads.vexo.com/vexo_ad.html")};
    const auto ticks = [&](QWebEngineView *view) {
        return testenv::evaluate(view->page(), "window.ticks").toInt();
    };
    for (int v = 0; v < 3; ++v) {
        QWebEngineView *view = h.views()[v];
        SCOPED_TRACE(view->objectName().toStdString());
        offers = 0;
        const QString refusal =
            "Inf - Download without the user's action refused: " + h.service.url(kDownload) +
            QString::number(v);
        ASSERT_TRUE(h.open(view, urls[v]));
        // On its own the page gets nothing, and the log says so once.
        ASSERT_TRUE(testenv::waitUntil([&] { return ticks(view) >= 15; }));
        EXPECT_EQ(offers, 0);
        EXPECT_EQ(h.logCount(refusal), 1);
        // Each click of the user's lets one download through at most.
        int clicks = 0;
        ASSERT_TRUE(h.userClick(
            view, "pad", [&] { return offers > 0; }, &clicks));
        const int offered = offers;
        EXPECT_LE(offered, clicks);
        const int now = ticks(view);
        ASSERT_TRUE(testenv::waitUntil([&] { return ticks(view) >= now + 15; }));
        EXPECT_EQ(offers, offered);
        EXPECT_EQ(h.logCount(refusal), 1);
        ASSERT_TRUE(h.open(view, "about:blank"));
    }
}

TEST(HostileDownload, AFailedDownloadIsToldAndLeavesNoFile) {
    HostileFixture h;
    TVexo_Main &w = h.w();
    QTemporaryDir downloads;
    const QString target = downloads.filePath("cut.bin");
    VexoWebPage::setSaveChooser([&](QWidget *, const QString &) { return target; });
    QStringList shown;
    const auto previous = SetErrorPresenter([&](const QString &m) { shown << m; });
    // The server promises more than it sends and hangs up.
    h.replies["/veetle/download.php/cut"] = loopback::Reply{
        {loopback::Piece{0, "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n"
                            "Content-Disposition: attachment; filename=cut.bin\r\n"
                            "Content-Length: 100000\r\nConnection: close\r\n\r\nonly a little"}},
        true};
    h.pages["/cut.html"] = downloadPage("/veetle/download.php/cut");
    ASSERT_TRUE(h.open(control<QWebEngineView>(w, "WebBrowser1"), h.service.url("/cut.html")));
    ASSERT_TRUE(h.userClick(control<QWebEngineView>(w, "WebBrowser1"), "get",
                            [&] { return h.log().contains("Downloading"); }));
    EXPECT_TRUE(testenv::waitUntil([&] { return !shown.isEmpty(); }, 20000));
    SetErrorPresenter(previous);
    EXPECT_EQ(shown, QStringList{Translate("The file could not be downloaded.") + "\n" + target});
    EXPECT_TRUE(h.log().contains("Err - Download failed: " + target.toUtf8() + ": "));
    EXPECT_EQ(QDir(downloads.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
}
