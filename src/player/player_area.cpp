#include "player/player_area.h"

#include "player/vexo_web_page.h"
#include "ui/app_icon.h"
#include "ui/control_maker.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace {

QPixmap likePicture(bool pressed) {
    QPixmap pix(66, 30);
    pix.fill(pressed ? QColor(0x29, 0x44, 0x7e) : QColor(0x3b, 0x59, 0x98));
    QPainter painter(&pix);
    painter.setPen(Qt::white);
    QFont f = painter.font();
    f.setBold(true);
    f.setPixelSize(11);
    painter.setFont(f);
    painter.drawText(pix.rect(), Qt::AlignCenter, QStringLiteral("Like us"));
    return pix;
}

} // namespace

PlayerArea::PlayerArea(ControlMaker &m, QWidget *parent) : QFrame(parent) {
    m.adopt(this, QStringLiteral("display_panel"));
    PaintBlack(this);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    statusLabel_ = m.make<QLabel>(QStringLiteral("Label1"), this);
    statusLabel_->setGeometry(0, 0, 0, 0); // status strip, empty in the design
    view_ = VexoWebPage::createView(QStringLiteral("WebBrowser1"), this);
    m.adopt(view_, QStringLiteral("WebBrowser1"));
    lay->addWidget(view_);
    buildCover(m);
    buildWaitBox(m);
    buildAdStrip(m);
    buildSoundLevel(m);
}

PlayerStageWidgets PlayerArea::stageWidgets() const {
    return {view_, cover_, waitBox_, waitText_, likeImage_, adStrip_, adView_, soundLevel_};
}

void PlayerArea::buildCover(ControlMaker &m) {
    // The black cover over the player view while a page loads.
    cover_ = m.panel(QStringLiteral("Panel6"), this);
    PaintBlack(cover_);
    cover_->hide();
    coverTitle_ = m.make<QLabel>(QStringLiteral("JvLabel2"), cover_);
    coverTitle_->setText(QStringLiteral("Tamsel Vexo Player"));
    coverTitle_->setStyleSheet(QStringLiteral("color: #808080;"));

    likeImage_ = m.make<QLabel>(QStringLiteral("JvImage5"), cover_);
    likeImage_->setPixmap(likePicture(false));
    likeImage_->setFixedSize(66, 30);
    likeImage_->move(4, 4);
    likeImage_->setCursor(Qt::PointingHandCursor);
    likeImage_->setToolTip(QStringLiteral("Like us on Facebook"));
    coverTitle_->move(likeImage_->width() + 12, 12);
}

void PlayerArea::buildWaitBox(ControlMaker &m) {
    waitBox_ = m.panel(QStringLiteral("Wait_Panel2"), cover_);
    waitBox_->setFixedSize(300, 150);
    waitBox_->setFrameShape(QFrame::Box);
    waitBox_->setStyleSheet(
        QStringLiteral("#Wait_Panel2 { background: #101010; border: 1px solid #404040; }"
                       " QLabel { color: white; }"));
    auto *wl = new QVBoxLayout(waitBox_);
    waitHint_ = m.make<QLabel>(QStringLiteral("JvLabel4"), waitBox_);
    waitHint_->setText(QStringLiteral("Please wait..."));
    waitHint_->setAlignment(Qt::AlignCenter);
    waitText_ = m.make<QLabel>(QStringLiteral("JvLabel5"), waitBox_);
    waitText_->setText(QStringLiteral("Loading channel"));
    waitText_->setAlignment(Qt::AlignCenter);
    busyBar_ = m.make<QProgressBar>(QStringLiteral("JvAnimator1"), waitBox_);
    busyBar_->setRange(0, 0); // the busy picture
    busyBar_->setTextVisible(false);
    busyBar_->setFixedHeight(10);
    shareTitle_ = m.make<QLabel>(QStringLiteral("JvLabel11"), waitBox_);
    shareTitle_->setText(QStringLiteral("Share with your friends"));
    shareTitle_->setAlignment(Qt::AlignCenter);
    wl->addWidget(waitText_);
    wl->addWidget(busyBar_);
    wl->addWidget(waitHint_);
    wl->addWidget(shareTitle_);
    auto *share = new QHBoxLayout;
    share->addStretch();
    struct Share {
        const char *name;
        const char *hint;
        const char *letter;
    } shares[] = {{"FlatSpeedButton2", "Share with Facebook", "f"},
                  {"FlatSpeedButton1", "Share with Twitter", "t"},
                  {"FlatSpeedButton3", "Share with Digg", "d"},
                  {"FlatSpeedButton4", "Share with Stumble Upon", "su"}};
    for (const Share &s : shares) {
        QToolButton *b = m.make<QToolButton>(QLatin1String(s.name), waitBox_);
        // Big enough to tell the sites apart at a glance; the button's own
        // style keeps every skin's button padding off the picture.
        b->setFixedSize(34, 34);
        b->setAutoRaise(true);
        b->setToolTip(QLatin1String(s.hint));
        b->setIcon(ShareSiteIcon(QLatin1String(s.letter)));
        b->setIconSize(QSize(30, 30));
        b->setAccessibleName(QLatin1String(s.hint));
        b->setStyleSheet(QStringLiteral(
            "QToolButton { color: white; padding: 0px; margin: 0px; background: transparent;"
            " border: 1px solid transparent; border-radius: 4px; }"
            "QToolButton:hover, QToolButton:focus { border-color: #9cc3ff; }"));
        b->setText(QString());
        b->setProperty("glyph", QLatin1String(s.letter));
        shareButtons_.append(b);
        share->addWidget(b);
    }
    share->addStretch();
    wl->addLayout(share);
}

void PlayerArea::buildAdStrip(ControlMaker &m) {
    adStrip_ = m.panel(QStringLiteral("AdPanel"), cover_);
    PaintBlack(adStrip_);
    adStrip_->hide();
    auto *al = new QVBoxLayout(adStrip_);
    al->setContentsMargins(0, 0, 0, 0);
    adView_ = VexoWebPage::createView(QStringLiteral("AdBrowser"), adStrip_);
    m.adopt(adView_, QStringLiteral("AdBrowser"));
    al->addWidget(adView_);
}

void PlayerArea::buildSoundLevel(ControlMaker &m) {
    // Over the picture whatever the skin: light on dark, and no obstacle to
    // the pointer.
    soundLevel_ = m.make<QLabel>(QStringLiteral("sound_level"), this);
    soundLevel_->hide();
    soundLevel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    soundLevel_->setStyleSheet(
        QStringLiteral("#sound_level { background: rgba(0, 0, 0, 180); color: white;"
                       " border: 1px solid rgba(255, 255, 255, 110); border-radius: 6px;"
                       " padding: 6px 14px; font-size: 16px; font-weight: bold; }"));
}
