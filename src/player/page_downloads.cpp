#include "player/page_downloads.h"

#include "core/log.h"
#include "player/download_name.h"
#include "ui/error_box.h"
#include "ui/language.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QSet>
#include <QStandardPaths>
#include <QWebEngineDownloadRequest>
#include <QWebEngineView>

namespace {

const char kTargetProperty[] = "vexoTarget";

VexoWebPage::SaveChooser &saveChooser() {
    static VexoWebPage::SaveChooser chooser = [](QWidget *parent, const QString &suggested) {
        return QFileDialog::getSaveFileName(parent, Translate(QStringLiteral("Save File")),
                                            suggested);
    };
    return chooser;
}

// The engine writes a download beside its target under this name and moves
// it to the target only once it is complete; one that ends otherwise leaves
// it behind (for a resume the player never offers). The target itself, a
// file the user may have chosen to replace, is untouched until then.
void removeLeftovers(const QString &path) {
    const QString partial = path + QStringLiteral(".download");
    if (QFileInfo(partial).isFile())
        QFile::remove(partial);
}

// The downloads under way: the player's end cuts them off, and what they
// wrote so far is no file of the user's.
QList<QPointer<QWebEngineDownloadRequest>> &running() {
    static QList<QPointer<QWebEngineDownloadRequest>> list;
    static const bool watched = [] {
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] {
            for (const QPointer<QWebEngineDownloadRequest> &download : std::as_const(list)) {
                if (!download || download->isFinished())
                    continue;
                const QString path =
                    QDir(download->downloadDirectory()).filePath(download->downloadFileName());
                download->disconnect(qApp);
                download->cancel();
                removeLeftovers(path);
                WriteLog(QStringLiteral("Inf - Download cut off at the end: ") + path);
            }
            list.clear();
        });
        return true;
    }();
    Q_UNUSED(watched);
    list.removeAll(nullptr);
    return list;
}

// Where the download under way with the id of `download` goes; the request
// that carried it before hears no more of it. Empty for a new download.
QString takeOver(QWebEngineDownloadRequest *download) {
    for (const QPointer<QWebEngineDownloadRequest> &before : std::as_const(running()))
        if (before && before != download && before->id() == download->id()) {
            before->disconnect(qApp);
            const QString path = before->property(kTargetProperty).toString();
            running().removeAll(before);
            return path;
        }
    return {};
}

void watchToTheEnd(QWebEngineDownloadRequest *download, const QString &path) {
    download->setProperty(kTargetProperty, path);
    running().append(download);
    QObject::connect(download, &QWebEngineDownloadRequest::stateChanged, qApp, [download, path] {
        switch (download->state()) {
        case QWebEngineDownloadRequest::DownloadRequested:
        case QWebEngineDownloadRequest::DownloadInProgress:
            return;
        case QWebEngineDownloadRequest::DownloadCompleted:
            WriteLog(QStringLiteral("Inf - Download finished: ") + path);
            break;
        case QWebEngineDownloadRequest::DownloadCancelled:
            WriteLog(QStringLiteral("Inf - Download cancelled: ") + path);
            removeLeftovers(path);
            break;
        case QWebEngineDownloadRequest::DownloadInterrupted:
            // What the engine could not finish after its own retries: kept
            // for a resume that nobody offers, it would only lie there.
            download->disconnect(qApp);
            WriteLog(QStringLiteral("Err - Download failed: ") + path + QStringLiteral(": ") +
                     download->interruptReasonString());
            download->cancel();
            removeLeftovers(path);
            running().removeAll(download);
            PresentError(Translate(QStringLiteral("The file could not be downloaded.")) +
                         QLatin1Char('\n') + path);
            return;
        }
        running().removeAll(download);
    });
}

// Once per address, and not past a few dozen addresses: a page that makes up
// a new address for every try cannot fill the log.
void logRefusal(const QString &url) {
    static QSet<QString> told;
    constexpr int MostTold = 32;
    if (told.contains(url) || told.size() > MostTold)
        return;
    told.insert(url);
    WriteLog(told.size() > MostTold
                 ? QStringLiteral("Inf - Further downloads without the user's action are refused "
                                  "without a word.")
                 : QStringLiteral("Inf - Download without the user's action refused: ") + url);
}

} // namespace

void SetDownloadSaveChooser(VexoWebPage::SaveChooser chooser) {
    saveChooser() = std::move(chooser);
}

void OfferDownload(QWebEngineDownloadRequest *download) {
    const QString url = download->url().toString(QUrl::FullyEncoded);
    // The engine takes up a download cut off on the way again by itself, as
    // a new request for the same download: it goes on where it was going.
    if (const QString resumed = takeOver(download); !resumed.isEmpty()) {
        const QFileInfo target(resumed);
        download->setDownloadDirectory(target.absolutePath());
        download->setDownloadFileName(target.fileName());
        watchToTheEnd(download, resumed);
        download->accept();
        return;
    }
    // A page gets a save dialog for what the user did, not on its own (a
    // timer clicking a download link opened one every second). The request
    // is not asked for its page: one whose page navigated away meanwhile
    // has none, and asking crashes. The act is looked for among our pages.
    VexoWebPage *page = VexoWebPage::takeAnyUserAct();
    if (!page) {
        logRefusal(url);
        download->cancel();
        return;
    }
    QWidget *parent = nullptr;
    if (QWebEngineView *view = QWebEngineView::forPage(page))
        parent = view->window();
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    const QString chosen = saveChooser()(
        parent, QDir(folder).filePath(SafeDownloadName(download->suggestedFileName())));
    if (chosen.isEmpty()) {
        WriteLog(QStringLiteral("Inf - Download refused: ") + url);
        download->cancel();
        return;
    }
    const QFileInfo target(chosen);
    download->setDownloadDirectory(target.absolutePath());
    download->setDownloadFileName(target.fileName());
    WriteLog(QStringLiteral("Inf - Downloading ") + url + QStringLiteral(" to ") +
             target.absoluteFilePath());
    watchToTheEnd(download, target.absoluteFilePath());
    download->accept();
}
