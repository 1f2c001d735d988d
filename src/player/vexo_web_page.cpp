#include "player/vexo_web_page.h"

#include <QCoreApplication>
#include <QWebEngineProfile>
#include <QWebEngineView>

VexoWebPage::VexoWebPage(QWebEngineProfile *profile, QObject *parent)
    : QWebEnginePage(profile, parent) {}

QWebEngineProfile *VexoWebPage::sharedProfile() {
    // Parented to the application so it outlives every page that uses it.
    static QWebEngineProfile *profile = new QWebEngineProfile(QCoreApplication::instance());
    return profile;
}

QWebEngineView *VexoWebPage::createView(const QString &name, QWidget *parent) {
    auto *view = new QWebEngineView(parent);
    view->setObjectName(name);
    view->setPage(new VexoWebPage(sharedProfile(), view));
    return view;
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
