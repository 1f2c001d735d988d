#pragma once

#include <QElapsedTimer>
#include <QSet>
#include <QUrl>
#include <QWebEnginePage>

#include <functional>

class QWebEngineProfile;
class QWebEngineView;
class QWidget;

// The page class behind every web view of the player. No page puts a box
// over the player: its script dialogs (alerts, confirms, prompts) are
// refused at once and logged once per page, and a page that asks before it
// is left ("beforeunload") is left without asking. A view's navigation
// filter sees every navigation, of the page and of its frames, before it
// happens.
//
// Links to the application's own schemes reach the filter exactly as the
// page wrote them: a script in the pages catches the click and hands the raw
// text over a web channel, before the browser (and QUrl) rewrite it
// ("vexo://Mixed_Case" lower-cased, "pagev://3" as an address, ...). The same
// script hands over the links the engine would drop without a word
// (javascript:, data:, view-source:), so that the filter can log them, and
// the new windows a page asks for, which are logged and never opened.
// Beyond that a page gets what an ordinary browser tab would: a request for
// credentials is cancelled without a prompt, a device or notification
// permission is refused at once, and a download is offered to the user only
// right after they clicked or pressed a key in the view. (A link of a scheme
// the engine has no page for, mailto: or smb:, would go to the desktop's
// handler once the filter let it through: each view's filter refuses them.)
class VexoWebPage : public QWebEnginePage {
    Q_OBJECT
public:
    // Returns true to let the navigation go ahead. `isMainFrame` is false
    // for a frame inside the page.
    using NavigationFilter = std::function<bool(const QString &url, bool isMainFrame)>;

    explicit VexoWebPage(QWebEngineProfile *profile, QObject *parent = nullptr);
    ~VexoWebPage() override;

    // The page of ours with an act of the user's waiting, which this uses
    // up; null when none has one. For a download: the engine can report one
    // whose page has navigated away meanwhile, and such a request crashes
    // when asked for its page, so nobody asks it.
    static VexoWebPage *takeAnyUserAct();

    void setNavigationFilter(NavigationFilter filter) { filter_ = std::move(filter); }

    // Shows a page the program wrote itself: it has no address for the
    // filter to judge.
    void showOwnPage(const QString &html);

    // Leaves the page shown for `url`, letting go at once of what it held
    // that weighs (see purgeRenderer for the rest).
    void loadAfresh(const QUrl &url);
    // The same for the page of `view`, which may be of another class.
    static void loadAfresh(QWebEngineView *view, const QUrl &url);

    // Where a download the user agreed to goes: the path they chose, or an
    // empty text to refuse it. A save dialog opened in the user's download
    // folder, unless a test puts something else in.
    using SaveChooser = std::function<QString(QWidget *parent, const QString &suggestedPath)>;
    static void setSaveChooser(SaveChooser chooser);

    // Whether the user clicked or pressed Enter or Space in this page's view
    // within the last few seconds, an act nothing else has answered yet; a
    // true answer uses it up, so one act of the user's allows one thing a
    // page cannot have on its own (a save dialog, a page of the desktop's
    // browser).
    bool takeUserAct();
    // Writes `line` to the log the first time `what` happens on the page
    // shown now.
    void logOncePerPage(const QString &what, const QString &line);

    // One in-memory profile for the whole run: nothing of the pages' state is
    // written to disk, and tests never share state through a profile folder.
    static QWebEngineProfile *sharedProfile();

    // A view named `name` with a VexoWebPage installed (or coming, see
    // deferPages); pages never show a context menu.
    static QWebEngineView *createView(const QString &name, QWidget *parent);

    // The first page starts the web engine: its helper processes cost the
    // main thread tens of milliseconds, which a window need not spend before
    // it first appears. After deferPages(), views are made hidden and without
    // their page until givePages() (the window calls it once it has painted)
    // or until something asks for one of their pages through pageOf; views
    // made after that get their page at once again.
    static void deferPages();
    static void givePages();
    // The page of a view made by createView, given now if it was deferred.
    // Every use of such a view's page goes through here: the view's own
    // page() would make a page of another class on the default profile.
    static QWebEnginePage *pageOf(QWebEngineView *view);
    // Runs `wire` with the page of `view` once it has one; at once if it has.
    static void whenPageGiven(QWebEngineView *view, QObject *context,
                              std::function<void(VexoWebPage *)> wire);

signals:
    // Every navigation the filter let through or cancelled, as it saw it.
    void navigationFiltered(const QString &url, bool allowed);
    // A new window the page asked for: logged, never opened.
    void windowRefused(const QString &url);
    // The page shows its picture: the report of the watch named `watch`
    // (see PictureWatch; watched only when asked for).
    void pictureShown(const QString &watch);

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
    bool decideNavigation(const QUrl &url, NavigationType type, bool isMainFrame);
    void installGuards();
    void refuseWindow(const QString &url);
    void refuseDialog();
    // After every load of the page the view was last sent to. A renderer collects the documents a
    // page left only when its script engine gets round to it, which a page that animates a picture
    // never lets it do: a player that zapped between channels grew by megabytes per channel. Put
    // away for a moment, as a hidden tab would be, the renderer purges what nothing holds any more.
    // No page can ask for this, nor call the engine's collection itself.
    void purgeRenderer();

    friend class UserActWatch;
    void noteUserAct() { userAct_.start(); }

    NavigationFilter filter_;
    QElapsedTimer userAct_;      // invalid when no act is waiting
    QSet<QString> loggedOnPage_; // what was logged about the page at loggedPage_
    QUrl loggedPage_;
    QUrl approved_;
    bool ownPageComing_ = false;
    QUrl lastAccepted_; // the main frame's newest navigation
};

// The application's URL schemes ("vexo", "veet", "page", "pagev") must be
// known before the application object exists; PrepareWebEngine registers
// them through RegisterApplicationSchemes.
void RegisterApplicationSchemes();

// Everything the web engine must know before the application object exists,
// called first thing in main (and in the tests' main): the schemes above.
void PrepareWebEngine();
