#pragma once

#include <QWebEnginePage>

class QWebEngineProfile;
class QWebEngineView;

// The page class behind every web view of the player. "Silent" mode keeps
// script dialogs (alerts, confirms, prompts) from popping up over the video,
// as the player and ad views need; the troubleshooting page turns it off.
class VexoWebPage : public QWebEnginePage {
    Q_OBJECT
public:
    explicit VexoWebPage(QWebEngineProfile *profile, QObject *parent = nullptr);

    void setSilent(bool silent) { silent_ = silent; }
    bool isSilent() const { return silent_; }

    // One in-memory profile for the whole run: nothing of the pages' state is
    // written to disk, and tests never share state through a profile folder.
    static QWebEngineProfile *sharedProfile();

    // A view named `name` with a VexoWebPage installed.
    static QWebEngineView *createView(const QString &name, QWidget *parent);

protected:
    void javaScriptAlert(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptConfirm(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptPrompt(const QUrl &securityOrigin, const QString &msg,
                          const QString &defaultValue, QString *result) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message,
                                  int lineNumber, const QString &sourceID) override;

private:
    bool silent_ = false;
};
