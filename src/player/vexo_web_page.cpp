#include "player/vexo_web_page.h"

#include "core/errors.h"
#include "core/util_stuff.h"

#include <QCoreApplication>
#include <QFile>
#include <QWebChannel>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>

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

// Runs in its own script world: the pages' scripts never see the channel.
// A click on a link of our schemes is taken over in the capture phase, so
// the raw href goes to the filter and the browser never navigates.
const char kLinkScript[] = R"JS(
(function () {
    var bridge = null, waiting = [];
    var ours = /^(vexo|veet|pagev|page):\/\//;
    if (typeof qt === 'undefined' || !qt.webChannelTransport) return;
    document.addEventListener('click', function (e) {
        if (e.button !== 0) return;
        var node = e.target;
        while (node && !(node.tagName === 'A' && node.hasAttribute('href')))
            node = node.parentElement;
        if (!node) return;
        var href = node.getAttribute('href').trim();
        if (!ours.test(href)) return;
        e.preventDefault();
        e.stopPropagation();
        if (bridge) bridge.follow(href); else waiting.push(href);
    }, true);
    new QWebChannel(qt.webChannelTransport, function (channel) {
        bridge = channel.objects.vexoLinks;
        while (waiting.length) bridge.follow(waiting.shift());
    });
})();
)JS";

} // namespace

// The object the link script talks to.
class LinkBridge : public QObject {
    Q_OBJECT
public:
    explicit LinkBridge(VexoWebPage *page) : QObject(page), page_(page) {}
    // Only a link of our schemes comes this way, and only as a link could
    // be written: a page gets no more from the bridge than from a click.
    Q_INVOKABLE void follow(const QString &href) {
        bool ours = false;
        for (const char *name : kSchemes)
            ours = ours || href.startsWith(QLatin1String(name) + QLatin1String("://"));
        for (const QChar c : href)
            if (c.unicode() < 0x20 || c.unicode() == 0x7F)
                return;
        // What the filter lets through is then opened for real, as the click
        // would have; what it cancels it has dealt with.
        if (ours && page_->filter(href, true)) {
            page_->approved_ = QUrl(href);
            page_->setUrl(page_->approved_);
        }
    }

private:
    VexoWebPage *page_;
};

void RegisterApplicationSchemes() {
    for (const char *name : kSchemes) {
        QWebEngineUrlScheme scheme(name);
        scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
        QWebEngineUrlScheme::registerScheme(scheme);
    }
}

bool IsApplicationScheme(const QString &scheme) {
    for (const char *name : kSchemes)
        if (scheme == QLatin1String(name))
            return true;
    return false;
}

void PrepareWebEngine() {
    RegisterApplicationSchemes();
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.contains("--js-flags")) {
        flags += flags.isEmpty() ? "" : " ";
        flags += "--js-flags=--expose-gc";
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    }
}

VexoWebPage::VexoWebPage(QWebEngineProfile *profile, QObject *parent)
    : QWebEnginePage(profile, parent) {
    connect(this, &QWebEnginePage::loadFinished, this, &VexoWebPage::collectLeftDocuments);
}

void VexoWebPage::collectLeftDocuments() {
    // In the application's own script world: a page that defines a "gc" of
    // its own neither sees this call nor replaces it. Where the engine was
    // started without the hook, this does nothing.
    runJavaScript(QStringLiteral("typeof gc === 'function' ? (gc(), true) : false"),
                  QWebEngineScript::ApplicationWorld, [count = collections_](const QVariant &done) {
                      if (done.toBool())
                          ++*count;
                  });
}

QWebEngineProfile *VexoWebPage::sharedProfile() {
    // Parented to the application so it outlives every page that uses it.
    static QWebEngineProfile *profile = [] {
        auto *p = new QWebEngineProfile(QCoreApplication::instance());
        auto *handler = new RefusingSchemeHandler(p);
        for (const char *name : kSchemes)
            if (QWebEngineUrlScheme::schemeByName(name).name() == name)
                p->installUrlSchemeHandler(name, handler);
        return p;
    }();
    return profile;
}

QWebEngineView *VexoWebPage::createView(const QString &name, QWidget *parent) {
    auto *view = new QWebEngineView(parent);
    view->setObjectName(name);
    view->setPage(new VexoWebPage(sharedProfile(), view));
    // What the page would show on a right click is "handled": nothing.
    view->setContextMenuPolicy(Qt::PreventContextMenu);
    return view;
}

void VexoWebPage::catchApplicationLinks() {
    auto *channel = new QWebChannel(this);
    channel->registerObject(QStringLiteral("vexoLinks"), new LinkBridge(this));
    setWebChannel(channel, QWebEngineScript::ApplicationWorld);
    QFile api(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    api.open(QIODevice::ReadOnly);
    QWebEngineScript script;
    script.setName(QStringLiteral("vexo-links"));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    // The web channel reaches the main frame only; links in frames go the
    // ordinary way.
    script.setRunsOnSubFrames(false);
    script.setSourceCode(QString::fromUtf8(api.readAll()) + QLatin1String(kLinkScript));
    scripts().insert(script);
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

bool VexoWebPage::acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame) {
    // A link the filter already saw (through the link script) passes once.
    if (isMainFrame && !approved_.isEmpty() && url == approved_) {
        approved_.clear();
        return true;
    }
    // The encoded form, as the address bar would show it; links to our own
    // schemes normally arrive through the link script instead.
    return filter(url.toString(QUrl::FullyEncoded), isMainFrame);
}

void VexoWebPage::javaScriptAlert(const QUrl &securityOrigin, const QString &msg) {
    if (!silent_)
        QWebEnginePage::javaScriptAlert(securityOrigin, msg);
}

bool VexoWebPage::javaScriptConfirm(const QUrl &securityOrigin, const QString &msg) {
    return silent_ ? false : QWebEnginePage::javaScriptConfirm(securityOrigin, msg);
}

bool VexoWebPage::javaScriptPrompt(const QUrl &securityOrigin, const QString &msg,
                                   const QString &defaultValue, QString *result) {
    return silent_ ? false
                   : QWebEnginePage::javaScriptPrompt(securityOrigin, msg, defaultValue, result);
}

void VexoWebPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &, int,
                                           const QString &) {
    // Page scripts' console output is not ours to show.
}

#include "vexo_web_page.moc"
