#pragma once

#include <QUrl>
#include <QWebEnginePage>

#include <functional>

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

    bool silent_ = false;
    NavigationFilter filter_;
    QUrl approved_;
};

// The application's URL schemes ("vexo", "veet", "page", "pagev") must be
// known before the application object exists; RegisterApplicationSchemes is
// called first thing in main (and in the tests' main).
void RegisterApplicationSchemes();
bool IsApplicationScheme(const QString &scheme);
