#pragma once

// Sample controls under a skin, as the program's own windows get them: the
// skin engine styles the whole application and the samples sit in a dialog
// that is the active window.

#include "skin_pixels.h"

#include "window/skin_engine.h"

#include <QApplication>
#include <QDialog>
#include <QHoverEvent>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

namespace skinsample {

// Switches the skin at `position` on for one test and "No Skin" back after.
struct SkinOn {
    explicit SkinOn(int position) {
        EXPECT_TRUE(SkinEngine::instance().LoadSkin(position));
        SkinEngine::instance().SetActive(true);
    }
    ~SkinOn() { SkinEngine::instance().SetActive(false); }
    SkinOn(const SkinOn &) = delete;
    SkinOn &operator=(const SkinOn &) = delete;
};

// "Vista XP" -> "VistaXP", for test names.
inline std::string skinTestName(int position) {
    QString name = SkinEngine::SkinNames().at(position);
    return name.remove(QLatin1Char(' ')).toStdString();
}

// A dialog, shown and active, to put sample controls on.
struct SamplePage {
    QDialog dialog;
    // Holds the keyboard focus while a sample goes without it.
    QPushButton *sink;

    SamplePage() {
        dialog.setObjectName(QStringLiteral("sample_page"));
        dialog.resize(560, 440);
        sink = new QPushButton(QStringLiteral("Sink"), &dialog);
        sink->setGeometry(440, 400, 110, 30);
        dialog.show();
        dialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }
    template <typename W> W *add(W *w, const QRect &geometry) {
        w->setParent(&dialog);
        w->setGeometry(geometry);
        w->show();
        return w;
    }
    void takeFocusAway() {
        sink->setFocus();
        EXPECT_TRUE(sink->hasFocus());
    }
    // No sample under the mouse, nor one made where the last one was.
    void mouseAway() { QTest::mouseMove(dialog.windowHandle(), QPoint(4, dialog.height() - 4)); }
    void reset() {
        takeFocusAway();
        mouseAway();
    }
};

// The mouse resting at `pos` of `w`, moved there as a user would move it.
// The move goes to w's own window: the offscreen platform would hand a
// cursor move to whichever window it finds first at that spot.
inline void mouseOver(QWidget *w, const QPoint &pos) {
    QWidget *window = w->window();
    QTest::mouseMove(window->windowHandle(), w->mapTo(window, pos));
}
inline void mouseOver(QWidget *w) {
    mouseOver(w, w->rect().center());
}

// Hover looks of an item view's entry without the mouse moving there (in a
// combo box's list, the mouse also moves the highlight).
inline void hoverEvent(QWidget *target, const QPoint &pos) {
    QHoverEvent event(QEvent::HoverMove, pos, target->mapToGlobal(pos), QPointF(-1, -1));
    QApplication::sendEvent(target, &event);
}

// What the window `w` is in shows, as an image, and where `area` of `w` is
// on it: parents' backgrounds under transparent controls are part of it.
struct Shot {
    QImage image;
    QRect area;
};
inline Shot shotOf(QWidget *w, const QRect &area) {
    QWidget *window = w->window();
    return {window->grab().toImage(), QRect(w->mapTo(window, area.topLeft()), area.size())};
}
inline Shot shotOf(QWidget *w) {
    return shotOf(w, w->rect());
}

inline QString hex(const QColor &c) {
    return c.isValid() ? c.name() : QStringLiteral("(none)");
}

} // namespace skinsample
