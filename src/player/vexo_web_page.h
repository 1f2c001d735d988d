#pragma once

#include <QUrl>
#include <QWebEnginePage>

#include <functional>
#include <memory>

class QWebEngineProfile;
class QWebEngineView;

// The page class behind every web view of the player. "Silent" mode keeps
// script dialogs (alerts, confirms, prompts) from popping up over the video,
// as the player and ad views need; the troubleshooting page turns it off.
// A view's navigation filter sees every navigation, of the page and of its
// frames, before it happens.
class VexoWebPage : public QWebEnginePage {
    Q_OBJECT
public:
    // Returns true to let the navigation go ahead. `isMainFrame` is false
    // for a frame inside the page.
    using NavigationFilter = std::function<bool(const QString &url, bool isMainFrame)>;

    explicit VexoWebPage(QWebEngineProfile *profile, QObject *parent = nullptr);

    void setSilent(bool silent) { silent_ = silent; }
    bool isSilent() const { return silent_; }
    void setNavigationFilter(NavigationFilter filter) { filter_ = std::move(filter); }

    // Links to the application's own schemes reach the filter exactly as the
    // page wrote them: a script in the pages catches the click and hands the
    // raw text over a web channel, before the browser (and QUrl) rewrite it
    // ("vexo://Mixed_Case" lower-cased, "pagev://3" as an address, ...).
    void catchApplicationLinks();

    // One in-memory profile for the whole run: nothing of the pages' state is
    // written to disk, and tests never share state through a profile folder.
    static QWebEngineProfile *sharedProfile();

    // A view named `name` with a VexoWebPage installed; pages never show a
    // context menu.
    static QWebEngineView *createView(const QString &name, QWidget *parent);

    // How many times a finished load was followed by a full collection of
    // the page's renderer (see PrepareWebEngine).
    int collections() const { return *collections_; }

signals:
    // Every navigation the filter let through or cancelled, as it saw it.
    void navigationFiltered(const QString &url, bool allowed);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    void javaScriptAlert(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptConfirm(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptPrompt(const QUrl &securityOrigin, const QString &msg,
                          const QString &defaultValue, QString *result) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message,
                                  int lineNumber, const QString &sourceID) override;

private:
    friend class LinkBridge;
    bool filter(const QString &url, bool isMainFrame);

    void collectLeftDocuments();

    bool silent_ = false;
    // Shared with pending script callbacks, which may outlive the page.
    std::shared_ptr<int> collections_ = std::make_shared<int>(0);
    NavigationFilter filter_;
    QUrl approved_;
};

// The application's URL schemes ("vexo", "veet", "page", "pagev") must be
// known before the application object exists; PrepareWebEngine registers
// them through RegisterApplicationSchemes.
void RegisterApplicationSchemes();
bool IsApplicationScheme(const QString &scheme);

// Everything the web engine must know before the application object exists,
// called first thing in main (and in the tests' main): the schemes above, and
// the engine's garbage-collection hook, which lets a page have the documents
// it left collected at once. Without it, a player that zaps between channels
// keeps every left channel page (canvas, video buffers) until the engine
// happens to collect, and grows by megabytes per channel. Flags the user set
// for the engine's scripts are left alone.
void PrepareWebEngine();
