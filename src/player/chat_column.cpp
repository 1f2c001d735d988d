#include "player/chat_column.h"

#include "player/vexo_web_page.h"
#include "ui/control_maker.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineView>

ChatColumn::ChatColumn(ControlMaker &m, QWidget *parent, int width) : QFrame(parent) {
    m.adopt(this, QStringLiteral("Chat_panel"));
    setFixedWidth(width);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    header_ = m.panel(QStringLiteral("Panel7"), this);
    auto *h = new QHBoxLayout(header_);
    h->setContentsMargins(4, 2, 2, 2);
    caption_ = m.make<QLabel>(QStringLiteral("Label4"), header_);
    caption_->setText(QStringLiteral("Channel Chat"));
    // It shows channel names from outside: never markup.
    caption_->setTextFormat(Qt::PlainText);
    closeButton_ = m.make<QToolButton>(QStringLiteral("SpeedButton3"), header_);
    closeButton_->setText(QStringLiteral("X"));
    reloadButton_ = m.make<QToolButton>(QStringLiteral("SpeedButton4"), header_);
    reloadButton_->setText(QStringLiteral("R"));
    reloadButton_->hide();
    h->addWidget(caption_, 1);
    h->addWidget(reloadButton_);
    h->addWidget(closeButton_);
    view_ = VexoWebPage::createView(QStringLiteral("WebBrowser2"), this);
    m.adopt(view_, QStringLiteral("WebBrowser2"));
    lay->addWidget(header_);
    lay->addWidget(view_, 1);
    hide();
}
