// The marks every skin draws: drop-down and scroll-bar arrows are arrowheads
// pointing their way (not dashes), a checked check box shows a check mark
// (not a dot like a radio button), a partly checked one a bar, and every
// drawing a skin names is in the program and can be read.
#include "skin_sample.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImageReader>
#include <QMenu>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyleOptionSlider>

using namespace skinsample;

namespace {

// The mark `w` shows in `area` (all of it by default): what differs between
// the control as the skin draws it and the control with `without`, a style
// sheet of its own that takes the mark away.
skinpix::Ink markOf(QWidget *w, const QString &without, QRect area = {}) {
    if (area.isNull())
        area = w->rect();
    const Shot with = shotOf(w, area);
    w->setStyleSheet(without);
    const Shot bare = shotOf(w, area);
    w->setStyleSheet(QString());
    return skinpix::inkBetween(with.image, bare.image, with.area);
}

QString listed(const QVector<int> &v) {
    QStringList out;
    for (int n : v)
        out << QString::number(n);
    return out.join(' ');
}

// An arrowhead: its width across the way it points shrinks from its base to
// its tip, over a few pixels. A dash keeps one width.
void expectArrowhead(const QString &what, const skinpix::Ink &ink, Qt::Edge tip) {
    const bool across = tip == Qt::TopEdge || tip == Qt::BottomEdge;
    QVector<int> widths = skinpix::trimmed(across ? ink.rowExtents() : ink.columnExtents());
    if (tip == Qt::TopEdge || tip == Qt::LeftEdge)
        std::reverse(widths.begin(), widths.end());
    // Now from base to tip.
    SCOPED_TRACE(
        QStringLiteral("%1: widths from base to tip: %2").arg(what, listed(widths)).toStdString());
    ASSERT_GE(widths.size(), 3) << "no arrow, or a flat one";
    EXPECT_GE(widths.first(), widths.last() + 3);
    for (int i = 1; i < widths.size(); ++i)
        EXPECT_LE(widths[i], widths[i - 1] + 1) << "wider again towards the tip";
}

// A check mark: its two strokes make it lopsided, where a dot, a square or
// a bar is the same both sides.
void expectCheckMark(const QString &what, const skinpix::Ink &ink) {
    EXPECT_GE(ink.count(), 10) << what.toStdString() << ": no mark";
    EXPECT_GE(ink.asymmetry(), 0.3) << what.toStdString() << ": a mark the same both sides";
}

// Where a scroll bar's step buttons are, as its style lays them out.
struct ScrollBar : QScrollBar {
    using QScrollBar::QScrollBar;
    QRect buttonRect(QStyle::SubControl button) const {
        QStyleOptionSlider option;
        initStyleOption(&option);
        return style()->subControlRect(QStyle::CC_ScrollBar, &option, button, this);
    }
};

const QString kNoCheckMark = QStringLiteral("QCheckBox::indicator { image: none; }");

class SkinMarks : public ::testing::TestWithParam<int> {};

} // namespace

TEST_P(SkinMarks, EveryDrawingTheSkinNamesIsInTheProgram) {
    ASSERT_TRUE(SkinEngine::instance().LoadSkin(GetParam()));
    const QString text = SkinEngine::instance().StyleSheet();
    static const QRegularExpression url(QStringLiteral("url\\(([^)]*)\\)"));
    int seen = 0;
    for (const QRegularExpressionMatch &m : url.globalMatch(text)) {
        const QString path = m.captured(1);
        SCOPED_TRACE(path.toStdString());
        ++seen;
        EXPECT_TRUE(QFile::exists(path));
        QImageReader reader(path);
        // An SVG needs Qt's SVG image plugin (libqt6svg6) at run time.
        EXPECT_TRUE(reader.canRead()) << reader.errorString().toStdString();
        EXPECT_FALSE(reader.read().isNull());
    }
    // Arrows four ways, a check mark and a bar at least.
    EXPECT_GE(seen, 6);
}

TEST_P(SkinMarks, ArrowsPointTheirWay) {
    SkinOn skin(GetParam());
    SamplePage page;
    const QString noArrow = QStringLiteral(
        "QComboBox::down-arrow { image: none; border: none; width: 0px; height: 0px; }");
    for (bool editable : {false, true}) {
        auto *combo = page.add(new QComboBox, {10, 10, 180, 28});
        combo->setEditable(editable);
        combo->addItems({QStringLiteral("One"), QStringLiteral("Two")});
        expectArrowhead(editable ? "editable combo box" : "combo box", markOf(combo, noArrow),
                        Qt::BottomEdge);
        combo->setEnabled(false);
        expectArrowhead("disabled combo box", markOf(combo, noArrow), Qt::BottomEdge);
        delete combo;
    }

    const QString noArrows = QStringLiteral(
        "QScrollBar::up-arrow, QScrollBar::down-arrow, QScrollBar::left-arrow, "
        "QScrollBar::right-arrow { image: none; border: none; width: 0px; height: 0px; }");
    struct Arrow {
        Qt::Orientation bar;
        QStyle::SubControl button;
        Qt::Edge tip;
        const char *what;
    };
    const Arrow arrows[] = {
        {Qt::Vertical, QStyle::SC_ScrollBarSubLine, Qt::TopEdge, "scroll bar, up"},
        {Qt::Vertical, QStyle::SC_ScrollBarAddLine, Qt::BottomEdge, "scroll bar, down"},
        {Qt::Horizontal, QStyle::SC_ScrollBarSubLine, Qt::LeftEdge, "scroll bar, left"},
        {Qt::Horizontal, QStyle::SC_ScrollBarAddLine, Qt::RightEdge, "scroll bar, right"},
    };
    for (const Arrow &a : arrows) {
        auto *bar = page.add(new ScrollBar(a.bar), {220, 10, 160, 160});
        const QSize hint = bar->sizeHint();
        bar->resize(a.bar == Qt::Vertical ? QSize(hint.width(), 160) : QSize(160, hint.height()));
        const QRect button = bar->buttonRect(a.button);
        ASSERT_FALSE(button.isEmpty()) << a.what << ": no step button";
        expectArrowhead(a.what, markOf(bar, noArrows, button), a.tip);
        delete bar;
    }
}

TEST_P(SkinMarks, ACheckedBoxShowsACheckMarkAndAPartlyCheckedOneABar) {
    SkinOn skin(GetParam());
    SamplePage page;
    auto *box = page.add(new QCheckBox(QStringLiteral("Box")), {10, 10, 120, 24});
    auto *radio = page.add(new QRadioButton(QStringLiteral("Box")), {10, 40, 120, 24});
    box->setTristate(true);
    box->setCheckState(Qt::Checked);
    radio->setChecked(true);
    expectCheckMark("checked", markOf(box, kNoCheckMark));
    // Not the radio button's look: the two indicators differ.
    const Shot boxShot = shotOf(box, QRect(0, 0, 20, 24));
    const Shot radioShot = shotOf(radio, QRect(0, 0, 20, 24));
    EXPECT_GT(skinpix::changedPixels(boxShot.image.copy(boxShot.area),
                                     radioShot.image.copy(radioShot.area), QRect(0, 0, 20, 24),
                                     1.5),
              10);
    box->setEnabled(false);
    expectCheckMark("checked, disabled", markOf(box, kNoCheckMark));
    box->setEnabled(true);

    box->setCheckState(Qt::PartiallyChecked);
    const skinpix::Ink bar = markOf(box, kNoCheckMark);
    const QVector<int> rows = skinpix::trimmed(bar.rowExtents());
    SCOPED_TRACE("partly checked, widths: " + listed(rows).toStdString());
    ASSERT_FALSE(rows.isEmpty()) << "no mark";
    EXPECT_LE(rows.size(), 4);
    EXPECT_GE(*std::max_element(rows.begin(), rows.end()), 5);
    EXPECT_LT(bar.asymmetry(), 0.15);
    box->setEnabled(false);
    EXPECT_GE(markOf(box, kNoCheckMark).count(), 5) << "partly checked, disabled: no mark";
}

TEST_P(SkinMarks, ACheckedMenuEntryShowsACheckMark) {
    SkinOn skin(GetParam());
    QMenu menu;
    menu.addAction(QStringLiteral("Entry"));
    QAction *checked = menu.addAction(QStringLiteral("Checked"));
    checked->setCheckable(true);
    checked->setChecked(true);
    menu.popup(QPoint(40, 40));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    const QString noMark = QStringLiteral("QMenu::indicator { image: none; }");
    expectCheckMark("menu entry", markOf(&menu, noMark, menu.actionGeometry(checked)));
    menu.setActiveAction(checked);
    expectCheckMark("menu entry, highlighted", markOf(&menu, noMark, menu.actionGeometry(checked)));
    menu.hide();
}

INSTANTIATE_TEST_SUITE_P(Skins, SkinMarks, ::testing::Range(0, int(SkinEngine::SkinNames().size())),
                         [](const ::testing::TestParamInfo<int> &skin) {
                             return skinTestName(skin.param);
                         });
