#include "player/chat_panel.h"

#include "core/addresses.h"
#include "core/config_keys.h"
#include "core/config_store.h"
#include "core/main_state.h"
#include "player/player_addresses.h"
#include "player/vexo_web_page.h"
#include "shell/edge_splitter.h"
#include "shell/language.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QWebEngineView>

ChatPanel::ChatPanel(ChatControls ui, MainState &state, ConfigStore &config,
                     const AddressTable &addresses, QObject *parent)
    : QObject(parent), ui_(ui), state_(state), config_(config), addresses_(addresses) {
    if (auto *page = qobject_cast<VexoWebPage *>(ui_.view->page()))
        page->setNavigationFilter(
            [this](const QString &url, bool) { return allowNavigation(url); });
    connect(ui_.toggleButton, &QPushButton::clicked, this, &ChatPanel::toggle);
    connect(ui_.toggleEntry, &QAction::triggered, this, &ChatPanel::toggle);
    connect(ui_.closeButton, &QToolButton::clicked, this, &ChatPanel::toggle);
}

void ChatPanel::restore() {
    ui_.splitter->hide();
    ui_.panel->setVisible(config_.ReadBoolean(ConfigKeys::ShowChat, false));
    toggle();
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
    if (!ui_.panel->isHidden())
        VexoWebPage::loadAfresh(ui_.view, QUrl(PlayerAddresses::chatPage(addresses_, channel)));
}

void ChatPanel::toggle() {
    QWidget *w = ui_.window;
    if (!state_.StartingUp) {
        const bool nowVisible = ui_.panel->isHidden();
        ui_.panel->setVisible(nowVisible);
        if (nowVisible && !state_.CurrentChannel.isEmpty()) {
            VexoWebPage::loadAfresh(
                ui_.view, QUrl(PlayerAddresses::chatPage(addresses_, state_.CurrentChannel)));
            ui_.view->setFocus();
        }
        if (!nowVisible)
            VexoWebPage::loadAfresh(ui_.view, QUrl(PlayerAddresses::emptyChatPage(addresses_)));
        if (!w->isMaximized()) {
            const int delta = ui_.panel->width();
            w->resize(w->width() + (nowVisible ? delta : -delta), w->height());
        }
        config_.WriteBoolean(ConfigKeys::ShowChat, nowVisible);
    }
    const bool visible = !ui_.panel->isHidden();
    ui_.splitter->setVisible(visible);
    ui_.toggleButton->setText(visible ? Translate(QStringLiteral("Hide Chat"))
                                      : Translate(QStringLiteral("Show Chat")));
    ui_.toggleEntry->setText(visible ? Translate(QStringLiteral("Hide Chat Window"))
                                     : Translate(QStringLiteral("Show Chat Window")));
}

void ChatPanel::channelWithoutChat() {
    ui_.toggleButton->setEnabled(false);
    ui_.toggleEntry->setEnabled(false);
}
