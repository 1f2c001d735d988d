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
    if (auto *page = qobject_cast<VexoWebPage *>(ui_.WebBrowser2->page()))
        page->setNavigationFilter(
            [this](const QString &url, bool) { return WebBrowser2BeforeNavigate2(url); });
    connect(ui_.Button4, &QPushButton::clicked, this, &ChatPanel::ShowChat1Click);
    connect(ui_.ShowChat1, &QAction::triggered, this, &ChatPanel::ShowChat1Click);
    connect(ui_.SpeedButton3, &QToolButton::clicked, this, &ChatPanel::ShowChat1Click);
}

void ChatPanel::restore() {
    ui_.JvxSplitter2->hide();
    ui_.Chat_panel->setVisible(config_.ReadBoolean(ConfigKeys::ShowChat, false));
    ShowChat1Click();
}

bool ChatPanel::WebBrowser2BeforeNavigate2(const QString &url) const {
    // Links inside the chat never take the chat page away.
    return PlayerAddresses::chatNavigationAllowed(addresses_, url);
}

void ChatPanel::channelStarted(const QString &channel) {
    if (!ui_.Chat_panel->isHidden())
        VexoWebPage::loadAfresh(ui_.WebBrowser2,
                                QUrl(PlayerAddresses::chatPage(addresses_, channel)));
}

void ChatPanel::ShowChat1Click() {
    QWidget *w = ui_.window;
    if (!state_.StartingUp) {
        const bool nowVisible = ui_.Chat_panel->isHidden();
        ui_.Chat_panel->setVisible(nowVisible);
        if (nowVisible && !state_.CurrentChannel.isEmpty()) {
            VexoWebPage::loadAfresh(ui_.WebBrowser2, QUrl(PlayerAddresses::chatPage(
                                                         addresses_, state_.CurrentChannel)));
            ui_.WebBrowser2->setFocus();
        }
        if (!nowVisible)
            VexoWebPage::loadAfresh(ui_.WebBrowser2,
                                    QUrl(PlayerAddresses::emptyChatPage(addresses_)));
        if (!w->isMaximized()) {
            const int delta = ui_.Chat_panel->width();
            w->resize(w->width() + (nowVisible ? delta : -delta), w->height());
        }
        config_.WriteBoolean(ConfigKeys::ShowChat, nowVisible);
    }
    const bool visible = !ui_.Chat_panel->isHidden();
    ui_.JvxSplitter2->setVisible(visible);
    ui_.Button4->setText(visible ? Translate(QStringLiteral("Hide Chat"))
                                 : Translate(QStringLiteral("Show Chat")));
    ui_.ShowChat1->setText(visible ? Translate(QStringLiteral("Hide Chat Window"))
                                   : Translate(QStringLiteral("Show Chat Window")));
}
