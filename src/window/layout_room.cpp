#include "window/layout_room.h"

#include "core/config_keys.h"
#include "core/config_store.h"
#include "core/main_state.h"
#include "ui/edge_splitter.h"
#include "ui/language.h"
#include "ui/list_pages.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QStyle>
#include <QWidget>

#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {
constexpr int kListMinWidth = 195;
constexpr int kChatMinWidth = 210;
} // namespace

LayoutRoom::LayoutRoom(LayoutControls ui, MainState &state, ConfigStore &config, QObject *parent)
    : QObject(parent), ui_(ui),
      listSplitter_(new EdgeSplitter(QStringLiteral("JvxSplitter1"), ui_.window)),
      chatSplitter_(new EdgeSplitter(QStringLiteral("JvxSplitter2"), ui_.window)), state_(state),
      config_(config) {
    chatSplitter_->setPanel(ui_.chatPanel, true, kChatMinWidth);
    chatSplitter_->hide();
    arrangeColumns(false);
    connect(ui_.hideListButton, &QPushButton::clicked, this, &LayoutRoom::toggleList);
    connect(ui_.toggleListEntry, &QAction::triggered, this, &LayoutRoom::toggleList);
    for (QToolButton *close : {ui_.closeListButton, ui_.closeVeetleListButton})
        connect(close, &QToolButton::clicked, this, &LayoutRoom::toggleList);
    connect(ui_.listLeftEntry, &QAction::triggered, this, &LayoutRoom::putListLeft);
    connect(ui_.listRightEntry, &QAction::triggered, this, &LayoutRoom::putListRight);
    for (QWidget *background :
         {static_cast<QWidget *>(ui_.buttonBar), static_cast<QWidget *>(ui_.playerArea)}) {
        background->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(background, &QWidget::customContextMenuRequested, this,
                [this, background](const QPoint &pos) {
                    emit menuWanted(background->mapToGlobal(pos));
                });
    }
}

int LayoutRoom::shownListWidth() const {
    return ui_.listPanel->isVisible() ? ui_.listPanel->width() : 0;
}

void LayoutRoom::storePanelWidths() {
    config_.WriteInteger(ConfigKeys::ChannelListWidth, ui_.listPanel->width());
    config_.WriteInteger(ConfigKeys::ChatWidth, ui_.chatPanel->width());
}

void LayoutRoom::showChatColumn(bool shown, bool resizeWindow) {
    setShown(ui_.chatPanel, shown);
    QWidget *w = ui_.window;
    if (resizeWindow && !fullScreen() && !w->isMaximized()) {
        const int delta = ui_.chatPanel->width();
        w->resize(w->width() + (shown ? delta : -delta), w->height());
    }
    setShown(chatSplitter_, shown);
}

void LayoutRoom::showButtonBar(bool shown) {
    setShown(ui_.buttonBar, shown);
}

bool LayoutRoom::isShown(const QWidget *frame) const {
    for (const auto &[held, shown] : surroundings_)
        if (held == frame)
            return shown;
    return !frame->isHidden();
}

void LayoutRoom::setShown(QWidget *frame, bool shown) {
    // While the picture is full screen, a frame shown or hidden around it
    // is so once the full screen ends, not over the picture.
    for (auto &[held, wasShown] : surroundings_) {
        if (held == frame) {
            wasShown = shown;
            return;
        }
    }
    frame->setVisible(shown);
}

bool LayoutRoom::isBackground(const QObject *object) const {
    return object == ui_.buttonBar || object == ui_.playerArea;
}

void LayoutRoom::restoreList() {
    listSplitter_->hide();
    ui_.listPanel->setVisible(config_.ReadBoolean(ConfigKeys::ShowChannelList, true));
    toggleList();
    if (config_.ReadInteger(ConfigKeys::AlignChannelList, 0) != 0)
        putListLeft();
    else
        putListRight();
    setListPanelWidth(config_.ReadInteger(ConfigKeys::ChannelListWidth, 190));
}

void LayoutRoom::restoreChatWidth() {
    setChatPanelWidth(config_.ReadInteger(ConfigKeys::ChatWidth, 200));
}

void LayoutRoom::arrangeColumns(bool listOnLeft) {
    listOnLeft_ = listOnLeft;
    auto *outer = static_cast<QVBoxLayout *>(ui_.window->layout());
    auto *columns = static_cast<QHBoxLayout *>(outer->itemAt(0)->layout());
    while (columns->count() > 0)
        delete columns->takeAt(0);
    columns->addWidget(ui_.chatPanel);
    columns->addWidget(chatSplitter_);
    if (listOnLeft) {
        columns->addWidget(ui_.listPanel);
        columns->addWidget(listSplitter_);
        columns->addWidget(ui_.playerArea, 1);
    } else {
        columns->addWidget(ui_.playerArea, 1);
        columns->addWidget(listSplitter_);
        columns->addWidget(ui_.listPanel);
    }
    listSplitter_->setPanel(ui_.listPanel, listOnLeft, listMinimum_);
    orderTabChain();
}

void LayoutRoom::orderTabChain() {
    // The keys walk the window as the eye reads it: column by column from
    // the left, each from its top down and a row from its left, then the
    // bar below.
    QList<QWidget *> regions{ui_.chatPanel};
    if (listOnLeft_)
        regions << ui_.listPanel << ui_.playerArea;
    else
        regions << ui_.playerArea << ui_.listPanel;
    regions << ui_.buttonBar;
    QList<QWidget *> chain;
    for (QWidget *region : regions) {
        QList<QWidget *> stops;
        for (QWidget *w : region->findChildren<QWidget *>()) {
            // A widget that hands its focus on (a tab widget to its tab
            // bar, a web view to its inner widget) is no stop of its own.
            if (!(w->focusPolicy() & Qt::TabFocus) || w->window() != ui_.window || w->focusProxy())
                continue;
            // A web view takes the keys through the one inner widget that
            // is its focus proxy; nothing else inside it is a stop.
            bool inView = false;
            for (QWidget *up = w->parentWidget(); up && up != region; up = up->parentWidget())
                inView = inView || (up->inherits("QWebEngineView") && up->focusProxy() != w);
            if (!inView)
                stops << w;
        }
        std::stable_sort(stops.begin(), stops.end(), [region](QWidget *a, QWidget *b) {
            const QPoint pa = a->mapTo(region, QPoint(0, 0));
            const QPoint pb = b->mapTo(region, QPoint(0, 0));
            if (std::abs(pa.y() - pb.y()) > 6)
                return pa.y() < pb.y();
            return pa.x() < pb.x();
        });
        for (QWidget *w : stops)
            if (!chain.contains(w))
                chain << w;
    }
    for (int i = 0; i + 1 < chain.size(); ++i)
        QWidget::setTabOrder(chain[i], chain[i + 1]);
}

void LayoutRoom::focusVisibleList() {
    // Where the user (or a page) has already put the focus, it stays.
    if (!ui_.listPanel->isVisible() || ui_.window->focusWidget())
        return;
    // Only the tab in front has its widgets visible; a combo box's list is
    // a window of its own.
    for (auto *list : ui_.listPanel->findChildren<QAbstractItemView *>()) {
        if (list->isVisible() && !list->isWindow() && list->window() == ui_.window &&
            list->focusPolicy() != Qt::NoFocus) {
            list->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void LayoutRoom::setListMinimumWidth(int width) {
    listMinimum_ = qMax(kListMinWidth, width);
    listSplitter_->setPanel(ui_.listPanel, listOnLeft_, listMinimum_);
    if (ui_.listPanel->width() < listMinimum_)
        setListPanelWidth(listMinimum_);
}

void LayoutRoom::setListPanelWidth(int width) {
    ui_.listPanel->setFixedWidth(qMax(listMinimum_, width));
}

void LayoutRoom::setChatPanelWidth(int width) {
    ui_.chatPanel->setFixedWidth(qMax(kChatMinWidth, width));
}

void LayoutRoom::toggleList() {
    QWidget *w = ui_.window;
    if (!state_.StartingUp) {
        const bool nowVisible = !isShown(ui_.listPanel);
        setShown(ui_.listPanel, nowVisible);
        // In the picture's full screen the window keeps its size; the list
        // comes back (or stays away) when the full screen ends.
        if (!fullScreen() && !w->isMaximized()) {
            const int delta = ui_.listPanel->width();
            if (nowVisible) {
                w->resize(w->width() + delta - heldBack_, w->height());
                heldBack_ = 0;
            } else {
                // The window gives back the list's width, but no more than
                // leaves the bar's captions whole; showing the list again
                // returns the window to the width it had.
                const int wanted = w->width() - delta;
                const int bar =
                    ui_.buttonBar->isHidden() ? 0 : ui_.buttonBar->layout()->sizeHint().width();
                const int target = std::max(wanted, std::min(bar, w->width()));
                heldBack_ = target - wanted;
                w->resize(target, w->height());
            }
        }
        config_.WriteBoolean(ConfigKeys::ShowChannelList, nowVisible);
        setShown(listSplitter_, false);
    }
    setShown(listSplitter_, isShown(ui_.listPanel));
    captionListToggles();
}

void LayoutRoom::captionListToggles() {
    const bool visible = isShown(ui_.listPanel);
    ui_.hideListButton->setText(visible ? Translate(QStringLiteral("Hide List"))
                                        : Translate(QStringLiteral("Show List")));
    ui_.toggleListEntry->setText(visible ? Translate(QStringLiteral("Hide Channels List"))
                                         : Translate(QStringLiteral("Show Channels List")));
}

void LayoutRoom::putListLeft() {
    config_.WriteInteger(ConfigKeys::AlignChannelList, 1);
    arrangeColumns(true);
}

void LayoutRoom::putListRight() {
    config_.WriteInteger(ConfigKeys::AlignChannelList, 0);
    arrangeColumns(false);
}

void LayoutRoom::fitCaptions(bool widenWindow) {
    // The list panel as wide as its rows need: a caption and a drop-down
    // showing its longest entry, on either page.
    setListMinimumWidth(ui_.pages->widthRowsNeedIn(ui_.listPanel));
    ui_.pages->tipTabsWithCaptions();
    QWidget *w = ui_.window;
    if (!widenWindow || w->isMaximized() || w->isFullScreen() || ui_.buttonBar->isHidden())
        return;
    // The bar's captions elide in a narrower window the user chose, not in
    // the one the player chose for them.
    const int needed = ui_.buttonBar->layout()->sizeHint().width();
    if (w->width() < needed)
        w->resize(needed, w->height());
}

void LayoutRoom::fitDropDowns() {
    // Every drop-down's open list shows its entries whole.
    QWidget *w = ui_.window;
    for (QComboBox *box : w->findChildren<QComboBox *>())
        box->view()->setMinimumWidth(box->view()->sizeHintForColumn(0) +
                                     2 * box->view()->frameWidth() +
                                     w->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
}

void LayoutRoom::hideSurroundings() {
    surroundings_.clear();
    for (QWidget *w : {static_cast<QWidget *>(ui_.listPanel), static_cast<QWidget *>(listSplitter_),
                       static_cast<QWidget *>(ui_.chatPanel), static_cast<QWidget *>(chatSplitter_),
                       static_cast<QWidget *>(ui_.buttonBar)}) {
        surroundings_.append({w, !w->isHidden()});
        w->hide();
    }
}

void LayoutRoom::restoreSurroundings() {
    for (const auto &[w, shown] : std::as_const(surroundings_))
        w->setVisible(shown);
    surroundings_.clear();
}
