#include "shell/layout_room.h"

#include "core/config_keys.h"
#include "core/config_store.h"
#include "core/main_state.h"
#include "shell/edge_splitter.h"
#include "shell/language.h"

#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kListMinWidth = 195;
constexpr int kChatMinWidth = 210;
} // namespace

LayoutRoom::LayoutRoom(LayoutControls ui, MainState &state, ConfigStore &config, QObject *parent)
    : QObject(parent), ui_(ui), state_(state), config_(config) {
    arrangeColumns(false);
    ui_.Panel3->installEventFilter(this);
    ui_.Panel6->installEventFilter(this);
    ui_.display_panel->installEventFilter(this);
}

void LayoutRoom::arrangeColumns(bool listOnLeft) {
    listOnLeft_ = listOnLeft;
    auto *outer = static_cast<QVBoxLayout *>(ui_.window->layout());
    auto *columns = static_cast<QHBoxLayout *>(outer->itemAt(0)->layout());
    while (columns->count() > 0)
        delete columns->takeAt(0);
    columns->addWidget(ui_.Chat_panel);
    columns->addWidget(ui_.JvxSplitter2);
    if (listOnLeft) {
        columns->addWidget(ui_.Panel3);
        columns->addWidget(ui_.JvxSplitter1);
        columns->addWidget(ui_.display_panel, 1);
    } else {
        columns->addWidget(ui_.display_panel, 1);
        columns->addWidget(ui_.JvxSplitter1);
        columns->addWidget(ui_.Panel3);
    }
    ui_.JvxSplitter1->setPanel(ui_.Panel3, listOnLeft, kListMinWidth);
}

bool LayoutRoom::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::Resize) {
        if (watched == ui_.Panel3)
            Panel3Resize();
        else if (watched == ui_.Panel6)
            Panel6Resize();
        else if (watched == ui_.display_panel)
            ui_.Panel6->setGeometry(ui_.display_panel->rect());
    }
    return QObject::eventFilter(watched, event);
}

void LayoutRoom::setListPanelWidth(int width) {
    ui_.Panel3->setFixedWidth(qMax(kListMinWidth, width));
}

void LayoutRoom::setChatPanelWidth(int width) {
    ui_.Chat_panel->setFixedWidth(qMax(kChatMinWidth, width));
}

void LayoutRoom::ShowHide1Click() {
    QWidget *w = ui_.window;
    if (!state_.StartingUp) {
        const bool nowVisible = ui_.Panel3->isHidden();
        ui_.Panel3->setVisible(nowVisible);
        if (!w->isMaximized()) {
            const int delta = ui_.Panel3->width();
            w->resize(w->width() + (nowVisible ? delta : -delta), w->height());
        }
        config_.WriteBoolean(ConfigKeys::ShowChannelList, nowVisible);
        ui_.JvxSplitter1->hide();
    }
    const bool visible = !ui_.Panel3->isHidden();
    ui_.JvxSplitter1->setVisible(visible);
    ui_.hidelist->setText(visible ? Translate(QStringLiteral("Hide List"))
                                  : Translate(QStringLiteral("Show List")));
    ui_.ShowHide1->setText(visible ? Translate(QStringLiteral("Hide Channels List"))
                                   : Translate(QStringLiteral("Show Channels List")));
}

void LayoutRoom::ListonLeftSide1Click() {
    config_.WriteInteger(ConfigKeys::AlignChannelList, 1);
    arrangeColumns(true);
}

void LayoutRoom::ListonRightSide1Click() {
    config_.WriteInteger(ConfigKeys::AlignChannelList, 0);
    arrangeColumns(false);
}

void LayoutRoom::Panel3Resize() {
    for (QWidget *w :
         {static_cast<QWidget *>(ui_.Wait_Panel), static_cast<QWidget *>(ui_.Wait_Panel3)})
        w->move(ui_.Panel3->width() / 2 - w->width() / 2,
                ui_.Panel3->height() / 2 - w->height() / 2);
}

void LayoutRoom::Panel6Resize() {
    QFrame *cover = ui_.Panel6;
    ui_.Wait_Panel2->move(cover->width() / 2 - ui_.Wait_Panel2->width() / 2,
                          cover->height() / 2 - ui_.Wait_Panel2->height() / 2);
    if (cover->width() <= 740)
        ui_.AdPanel->setFixedSize(470, 62);
    else
        ui_.AdPanel->setFixedSize(730, 92);
    ui_.AdPanel->move(cover->width() / 2 - ui_.AdPanel->width() / 2,
                      ui_.Wait_Panel2->height() + cover->height() / 2 - ui_.AdPanel->height() / 2 +
                          20);
}
