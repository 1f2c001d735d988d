#include "player/player_stage.h"

#include "player/control_hint.h"
#include "player/drag_watch.h"
#include "player/picture_watch.h"
#include "ui/after_first_paint.h"
#include "ui/control_maker.h"
#include "ui/focus_ring.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QTimer>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QWheelEvent>

namespace {

// Double-clicks and the wheel land on the widget that renders the page,
// which the view makes anew now and then: the application's events are
// watched for it. The wheel counts over the cover too.
class PictureGestures : public QObject {
public:
    PictureGestures(QWebEngineView *view, QWidget *cover, std::function<void()> onDoubleClick,
                    std::function<void(int)> onWheel, QObject *parent)
        : QObject(parent), view_(view), cover_(cover), onDoubleClick_(std::move(onDoubleClick)),
          onWheel_(std::move(onWheel)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::MouseButtonDblClick && watched == view_->focusProxy() &&
            static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            onDoubleClick_();
        if (event->type() == QEvent::Wheel &&
            (watched == view_->focusProxy() || watched == cover_)) {
            const int angle = static_cast<QWheelEvent *>(event)->angleDelta().y();
            if (angle != 0)
                onWheel_(angle);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWebEngineView *view_;
    QWidget *cover_;
    std::function<void()> onDoubleClick_;
    std::function<void(int)> onWheel_;
};

const char kSoundScriptName[] = "vexo-sound";

} // namespace

PlayerStage::PlayerStage(PlayerStageWidgets widgets, const ConfigStore &config, QObject *parent)
    : QObject(parent), ui_(widgets), config_(config) {
    like_.hint = ShowControlHint;
    VexoWebPage::whenPageGiven(ui_.view, this, [this](VexoWebPage *page) {
        connect(page, &QWebEnginePage::loadingChanged, this, &PlayerStage::loadingChanged);
        connect(page, &QWebEnginePage::renderProcessTerminated, this,
                [this](QWebEnginePage::RenderProcessTerminationStatus status, int exitCode) {
                    emit rendererEnded(int(status), exitCode);
                });
        connect(page, &VexoWebPage::pictureShown, this, [this](const QString &watch) {
            // Only the watch asked for last, and only while its cover is
            // still up: a page being left may report after a new cover went
            // up.
            if (watch_ == 0 || watch != QString::number(watch_) || !isCovered())
                return;
            uncover();
            emit pictureShown();
        });
        // Only the player view may go full screen: the chat and advertisement
        // pages get none.
        page->settings()->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, true);
        // A channel's sound starts with its picture: the user chose the
        // channel, no click on the page should be needed to hear it. (The
        // chat and the advertisements keep the engine's rule.)
        page->settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
        // Besides the copy put in at the document's making: the page may
        // have replaced its media elements' values while it loaded.
        connect(page, &QWebEnginePage::loadFinished, this, [this, page] {
            if (!soundScript_.isEmpty())
                page->runJavaScript(soundScript_, QWebEngineScript::ApplicationWorld);
        });
        connect(page, &QWebEnginePage::fullScreenRequested, this,
                [this](QWebEngineFullScreenRequest request) {
                    request.accept();
                    emit pageFullScreenRequested(request.toggleOn());
                });
    });
    VexoWebPage::whenPageGiven(ui_.adView, this, [this](VexoWebPage *page) {
        connect(page, &QWebEnginePage::loadingChanged, this,
                [this](const QWebEngineLoadingInfo &info) {
                    // An ad page that did not load would put the browser's
                    // error page on the cover: only a page that arrived counts.
                    if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus)
                        emit adLoaded(info.url().toString(QUrl::FullyEncoded));
                });
    });
    // The ad strip is nothing to type into.
    ui_.adView->setFocusPolicy(Qt::NoFocus);
    coverTimer_ = ControlMaker::timer(QStringLiteral("load_panel"), 6000, this);
    coverTimer_->setSingleShot(true);
    connect(coverTimer_, &QTimer::timeout, this, &PlayerStage::uncover);
    ui_.view->installEventFilter(this);
    ui_.cover->installEventFilter(this);
    ui_.likeImage->installEventFilter(this);
    WatchDrags(ui_.view, this, [this] { emit pictureDragged(); });
    connect(ui_.view, &QWebEngineView::loadFinished, this, &PlayerStage::loadFinished);
    new FocusRing(ui_.view);
    qApp->installEventFilter(new PictureGestures(
        ui_.view, ui_.cover, [this] { emit pictureDoubleClicked(); },
        [this](int angle) { emit pictureWheeled(angle); }, this));
    soundLevelTimer_ = new QTimer(this);
    soundLevelTimer_->setSingleShot(true);
    soundLevelTimer_->setInterval(1500);
    connect(soundLevelTimer_, &QTimer::timeout, ui_.soundLevel, &QWidget::hide);
    // Anywhere on the stage, the pages included (they show no menu of their
    // own): the window's menu.
    for (QWidget *w : {static_cast<QWidget *>(ui_.cover), static_cast<QWidget *>(ui_.view),
                       static_cast<QWidget *>(ui_.adView)}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint &pos) { emit menuWanted(w->mapToGlobal(pos)); });
    }
}

bool PlayerStage::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::Resize) {
        if (watched == ui_.view) {
            // The cover lies over the view, which the player area's layout
            // keeps as big as the area.
            ui_.cover->setGeometry(ui_.view->geometry());
            placeSoundLevel();
            emit areaResized();
        } else if (watched == ui_.cover) {
            placeOnCover();
        }
    } else if (watched == ui_.likeImage && event->type() == QEvent::MouseButtonRelease &&
               static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        emit likeClicked();
    }
    return QObject::eventFilter(watched, event);
}

// With a cover of 800 by 600 and a waiting box 100 high, the strip becomes 730 by 92 and goes to x
// = 400 - 365 = 35 and y = 100 + 300 - 46 + 20 = 374, which is 24 below the box's lower edge at
// 350.
void PlayerStage::placeOnCover() {
    QFrame *cover = ui_.cover;
    ui_.waitBox->move(cover->width() / 2 - ui_.waitBox->width() / 2,
                      cover->height() / 2 - ui_.waitBox->height() / 2);
    // The size is set before the move, whose sums read the strip's width and height. A cover 740
    // wide still gets the small strip, one of 741 the large.
    if (cover->width() <= 740)
        ui_.adStrip->setFixedSize(470, 62);
    else
        ui_.adStrip->setFixedSize(730, 92);
    ui_.adStrip->move(cover->width() / 2 - ui_.adStrip->width() / 2,
                      ui_.waitBox->height() + cover->height() / 2 - ui_.adStrip->height() / 2 + 20);
}

void PlayerStage::load(const QUrl &url) {
    VexoWebPage::loadAfresh(ui_.view, url);
}

void PlayerStage::navigate(const QUrl &url) {
    VexoWebPage::pageOf(ui_.view)->setUrl(url);
}

QUrl PlayerStage::url() const {
    return VexoWebPage::pageOf(ui_.view)->url();
}

bool PlayerStage::isLoading() const {
    return VexoWebPage::pageOf(ui_.view)->isLoading();
}

QSize PlayerStage::pictureSize() const {
    return ui_.view->size();
}

// The call exists only on VexoWebPage, so with a page of another class nothing happens.
void PlayerStage::showOwnPage(const QString &html) {
    if (auto *page = qobject_cast<VexoWebPage *>(VexoWebPage::pageOf(ui_.view)))
        page->showOwnPage(html);
}

void PlayerStage::setNavigationFilter(VexoWebPage::NavigationFilter filter) {
    VexoWebPage::whenPageGiven(ui_.view, this,
                               [filter](VexoWebPage *page) { page->setNavigationFilter(filter); });
}

// In the application world the script reaches the page's document but not the variables of the
// page's own scripts. It runs asynchronously, after this call has returned.
void PlayerStage::runScript(const QString &script) {
    VexoWebPage::pageOf(ui_.view)->runJavaScript(script, QWebEngineScript::ApplicationWorld);
}

void PlayerStage::runPageScript(const QString &script) {
    VexoWebPage::pageOf(ui_.view)->runJavaScript(script, QWebEngineScript::MainWorld);
}

void PlayerStage::evaluate(const QString &script, std::function<void(const QVariant &)> done) {
    VexoWebPage::pageOf(ui_.view)->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                                                 std::move(done));
}

void PlayerStage::announce(const QString &caption) {
    ui_.waitText->setText(caption);
    like_.offer(config_, ui_.likeImage);
}

void PlayerStage::cover() {
    watch_ = 0;
    coverTimer_->stop();
    ui_.waitBox->show();
    ui_.waitBox->raise();
    ui_.cover->show();
    ui_.cover->raise();
    ui_.cover->repaint();
}

// Unlike cover(), this leaves a running countdown and the state of the waiting box alone.
void PlayerStage::raiseCover() {
    ui_.cover->show();
}

void PlayerStage::hideWaitBox() {
    ui_.waitBox->hide();
}

void PlayerStage::uncoverAfter(int ms) {
    coverTimer_->stop();
    coverTimer_->setInterval(ms);
    coverTimer_->start();
}

void PlayerStage::uncoverOnPicture(bool pageIsPicture) {
    watch_ = ++watches_;
    VexoWebPage::pageOf(ui_.view)->runJavaScript(PictureWatch::start(pageIsPicture, watch_),
                                                 QWebEngineScript::ApplicationWorld);
}

bool PlayerStage::isCovered() const {
    return !ui_.cover->isHidden();
}

void PlayerStage::uncover() {
    watch_ = 0;
    coverTimer_->stop();
    ui_.cover->hide();
    ui_.adStrip->hide();
}

void PlayerStage::setAdNavigationFilter(VexoWebPage::NavigationFilter filter) {
    VexoWebPage::whenPageGiven(ui_.adView, this,
                               [filter](VexoWebPage *page) { page->setNavigationFilter(filter); });
}

void PlayerStage::loadAd(const QUrl &url) {
    VexoWebPage::loadAfresh(ui_.adView, QUrl(QStringLiteral("about:blank")));
    // The page is asked for only after loadAfresh, so the address goes to the page the view has by
    // then.
    VexoWebPage::pageOf(ui_.adView)->setUrl(url);
}

void PlayerStage::runAdScript(const QString &script) {
    VexoWebPage::pageOf(ui_.adView)->runJavaScript(script, QWebEngineScript::ApplicationWorld);
}

void PlayerStage::showAdStrip() {
    ui_.adStrip->show();
    ui_.adStrip->raise();
}

void PlayerStage::hideAdStrip() {
    ui_.adStrip->hide();
}

bool PlayerStage::adStripActedOn() {
    auto *page = qobject_cast<VexoWebPage *>(VexoWebPage::pageOf(ui_.adView));
    return page && page->takeUserAct();
}

bool PlayerStage::viewActedOn() {
    auto *page = qobject_cast<VexoWebPage *>(VexoWebPage::pageOf(ui_.view));
    return page && page->takeUserAct();
}

void PlayerStage::prepareAdStrip(const QUrl &page) {
    ui_.adStrip->hide();
    // Its renderer starts once the window is on the screen, not before.
    RunAfterFirstPaint(ui_.view->window(), [this, page] {
        QWebEnginePage *adPage = VexoWebPage::pageOf(ui_.adView);
        if (adPage->url().isEmpty())
            adPage->setUrl(page);
    });
}

void PlayerStage::blackenArea() {
    PaintBlack(ui_.cover);
    VexoWebPage::whenPageGiven(ui_.view, this,
                               [](VexoWebPage *page) { page->setBackgroundColor(Qt::black); });
}

void PlayerStage::endPageFullScreen() {
    VexoWebPage::pageOf(ui_.view)->triggerAction(QWebEnginePage::ExitFullScreen);
}

void PlayerStage::setSound(const QString &script, bool muted) {
    soundScript_ = script;
    VexoWebPage::whenPageGiven(ui_.view, this, [script, muted](VexoWebPage *page) {
        QWebEngineScriptCollection &scripts = page->scripts();
        for (const QWebEngineScript &old : scripts.find(QLatin1String(kSoundScriptName)))
            scripts.remove(old);
        QWebEngineScript sound;
        sound.setName(QLatin1String(kSoundScriptName));
        sound.setSourceCode(script);
        sound.setWorldId(QWebEngineScript::ApplicationWorld);
        sound.setInjectionPoint(QWebEngineScript::DocumentCreation);
        sound.setRunsOnSubFrames(true);
        scripts.insert(sound);
        page->setAudioMuted(muted);
        page->runJavaScript(script, QWebEngineScript::ApplicationWorld);
    });
}

void PlayerStage::showSoundLevel(const QString &text) {
    ui_.soundLevel->setText(text);
    ui_.soundLevel->adjustSize();
    placeSoundLevel();
    // Above the cover and whatever sits on the picture.
    ui_.soundLevel->show();
    ui_.soundLevel->raise();
    soundLevelTimer_->start();
}

void PlayerStage::placeSoundLevel() {
    const QRect picture = ui_.view->geometry();
    ui_.soundLevel->move(picture.left() + 12, picture.top() + 12);
}

// Without the auto fill a plain child widget would not paint its Window colour. The palette is a
// copy, so it has to be set back to take effect.
void PaintBlack(QWidget *widget) {
    widget->setAutoFillBackground(true);
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, Qt::black);
    p.setColor(QPalette::WindowText, Qt::white);
    widget->setPalette(p);
}

int PlayerStage::coverWidth() const {
    return ui_.cover->width();
}

QString RendererEndWords(int status, int exitCode) {
    const char *how = status == QWebEnginePage::NormalTerminationStatus     ? "ended"
                      : status == QWebEnginePage::AbnormalTerminationStatus ? "failed"
                      : status == QWebEnginePage::CrashedTerminationStatus  ? "crashed"
                                                                            : "was killed";
    return QStringLiteral("%1 (exit code %2)").arg(QLatin1String(how)).arg(exitCode);
}
