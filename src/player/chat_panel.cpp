#include "player/chat_panel.h"

#include "core/addresses.h"
#include "core/config_keys.h"
#include "core/config_store.h"
#include "core/log.h"
#include "core/main_state.h"
#include "player/drag_watch.h"
#include "player/player_addresses.h"
#include "player/player_stage.h"
#include "player/vexo_web_page.h"
#include "ui/focus_ring.h"
#include "ui/language.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QWebEngineView>

ChatPanel::ChatPanel(ChatControls ui, MainState &state, ConfigStore &config,
                     const AddressTable &addresses, QObject *parent)
    : QObject(parent), ui_(ui), state_(state), config_(config), addresses_(addresses) {
    VexoWebPage::whenPageGiven(ui_.view, this, [this](VexoWebPage *page) {
        page->setNavigationFilter(
            [this](const QString &url, bool) { return allowNavigation(url); });
        connect(page, &QWebEnginePage::renderProcessTerminated, this,
                [this](QWebEnginePage::RenderProcessTerminationStatus status, int exitCode) {
                    rendererEnded(int(status), exitCode);
                });
    });
    connect(ui_.toggleButton, &QPushButton::clicked, this, &ChatPanel::toggle);
    connect(ui_.toggleEntry, &QAction::triggered, this, &ChatPanel::toggle);
    connect(ui_.closeButton, &QToolButton::clicked, this, &ChatPanel::toggle);
    connect(ui_.view, &QWebEngineView::loadFinished, this, [this](bool ok) {
        if (ok)
            rendererDeaths_ = 0;
        emit loadFinished();
    });
    WatchDrags(ui_.view, this, [this] { emit viewDragged(); });
    // The page shows no focus of its own; the keys' way must be seen.
    new FocusRing(ui_.view);
}

void ChatPanel::restore() {
    shown_ = config_.ReadBoolean(ConfigKeys::ShowChat, false);
    emit columnWanted(shown_, false);
    captionToggles();
    if (shown_ && state_.CurrentChannel.isEmpty())
        showWaitingWord();
}

void ChatPanel::showWaitingWord() {
    waitingWordShown_ = true;
    // Dark as the player area beside it, with a word on what comes here.
    const QString html =
        QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head>"
                       "<body style=\"margin:0;height:100vh;background:#000;color:#9aa0ad;"
                       "font:13px sans-serif;display:flex;align-items:center;"
                       "justify-content:center;text-align:center;padding:0 16px;"
                       "box-sizing:border-box\">") +
        Translate(QStringLiteral("The chat shows here once a Justin.tv channel plays."))
            .toHtmlEscaped() +
        QStringLiteral("</body></html>");
    VexoWebPage::whenPageGiven(ui_.view, this, [this, html](VexoWebPage *page) {
        // Only while nothing else came in the meantime.
        if (waitingWordShown_)
            page->showOwnPage(html);
    });
}

void ChatPanel::retranslate() {
    captionToggles();
    if (waitingWordShown_ && shown_)
        showWaitingWord();
}

bool ChatPanel::allowNavigation(const QString &url) const {
    // Links inside the chat never take the chat page away.
    return PlayerAddresses::chatNavigationAllowed(addresses_, url);
}

void ChatPanel::channelStarted(const QString &channel) {
    ui_.caption->setText(channel + QStringLiteral(" Chat"));
    ui_.caption->repaint();
    ui_.toggleButton->setEnabled(true);
    ui_.toggleEntry->setEnabled(true);
    if (shown_) {
        waitingWordShown_ = false;
        load(QUrl(PlayerAddresses::chatPage(addresses_, channel)));
    }
}

void ChatPanel::toggle() {
    if (!state_.StartingUp) {
        shown_ = !shown_;
        emit columnWanted(shown_, true);
        waitingWordShown_ = false;
        if (shown_ && state_.CurrentChannel.isEmpty())
            showWaitingWord();
        if (shown_ && !state_.CurrentChannel.isEmpty()) {
            load(QUrl(PlayerAddresses::chatPage(addresses_, state_.CurrentChannel)));
            ui_.view->setFocus();
        }
        if (!shown_)
            load(QUrl(PlayerAddresses::emptyChatPage(addresses_)));
        config_.WriteBoolean(ConfigKeys::ShowChat, shown_);
    }
    captionToggles();
}

void ChatPanel::captionToggles() {
    ui_.toggleButton->setText(shown_ ? Translate(QStringLiteral("Hide Chat"))
                                     : Translate(QStringLiteral("Show Chat")));
    ui_.toggleEntry->setText(shown_ ? Translate(QStringLiteral("Hide Chat Window"))
                                    : Translate(QStringLiteral("Show Chat Window")));
}

void ChatPanel::channelWithoutChat() {
    ui_.toggleButton->setEnabled(false);
    ui_.toggleEntry->setEnabled(false);
}

void ChatPanel::load(const QUrl &url) {
    shownPage_ = url;
    VexoWebPage::loadAfresh(ui_.view, url);
}

void ChatPanel::rendererEnded(int status, int exitCode) {
    WriteLog(
        QStringLiteral("Err - The chat view's renderer ") + RendererEndWords(status, exitCode) +
        (shownPage_.isEmpty() ? QString()
                              : QStringLiteral(": ") + shownPage_.toString(QUrl::FullyEncoded)));
    if (shownPage_.isEmpty() || ++rendererDeaths_ > 2)
        return;
    // The engine is still telling of the death: the page comes back from
    // the event loop, unless the chat has moved on meanwhile.
    QTimer::singleShot(0, this, [this, page = shownPage_] {
        if (page == shownPage_)
            load(page);
    });
}
