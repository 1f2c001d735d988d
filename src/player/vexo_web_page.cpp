#include "player/vexo_web_page.h"

#include "core/errors.h"
#include "core/log.h"
#include "player/media_thaw.h"
#include "player/page_downloads.h"
#include "player/picture_watch.h"
#include "ui/language.h"

#include <QAuthenticator>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QWebChannel>
#include <QWebEngineDownloadRequest>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>

#include <utility>
#include <vector>

namespace {

const char *const kSchemes[] = {"vexo", "veet", "page", "pagev"};

// Navigations to our schemes are always cancelled by the filter; should one
// get through, it loads nothing.
class RefusingSchemeHandler : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob *job) override {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
    }
};

// Runs in the pages' own world, in every frame, before any script of theirs:
// a page that opens a window gets none. The address goes to the script
// below through an event, as the two worlds share only the document.
const char kWindowScript[] = R"JS(
(function () {
    var refuse = function (url) {
        try {
            document.dispatchEvent(new CustomEvent('vexo-window-refused',
                {detail: url === undefined ? '' : String(url)}));
        } catch (e) {}
        return null;
    };
    try {
        Object.defineProperty(window, 'open',
            {value: refuse, writable: false, configurable: false});
    } catch (e) {}
})();
)JS";

// Runs in its own script world: the pages' scripts never see the channel.
// A click on a link of our schemes is taken over in the capture phase, so
// the raw href goes to the filter and the browser never navigates; so are
// links the engine would drop without telling anyone, and links that would
// open a new window.
const char kLinkScript[] = R"JS(
(function () {
    var bridge = null, waiting = [];
    var ours = /^(vexo|veet|pagev|page):\/\//;
    var dropped = /^(javascript|file|data|view-source):/i;
    var veetleCommand = 'javascript:VEETLE.Bootstrap.';
    if (typeof qt === 'undefined' || !qt.webChannelTransport) return;
    var send = function (method, text) {
        if (bridge) bridge[method](text); else waiting.push([method, text]);
    };
    var absolute = function (href) {
        try { return new URL(href, document.baseURI).href; } catch (e) { return href; }
    };
    var opensWindow = function (link) {
        var target = link.getAttribute('target');
        if (target === null) {
            var base = document.querySelector('base[target]');
            target = base ? base.getAttribute('target') : '';
        }
        target = target.trim().toLowerCase();
        if (target === '' || target === '_self' || target === '_top' || target === '_parent')
            return false;
        if (target === '_blank') return true;
        var frames = document.getElementsByTagName('iframe');
        for (var i = 0; i < frames.length; ++i)
            if ((frames[i].getAttribute('name') || '').toLowerCase() === target) return false;
        return true;
    };
    document.addEventListener('click', function (e) {
        if (e.button !== 0) return;
        var node = e.target;
        while (node && !(node.tagName === 'A' && node.hasAttribute('href')))
            node = node.parentElement;
        if (!node) return;
        var href = node.getAttribute('href').trim();
        if (ours.test(href)) {
            e.preventDefault();
            e.stopPropagation();
            send('follow', href);
        } else if (dropped.test(href.replace(/[\t\n\r]/g, ''))) {
            if (href.indexOf(veetleCommand) === 0) return;
            e.preventDefault();
            send('refuse', href);
        } else if (opensWindow(node)) {
            e.preventDefault();
            send('refuseWindow', absolute(href));
        }
    }, true);
    window.vexoReportPicture = function (watch) { send('pictureShown', String(watch)); };
    document.addEventListener('vexo-window-refused', function (e) {
        send('refuseWindow', absolute(typeof e.detail === 'string' ? e.detail : ''));
    }, true);
    new QWebChannel(qt.webChannelTransport, function (channel) {
        bridge = channel.objects.vexoLinks;
        while (waiting.length) {
            var call = waiting.shift();
            bridge[call[0]](call[1]);
        }
    });
})();
)JS";

// What a page being left holds that weighs: the pictures of its canvases,
// its media, its frames, its document. Let go of at once, from the program's
// own script world, so that only small remains wait for the next purge.
const char kReleaseScript[] = R"JS(
(function () {
    try {
        var canvases = document.querySelectorAll('canvas');
        for (var i = 0; i < canvases.length; ++i) {
            canvases[i].width = 0;
            canvases[i].height = 0;
        }
        var media = document.querySelectorAll('video, audio');
        for (var j = 0; j < media.length; ++j) {
            media[j].pause();
            media[j].removeAttribute('src');
            media[j].load();
        }
        var frames = document.querySelectorAll('iframe, frame, object, embed');
        for (var k = 0; k < frames.length; ++k)
            frames[k].remove();
        if (document.documentElement)
            document.documentElement.remove();
    } catch (e) {}
})();
)JS";

// How long an act of the user's allows what it allows: a download link
// whose server is slow to answer still gets its dialog.
constexpr qint64 kUserActMs = 10000;

bool hasControlCharacter(const QString &text) {
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return true;
    return false;
}

} // namespace

// The user's clicks and keys reach the widget that renders a view's page,
// which the view makes anew now and then: the application's events are
// watched for it. Only what a user does counts; a page's own script never
// comes this way.
class UserActWatch : public QObject {
public:
    using QObject::QObject;

    static void install() {
        static UserActWatch *watch = nullptr;
        if (!watch && qApp) {
            watch = new UserActWatch(qApp);
            qApp->installEventFilter(watch);
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (isAct(event) && watched->isWidgetType())
            if (auto *view =
                    qobject_cast<QWebEngineView *>(static_cast<QWidget *>(watched)->parentWidget()))
                if (view->focusProxy() == watched)
                    if (auto *page = qobject_cast<VexoWebPage *>(view->page()))
                        page->noteUserAct();
        return QObject::eventFilter(watched, event);
    }

private:
    static bool isAct(QEvent *event) {
        if (event->type() == QEvent::MouseButtonPress)
            return static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        // The keys that follow a link or press a button; typing in a chat is
        // no such act.
        return !key->isAutoRepeat() && (key->key() == Qt::Key_Return ||
                                        key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space);
    }
};

// The object the link script talks to. Only what a link or a page's own
// request could do comes this way: a page gets no more from the bridge than
// from a click.
class LinkBridge : public QObject {
    Q_OBJECT
public:
    explicit LinkBridge(VexoWebPage *page) : QObject(page), page_(page) {}

    // A link of our schemes: what the filter lets through is then opened for
    // real, as the click would have; what it cancels it has dealt with.
    Q_INVOKABLE void follow(const QString &href) {
        bool ours = false;
        for (const char *name : kSchemes)
            ours = ours || href.startsWith(QLatin1String(name) + QLatin1String("://"));
        if (!ours || hasControlCharacter(href))
            return;
        if (page_->filter(href, true)) {
            page_->approved_ = QUrl(href);
            page_->setUrl(page_->approved_);
        }
    }
    // A link the engine would drop: the filter hears of it, nothing opens.
    Q_INVOKABLE void refuse(const QString &href) {
        static const QRegularExpression dropped(
            QStringLiteral("^(javascript|file|data|view-source):"),
            QRegularExpression::CaseInsensitiveOption);
        QString bare = href;
        bare.remove(QRegularExpression(QStringLiteral("[\\t\\n\\r]")));
        if (dropped.match(bare).hasMatch() && !hasControlCharacter(bare))
            page_->filter(bare, true);
    }
    Q_INVOKABLE void refuseWindow(const QString &url) { page_->refuseWindow(url); }
    // The picture watch of our own world saw the page's picture.
    Q_INVOKABLE void pictureShown(const QString &watch) { emit page_->pictureShown(watch); }

private:
    VexoWebPage *page_;
};

void VexoWebPage::setSaveChooser(SaveChooser chooser) {
    SetDownloadSaveChooser(std::move(chooser));
}

void RegisterApplicationSchemes() {
    for (const char *name : kSchemes) {
        QWebEngineUrlScheme scheme(name);
        scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
        QWebEngineUrlScheme::registerScheme(scheme);
    }
}

void PrepareWebEngine() {
    RegisterApplicationSchemes();
}

namespace {
QList<VexoWebPage *> &livePages() {
    static QList<VexoWebPage *> pages;
    return pages;
}
} // namespace

VexoWebPage *VexoWebPage::takeAnyUserAct() {
    for (VexoWebPage *page : std::as_const(livePages()))
        if (page->takeUserAct())
            return page;
    return nullptr;
}

VexoWebPage::~VexoWebPage() {
    livePages().removeAll(this);
}

VexoWebPage::VexoWebPage(QWebEngineProfile *profile, QObject *parent)
    : QWebEnginePage(profile, parent) {
    livePages().append(this);
    UserActWatch::install();
    installGuards();
    connect(this, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo &info) {
        if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus)
            return;
        // Only the page the view was last sent to: the report of one it has
        // already been sent away from can come after the next navigation
        // was accepted, and a page frozen then drops that navigation.
        const auto page = [](const QUrl &url) { return url.adjusted(QUrl::RemoveFragment); };
        if (lastAccepted_.isEmpty() || page(info.url()) == page(lastAccepted_))
            purgeRenderer();
    });
}

void VexoWebPage::installGuards() {
    // Without a user's click the engine gives a page no window at all; with
    // one, the window script answers first.
    settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    connect(this, &QWebEnginePage::newWindowRequested, this,
            [this](QWebEngineNewWindowRequest &request) {
                refuseWindow(request.requestedUrl().toString(QUrl::FullyEncoded));
            });
    // Left unanswered, the engine asks again and again (one page that said
    // 401 drew 32 requests); an empty answer cancels at once.
    connect(this, &QWebEnginePage::authenticationRequired, this,
            [](const QUrl &, QAuthenticator *credentials) { *credentials = QAuthenticator(); });
    connect(this, &QWebEnginePage::proxyAuthenticationRequired, this,
            [](const QUrl &, QAuthenticator *credentials, const QString &) {
                *credentials = QAuthenticator();
            });
    // Left unanswered, a page waits for ever for its camera or position.
    connect(this, &QWebEnginePage::featurePermissionRequested, this,
            [this](const QUrl &origin, Feature feature) {
                setFeaturePermission(origin, feature, PermissionDeniedByUser);
            });

    QWebEngineScript windows;
    windows.setName(QStringLiteral("vexo-windows"));
    windows.setInjectionPoint(QWebEngineScript::DocumentCreation);
    windows.setWorldId(QWebEngineScript::MainWorld);
    windows.setRunsOnSubFrames(true);
    windows.setSourceCode(QLatin1String(kWindowScript));
    scripts().insert(windows);
    QWebEngineScript thaw;
    thaw.setName(QStringLiteral("vexo-thaw"));
    thaw.setInjectionPoint(QWebEngineScript::DocumentCreation);
    thaw.setWorldId(QWebEngineScript::ApplicationWorld);
    thaw.setRunsOnSubFrames(true);
    thaw.setSourceCode(MediaThawScript());
    scripts().insert(thaw);

    auto *channel = new QWebChannel(this);
    channel->registerObject(QStringLiteral("vexoLinks"), new LinkBridge(this));
    setWebChannel(channel, QWebEngineScript::ApplicationWorld);
    QFile api(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    api.open(QIODevice::ReadOnly);
    QWebEngineScript links;
    links.setName(QStringLiteral("vexo-links"));
    links.setInjectionPoint(QWebEngineScript::DocumentCreation);
    links.setWorldId(QWebEngineScript::ApplicationWorld);
    // The web channel reaches the main frame only; links in frames go the
    // ordinary way.
    links.setRunsOnSubFrames(false);
    links.setSourceCode(QString::fromUtf8(api.readAll()) + QLatin1String(kLinkScript) +
                        PictureWatch::definition());
    scripts().insert(links);
}

void VexoWebPage::refuseWindow(const QString &url) {
    const QString address = QUrl(url).toString(QUrl::FullyEncoded);
    if (hasControlCharacter(address))
        return;
    WriteLog(QStringLiteral("true ") + address);
    emit windowRefused(address);
}

QWebEngineProfile *VexoWebPage::sharedProfile() {
    // Parented to the application so it outlives every page that uses it.
    static QWebEngineProfile *profile = [] {
        auto *p = new QWebEngineProfile(QCoreApplication::instance());
        auto *handler = new RefusingSchemeHandler(p);
        for (const char *name : kSchemes)
            if (QWebEngineUrlScheme::schemeByName(name).name() == name)
                p->installUrlSchemeHandler(name, handler);
        QObject::connect(p, &QWebEngineProfile::downloadRequested, p, OfferDownload);
        return p;
    }();
    return profile;
}

namespace {

struct WaitingView {
    QPointer<QWebEngineView> view;
    std::vector<std::pair<QPointer<QObject>, std::function<void(VexoWebPage *)>>> wiring;
};

struct PageDeferral {
    bool on = false;
    std::vector<WaitingView> views;
};

PageDeferral &deferral() {
    static PageDeferral d;
    return d;
}

WaitingView *waitingEntry(QWebEngineView *view) {
    for (WaitingView &w : deferral().views)
        if (w.view == view)
            return &w;
    return nullptr;
}

} // namespace

QWebEngineView *VexoWebPage::createView(const QString &name, QWidget *parent) {
    auto *view = new QWebEngineView(parent);
    view->setObjectName(name);
    // What the page would show on a right click is "handled": nothing.
    view->setContextMenuPolicy(Qt::PreventContextMenu);
    if (deferral().on) {
        // A view that shows asks for its page: hidden until it has one.
        view->hide();
        deferral().views.push_back({view, {}});
    } else {
        view->setPage(new VexoWebPage(sharedProfile(), view));
    }
    return view;
}

void VexoWebPage::deferPages() {
    deferral().on = true;
}

void VexoWebPage::givePages() {
    deferral().on = false;
    // Every view has its page before any wiring runs, which may ask for
    // another view's page.
    const std::vector<WaitingView> waiting = std::move(deferral().views);
    deferral().views.clear();
    for (const WaitingView &w : waiting)
        if (w.view)
            w.view->setPage(new VexoWebPage(sharedProfile(), w.view));
    for (const WaitingView &w : waiting) {
        if (!w.view)
            continue;
        auto *page = static_cast<VexoWebPage *>(w.view->page());
        for (const auto &[context, wire] : w.wiring)
            if (context)
                wire(page);
        w.view->show();
    }
}

QWebEnginePage *VexoWebPage::pageOf(QWebEngineView *view) {
    if (waitingEntry(view))
        givePages();
    return view->page();
}

void VexoWebPage::whenPageGiven(QWebEngineView *view, QObject *context,
                                std::function<void(VexoWebPage *)> wire) {
    if (WaitingView *w = waitingEntry(view))
        w->wiring.emplace_back(context, std::move(wire));
    else if (auto *page = qobject_cast<VexoWebPage *>(view->page()))
        wire(page);
}

bool VexoWebPage::filter(const QString &url, bool isMainFrame) {
    bool allowed = true;
    // Called from inside the browser engine, where nothing may unwind: an
    // error of ours ends here, logged, and the navigation does not happen.
    try {
        allowed = filter_ ? filter_(url, isMainFrame) : true;
    } catch (const VexoError &error) {
        WriteLog(QStringLiteral("Err - ") + error.message());
        allowed = false;
    }
    emit navigationFiltered(url, allowed);
    return allowed;
}

void VexoWebPage::loadAfresh(const QUrl &url) {
    runJavaScript(QLatin1String(kReleaseScript), QWebEngineScript::ApplicationWorld);
    // No view goes back: an evening of zapping would keep every page it
    // passed, in the browser and in the renderer. (Only here, where a new
    // navigation follows at once: pruned while one is on its way, the
    // history would cut that one short.)
    history()->clear();
    setUrl(url);
}

void VexoWebPage::purgeRenderer() {
    if (lifecycleState() != LifecycleState::Active)
        return;
    // Only a page that is not shown may be frozen, for the moment it takes.
    const bool visible = isVisible();
    setVisible(false);
    setLifecycleState(LifecycleState::Frozen);
    setLifecycleState(LifecycleState::Active);
    setVisible(visible);
}

void VexoWebPage::loadAfresh(QWebEngineView *view, const QUrl &url) {
    if (auto *page = qobject_cast<VexoWebPage *>(pageOf(view)))
        page->loadAfresh(url);
    else
        view->setUrl(url);
}

void VexoWebPage::showOwnPage(const QString &html) {
    ownPageComing_ = true;
    setHtml(html);
}

bool VexoWebPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) {
    const bool accepted = decideNavigation(url, type, isMainFrame);
    // A redirect carries the same navigation on to its new address.
    if (accepted && isMainFrame)
        lastAccepted_ = url;
    return accepted;
}

bool VexoWebPage::decideNavigation(const QUrl &url, NavigationType type, bool isMainFrame) {
    // Our own page arrives as a data address that no page could have asked
    // for: typed, in the main frame, right after showOwnPage.
    if (ownPageComing_ && isMainFrame && type == NavigationTypeTyped &&
        url.scheme() == QLatin1String("data")) {
        ownPageComing_ = false;
        return true;
    }
    // A link the filter already saw (through the link script) passes once.
    if (isMainFrame && !approved_.isEmpty() && url == approved_) {
        approved_.clear();
        return true;
    }
    // The encoded form, as the address bar would show it; links to our own
    // schemes normally arrive through the link script instead.
    return filter(url.toString(QUrl::FullyEncoded), isMainFrame);
}

bool VexoWebPage::takeUserAct() {
    const bool waiting = userAct_.isValid() && !userAct_.hasExpired(kUserActMs);
    userAct_.invalidate();
    return waiting;
}

void VexoWebPage::logOncePerPage(const QString &what, const QString &line) {
    // The page the view holds: a navigation that turns into a download, or
    // that is still on its way, makes no entry of the history.
    const QUrl shown = history()->currentItem().url().adjusted(QUrl::RemoveFragment);
    if (shown != loggedPage_) {
        loggedOnPage_.clear();
        loggedPage_ = shown;
    }
    if (loggedOnPage_.contains(what))
        return;
    loggedOnPage_.insert(what);
    WriteLog(line);
}

void VexoWebPage::refuseDialog() {
    logOncePerPage(QStringLiteral("dialog"), QStringLiteral("Inf - Script dialogs refused: ") +
                                                 url().toString(QUrl::FullyEncoded));
}

void VexoWebPage::javaScriptAlert(const QUrl &, const QString &) {
    refuseDialog();
}

bool VexoWebPage::javaScriptConfirm(const QUrl &, const QString &msg) {
    // The engine asks here, with its own text, whether a page that wants to
    // be asked before it is left may be left: it may, unasked.
    if (msg == QCoreApplication::translate("QWebEnginePage",
                                           "Are you sure you want to leave this page? Changes "
                                           "that you made may not be saved."))
        return true;
    refuseDialog();
    return false;
}

bool VexoWebPage::javaScriptPrompt(const QUrl &, const QString &, const QString &, QString *) {
    refuseDialog();
    return false;
}

void VexoWebPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &, int,
                                           const QString &) {
    // Page scripts' console output is not ours to show.
}

#include "vexo_web_page.moc"
