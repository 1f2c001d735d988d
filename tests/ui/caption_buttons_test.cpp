// Caption buttons on a real (offscreen) window: where they sit, what the
// mouse does to them, a disabled one with a menu, and the window growing.
#include "form_fixture.h"

#include "components/caption_buttons.h"
#include "components/form_logic.h"

#include <QCoreApplication>
#include <QMenu>
#include <QMouseEvent>

#include <gtest/gtest.h>

// ---------------------------------------------------------------- caption buttons

TEST(CaptionButtons, PlacedAtTheTopRightAndClickedByTheMouse) {
    FormFixture f;
    f.settings->Loaded();
    f.window->show();
    TKorvel_CButtons &buttons = f.settings->Buttons();
    TKorvel_CButton *one = buttons.Add();
    one->SetCaption("One");
    TKorvel_CButton *two = buttons.Add();
    two->SetWidth(10);
    two->SetWidth(-5);
    EXPECT_EQ(two->Width(), 10);
    EXPECT_GT(one->Width(), 2);
    const QList<QRect> want = PlaceCaptionButtons(f.window->width(), TKorvel_CButtons::Metrics(),
                                                  [] {
                                                      FrameStyle s = FrameStyleFromProperties(
                                                          kDefaultFormProperties, false);
                                                      s.sysMenu = false;
                                                      return s;
                                                  }(),
                                                  {one->Width(), 10});
    EXPECT_EQ(one->rect, want[0]);
    EXPECT_EQ(two->rect, want[1]);
    EXPECT_EQ(one->rect.right(), f.window->width() - 4);
    QWidget *strip = buttons.strip();
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(strip->isVisible());

    int clicks = 0;
    one->OnClick = [&](TKorvel_CButton *b) {
        EXPECT_EQ(b, one);
        ++clicks;
    };
    auto mouse = [&](QEvent::Type type, QPoint windowPoint) {
        const QPoint local = windowPoint - strip->pos();
        QMouseEvent e(type, local, strip->mapToGlobal(local), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(strip, &e);
    };
    mouse(QEvent::MouseButtonPress, one->rect.center());
    EXPECT_TRUE(one->pressed && one->held);
    mouse(QEvent::MouseButtonRelease, one->rect.center());
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(one->pressed || one->held);
    // Released elsewhere: no click.
    mouse(QEvent::MouseButtonPress, one->rect.center());
    mouse(QEvent::MouseMove, two->rect.center());
    EXPECT_FALSE(one->pressed);
    mouse(QEvent::MouseButtonRelease, two->rect.center());
    EXPECT_EQ(clicks, 1);

    // A disabled button is not pressed by the mouse; clicked, it still
    // opens its menu but raises nothing.
    QMenu menu;
    menu.addAction("entry");
    one->SetDropDownmenu(&menu);
    one->SetEnabled(false);
    mouse(QEvent::MouseButtonPress, one->rect.center());
    EXPECT_FALSE(one->held);
    one->Click();
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(clicks, 1);
    menu.close();

    // The window grows: the buttons follow its right edge.
    f.window->resize(f.window->width() + 100, f.window->height());
    EXPECT_EQ(one->rect.right(), f.window->width() - 4);
    buttons.Delete(1);
    buttons.Delete(0);
    EXPECT_FALSE(strip->isVisible());
}
