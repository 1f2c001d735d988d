// In every skin the control that has the keyboard focus looks different
// from the same control without it, in an active window.
#include "skin_sample.h"

#include "ui/channel_list_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QRegion>
#include <QTabBar>
#include <QTableWidget>
#include <QToolButton>

#include <cstdio>
#include <functional>

using namespace skinsample;

namespace {

// A change the eye catches: pixels whose colour moves by at least this
// ratio between the two looks...
constexpr double kChange = 1.5;
// ...and at least as many of them as a one-pixel outline of a 10x10 box has.
constexpr int kVisible = 40;

struct Sample {
    const char *what;
    std::function<QWidget *()> make;
    // Text fields blink a cursor where they have the focus: only their
    // frame counts, the cursor never reaches it.
    bool frameOnly = false;
};

QStringList lines() {
    return {QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")};
}

class SkinFocus : public ::testing::TestWithParam<int> {};

} // namespace

TEST_P(SkinFocus, TheFocusedControlLooksDifferent) {
    SkinOn skin(GetParam());
    SamplePage page;
    const QList<Sample> samples = {
        {"push button", [] { return new QPushButton(QStringLiteral("Button")); }},
        {"default push button",
         [] {
             auto *b = new QPushButton(QStringLiteral("Button"));
             b->setDefault(true);
             return b;
         }},
        {"tool button",
         [] {
             auto *b = new QToolButton;
             b->setText(QStringLiteral("X"));
             b->setFocusPolicy(Qt::StrongFocus);
             return b;
         }},
        {"combo box",
         [] {
             auto *c = new QComboBox;
             c->addItems(lines());
             return c;
         }},
        {"editable combo box",
         [] {
             auto *c = new QComboBox;
             c->setEditable(true);
             c->addItems(lines());
             return c;
         },
         true},
        {"line edit", [] { return new QLineEdit(QStringLiteral("Text")); }, true},
        {"check box", [] { return new QCheckBox(QStringLiteral("Check")); }},
        {"radio button", [] { return new QRadioButton(QStringLiteral("Radio")); }},
        {"list",
         [] {
             auto *l = new QListWidget;
             l->addItems(lines());
             l->setCurrentRow(1);
             return l;
         }},
        {"channel list",
         [] {
             auto *l = new ChannelListView;
             l->setLines(lines());
             l->setCurrentRow(1);
             return l;
         }},
        {"table",
         [] {
             auto *t = new QTableWidget(3, 2);
             t->setCurrentCell(1, 0);
             return t;
         }},
        {"tab bar",
         [] {
             auto *t = new QTabBar;
             for (const QString &text : lines())
                 t->addTab(text);
             t->setFocusPolicy(Qt::StrongFocus);
             return t;
         }},
    };
    for (const Sample &s : samples) {
        SCOPED_TRACE(s.what);
        page.reset();
        QWidget *w = s.make();
        const bool big = qobject_cast<QAbstractItemView *>(w) != nullptr;
        page.add(w, QRect(10, 10, big ? 220 : 160, big ? 120 : 30));
        const Shot without = shotOf(w);
        // As the Tab key gives it.
        w->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(w->hasFocus() || w->isAncestorOf(QApplication::focusWidget()));
        const Shot with = shotOf(w);
        QRect area = with.area;
        int changed = 0;
        if (s.frameOnly) {
            const QRegion frame = QRegion(area) - QRegion(area.adjusted(3, 3, -3, -3));
            for (const QRect &r : frame)
                changed += skinpix::changedPixels(without.image, with.image, r, kChange);
        } else {
            changed = skinpix::changedPixels(without.image, with.image, area, kChange);
        }
        if (qEnvironmentVariableIsSet("VEXO_SKIN_FOCUS"))
            std::printf("%-14s %-20s %5d\n", skinTestName(GetParam()).c_str(), s.what, changed);
        EXPECT_GE(changed, kVisible);
        delete w;
    }
}

INSTANTIATE_TEST_SUITE_P(Skins, SkinFocus, ::testing::Range(0, int(SkinEngine::SkinNames().size())),
                         [](const ::testing::TestParamInfo<int> &skin) {
                             return skinTestName(skin.param);
                         });
