// Every text every skin draws stands out from what it is drawn on: 4.5:1 in
// every state that shows text, 3:1 for disabled controls (WCAG contrast of
// relative luminances), measured on rendered pixels.
#include "main_window_fixture.h"

#include "favorites/search_window.h"
#include "skin_sample.h"

#include "ui/channel_list_view.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QWebEngineView>

#include <cstdio>
#include <functional>

using namespace skinsample;
using skinpix::sampleText;

namespace {

// The least contrast for text that is not disabled. The tests at the end of the file show the
// scale: #767676 on white gives about 4.54 and just passes.
constexpr double kText = 4.5;
constexpr double kDisabledText = 3.0;

// Reads the sample text in `area` of `w` and checks its contrast. With
// VEXO_SKIN_CONTRAST set, every reading is printed too.
void expectReadable(const QString &what, QWidget *w, const QRect &area, double minimum = kText) {
    // The shot shows the whole window, with `area` moved to the window's coordinates, so a
    // transparent control is judged against whatever its parents paint behind it.
    const Shot shot = shotOf(w, area);
    const skinpix::TextReading t = skinpix::readBlocks(shot.image, shot.area);
    if (qEnvironmentVariableIsSet("VEXO_SKIN_CONTRAST"))
        std::printf("%-56s %5.2f  %s on %s\n", qPrintable(what), t.ratio, qPrintable(hex(t.text)),
                    qPrintable(hex(t.background)));
    // Without two recognisable blocks there are no colours to report, so this gets a message of
    // its own. The failure is not fatal: the caller goes on to its next state, and one run lists
    // the failures of a skin together.
    if (!t.found) {
        ADD_FAILURE() << what.toStdString() << ": the text does not stand out at all";
        return;
    }
    EXPECT_GE(t.ratio, minimum) << what.toStdString() << ": " << hex(t.text).toStdString() << " on "
                                << hex(t.background).toStdString();
}
void expectReadable(const QString &what, QWidget *w, double minimum = kText) {
    expectReadable(what, w, w->rect(), minimum);
}

// A state a button can be in, set on a fresh button.
struct ButtonState {
    // The name goes into the failure message, and `apply` puts the button into the state. An entry
    // that gives no minimum gets the 4.5 of normal text; the disabled ones pass 3.0 themselves.
    const char *name;
    std::function<void(QAbstractButton *)> apply;
    double minimum = kText;
};

const QList<ButtonState> &buttonStates() {
    // Built on the first call and shared afterwards. The functions keep nothing of the button they
    // are given, so the same list serves push buttons, tool buttons and default buttons.
    static const QList<ButtonState> states = {
        {"normal", [](QAbstractButton *) {}},
        {"hover", [](QAbstractButton *b) { mouseOver(b); }},
        {"pressed",
         [](QAbstractButton *b) {
             // A button held down by a user is also under the mouse, so both are set. setDown()
             // gives the pressed look without a click, and the button stays down while it is read.
             mouseOver(b);
             b->setDown(true);
         }},
        {"checked",
         [](QAbstractButton *b) {
             // The order matters: setChecked() does nothing on a button that is not checkable yet.
             b->setCheckable(true);
             b->setChecked(true);
         }},
        {"checked, hover",
         [](QAbstractButton *b) {
             b->setCheckable(true);
             b->setChecked(true);
             mouseOver(b);
         }},
        {"focused", [](QAbstractButton *b) { b->setFocus(); }},
        {"focused, hover",
         [](QAbstractButton *b) {
             b->setFocus();
             mouseOver(b);
         }},
        {"disabled", [](QAbstractButton *b) { b->setEnabled(false); }, kDisabledText},
    };
    return states;
}

void checkButtons(SamplePage &page) {
    for (const ButtonState &state : buttonStates()) {
        // Focus goes to the page's sink and the mouse to a corner before a sample is made;
        // otherwise the "normal" state could be read with the hover or focus left by the state
        // before it. A fresh button per state also keeps "checked" or "disabled" from carrying
        // over.
        page.reset();
        auto *push = page.add(new QPushButton(sampleText()), {10, 10, 140, 34});
        state.apply(push);
        expectReadable(QStringLiteral("push button, %1").arg(state.name), push, state.minimum);
        delete push;
        page.reset();
        auto *tool = page.add(new QToolButton, {10, 10, 60, 26});
        tool->setText(sampleText());
        state.apply(tool);
        expectReadable(QStringLiteral("tool button, %1").arg(state.name), tool, state.minimum);
        delete tool;
    }
    // The default button of a dialog has looks of its own.
    for (const ButtonState &state : buttonStates()) {
        page.reset();
        auto *push = page.add(new QPushButton(sampleText()), {10, 10, 140, 34});
        // Follows add(), which puts the button into the dialog: a push button registers as the
        // default with the dialog it is in.
        push->setDefault(true);
        state.apply(push);
        expectReadable(QStringLiteral("default button, %1").arg(state.name), push, state.minimum);
        delete push;
    }
}

void checkChecks(SamplePage &page) {
    // A list of its own, since check boxes and radio buttons are checkable from the start and have
    // an "unchecked" look to test. The disabled look is read with and without the mark.
    const QList<ButtonState> states = {
        {"unchecked", [](QAbstractButton *) {}},
        {"checked", [](QAbstractButton *b) { b->setChecked(true); }},
        {"hover", [](QAbstractButton *b) { mouseOver(b); }},
        {"focused", [](QAbstractButton *b) { b->setFocus(); }},
        {"disabled", [](QAbstractButton *b) { b->setEnabled(false); }, kDisabledText},
        {"disabled, checked",
         [](QAbstractButton *b) {
             b->setChecked(true);
             b->setEnabled(false);
         },
         kDisabledText},
    };
    for (const ButtonState &state : states) {
        page.reset();
        // The two sit on separate rows, so one does not cover the other. A state is applied to a
        // box just before its reading, and the box is deleted before the next one takes its turn
        // with the focus or the mouse.
        QAbstractButton *boxes[] = {page.add(new QCheckBox(sampleText()), {10, 60, 160, 24}),
                                    page.add(new QRadioButton(sampleText()), {10, 90, 160, 24})};
        for (QAbstractButton *b : boxes) {
            state.apply(b);
            expectReadable(
                QStringLiteral("%1, %2").arg(
                    qobject_cast<QCheckBox *>(b) ? "check box" : "radio button", state.name),
                b, state.minimum);
            delete b;
        }
    }
}

void checkLineEdits(SamplePage &page) {
    page.reset();
    const QList<std::pair<const char *, std::function<void(QLineEdit *)>>> states = {
        {"normal", [](QLineEdit *) {}},
        {"hover", [](QLineEdit *e) { mouseOver(e); }},
        {"focused", [](QLineEdit *e) { e->setFocus(); }},
        {"selected text",
         [](QLineEdit *e) {
             // Spaces around the blocks: the selection shows on both sides.
             e->setText(" " + sampleText() + " ");
             // The focus is set so that the selection is read in its active colours; a skin may
             // draw the selection of an unfocused field differently.
             e->setFocus();
             e->selectAll();
         }},
    };
    for (const auto &[name, apply] : states) {
        page.reset();
        auto *edit = page.add(new QLineEdit(sampleText()), {10, 130, 200, 26});
        edit->setCursorPosition(0);
        apply(edit);
        expectReadable(QStringLiteral("line edit, %1").arg(name), edit);
        delete edit;
    }
    // Kept out of the list above because its entries carry no minimum and are held to 4.5, while a
    // disabled field needs 3.0.
    auto *disabled = page.add(new QLineEdit(sampleText()), {10, 130, 200, 26});
    disabled->setEnabled(false);
    expectReadable(QStringLiteral("line edit, disabled"), disabled, kDisabledText);
    delete disabled;

    auto *plain = page.add(new QPlainTextEdit(sampleText()), {10, 170, 200, 60});
    // The viewport is the part of a text edit that holds the text, so the area read leaves out the
    // frame around it.
    expectReadable(QStringLiteral("plain text edit"), plain->viewport());
    plain->setPlainText(" " + sampleText() + " ");
    plain->setFocus();
    plain->selectAll();
    expectReadable(QStringLiteral("plain text edit, selected text"), plain->viewport());
    delete plain;
    auto *browser = page.add(new QTextBrowser, {10, 170, 200, 60});
    browser->setPlainText(sampleText());
    expectReadable(QStringLiteral("text browser"), browser->viewport());
    // The about box's links.
    browser->setHtml(
        QStringLiteral("<a href=\"https://example.invalid/\">%1</a>").arg(sampleText()));
    // Link text takes a colour of its own, apart from the plain text read before. The link is
    // drawn here and not followed.
    expectReadable(QStringLiteral("text browser, link"), browser->viewport());
    delete browser;
}

QStringList sampleLines(int n) {
    QStringList lines;
    for (int i = 0; i < n; ++i)
        lines << sampleText();
    return lines;
}

// Lines of a list: a plain one, the selected one with and without the
// list's focus, one under the mouse, and the selected one under the mouse.
void checkListLines(const QString &kind, QAbstractItemView *view, SamplePage &page) {
    // The rectangle of a row's first column, in the coordinates of the viewport, which is why the
    // viewport and not the view is passed on below. The view needs at least three rows.
    auto line = [&](int row) { return view->visualRect(view->model()->index(row, 0)); };
    // Row 1 becomes current and, with these views, selected. Row 0 stays plain and row 2 is kept
    // for the hover, so the looks can be read from one view without resetting it.
    view->setCurrentIndex(view->model()->index(1, 0));
    view->setFocus();
    expectReadable(kind + " line", view->viewport(), line(0));
    expectReadable(kind + " line, selected", view->viewport(), line(1));
    mouseOver(view->viewport(), line(2).center());
    expectReadable(kind + " line, hover", view->viewport(), line(2));
    mouseOver(view->viewport(), line(1).center());
    expectReadable(kind + " line, selected, hover", view->viewport(), line(1));
    // Comes last because it takes the focus away, which the earlier readings of the selected line
    // need. The mouse leaves too, but row 1 stays selected, so this reads the selection without
    // focus or hover.
    page.reset();
    expectReadable(kind + " line, selected without focus", view->viewport(), line(1));
}

void checkLists(SamplePage &page) {
    page.reset();
    auto *list = page.add(new QListWidget, {10, 10, 220, 120});
    list->addItems(sampleLines(4));
    checkListLines(QStringLiteral("list widget"), list, page);
    delete list;
    // The program's own list view goes through the same checks as a plain list widget, since
    // checkListLines() needs no more than the item view interface.
    auto *channels = page.add(new ChannelListView, {10, 10, 220, 120});
    channels->setLines(sampleLines(4));
    checkListLines(QStringLiteral("channel list"), channels, page);
    delete channels;
}

void checkTable(SamplePage &page) {
    page.reset();
    auto *table = page.add(new QTableWidget(4, 2), {10, 10, 320, 160});
    table->setHorizontalHeaderLabels(sampleLines(2));
    table->verticalHeader()->hide();
    // Selecting a cell selects its whole row, so the first column that checkListLines() reads has
    // the look of a selected row.
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 2; ++c)
            table->setItem(r, c, new QTableWidgetItem(sampleText()));
    QHeaderView *header = table->horizontalHeader();
    // A header has no item rectangles to ask for, so a section's area is put together from its
    // position and width in the header's viewport and the full height of the header.
    auto section = [&](int c) {
        return QRect(header->sectionViewportPosition(c), 0, header->sectionSize(c),
                     header->height());
    };
    expectReadable(QStringLiteral("table header"), header->viewport(), section(0));
    // The mouse goes to section 1 after section 0 has been read, so the first reading is free of
    // hover.
    mouseOver(header->viewport(), section(1).center());
    expectReadable(QStringLiteral("table header, hover"), header->viewport(), section(1));
    checkListLines(QStringLiteral("table"), table, page);
    delete table;
}

void checkTabs(SamplePage &page) {
    page.reset();
    auto *tabs = page.add(new QTabWidget, {10, 10, 400, 120});
    for (int i = 0; i < 3; ++i)
        tabs->addTab(new QWidget, sampleText());
    QTabBar *bar = tabs->tabBar();
    // The first tab added to a tab widget becomes the current one, so tab 0 is the selected tab
    // throughout and tabs 1 and 2 are unselected. Tab 1 is read before the mouse moves onto the
    // bar.
    expectReadable(QStringLiteral("tab, selected"), bar, bar->tabRect(0));
    expectReadable(QStringLiteral("tab, unselected"), bar, bar->tabRect(1));
    mouseOver(bar, bar->tabRect(2).center());
    expectReadable(QStringLiteral("tab, unselected, hover"), bar, bar->tabRect(2));
    mouseOver(bar, bar->tabRect(0).center());
    expectReadable(QStringLiteral("tab, selected, hover"), bar, bar->tabRect(0));
    // The mouse leaves the bar first; otherwise this would read focus and hover together on tab 0,
    // where the mouse was just resting.
    page.mouseAway();
    bar->setFocus();
    expectReadable(QStringLiteral("tab, selected, focused"), bar, bar->tabRect(0));
    delete tabs;
}

void checkComboBoxes(SamplePage &page) {
    const QList<std::pair<const char *, std::function<void(QComboBox *)>>> states = {
        {"normal", [](QComboBox *) {}},
        {"hover", [](QComboBox *c) { mouseOver(c); }},
        {"focused", [](QComboBox *c) { c->setFocus(); }},
    };
    // An editable combo box shows its text in a line edit inside it, a different control for the
    // style to draw, so both kinds go through the same states.
    for (bool editable : {false, true}) {
        const QString kind = editable ? "editable combo box" : "combo box";
        for (const auto &[name, apply] : states) {
            page.reset();
            auto *combo = page.add(new QComboBox, {10, 10, 200, 28});
            combo->setEditable(editable);
            // Adding entries to an empty combo box makes the first one current, so the closed box
            // shows the sample text without a further call.
            combo->addItems(sampleLines(4));
            apply(combo);
            expectReadable(QStringLiteral("%1, %2").arg(kind, name), combo);
            delete combo;
        }
        auto *disabled = page.add(new QComboBox, {10, 10, 200, 28});
        disabled->setEditable(editable);
        disabled->addItems(sampleLines(4));
        disabled->setEnabled(false);
        expectReadable(kind + ", disabled", disabled, kDisabledText);
        delete disabled;
    }
}

// The drop-down list of `combo` (four entries or more): its own window,
// which gets its looks from the application's style sheet as every window of
// the program does. Entry 1 is the current one.
void checkDropDown(const QString &kind, QComboBox *combo) {
    // The first four texts are overwritten and not put back, so the combo box must be one whose
    // entries are no longer needed. Four entries give a plain one (0), the current one (1) and a
    // hovered one (3).
    for (int i = 0; i < 4; ++i)
        combo->setItemText(i, sampleText());
    combo->setCurrentIndex(1);
    combo->showPopup();
    QAbstractItemView *view = combo->view();
    QWidget *popup = view->window();
    // shotOf() grabs the window a widget is in. Were the list not a window of its own, the
    // readings below would be of the dialog instead. The ASSERT leaves this function alone; the
    // caller carries on.
    ASSERT_NE(popup, combo->window());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
    expectReadable(kind + ", the box while open", combo);
    auto entry = [&](int row) { return view->visualRect(view->model()->index(row, 0)); };
    // The hover is sent as an event so that the highlight stays on entry 1. Plain, highlighted and
    // hovered entries can then be read side by side from the same open list.
    hoverEvent(view->viewport(), entry(3).center());
    expectReadable(kind + ", entry", view->viewport(), entry(0));
    expectReadable(kind + ", highlighted entry", view->viewport(), entry(1));
    expectReadable(kind + ", hovered entry", view->viewport(), entry(3));
    // A real mouse move is harmless here: entry 1 has the highlight already, so moving it there
    // changes nothing but the hover.
    mouseOver(view->viewport(), entry(1).center());
    expectReadable(kind + ", highlighted entry, hover", view->viewport(), entry(1));
    combo->hidePopup();
}

void checkComboPopups(SamplePage &page) {
    for (bool editable : {false, true}) {
        page.reset();
        auto *combo = page.add(new QComboBox, {10, 10, 200, 28});
        combo->setEditable(editable);
        combo->addItems(sampleLines(4));
        checkDropDown(editable ? "editable combo box list" : "combo box list", combo);
        page.mouseAway();
        delete combo;
    }
}

void checkMenu() {
    QMenu menu;
    QAction *plain = menu.addAction(sampleText());
    QAction *highlighted = menu.addAction(sampleText());
    QAction *disabled = menu.addAction(sampleText());
    disabled->setEnabled(false);
    QAction *checked = menu.addAction(sampleText());
    checked->setCheckable(true);
    checked->setChecked(true);
    // popup() returns at once, where exec() would block until the menu closes, so the entries can
    // be read while it is open.
    menu.popup(QPoint(40, 40));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    // Highlights an entry without the mouse. With the highlight here, the plain, disabled and
    // checked entries are read in their resting looks; it then moves to the checked entry for the
    // last reading.
    menu.setActiveAction(highlighted);
    expectReadable(QStringLiteral("menu entry"), &menu, menu.actionGeometry(plain));
    expectReadable(QStringLiteral("menu entry, highlighted"), &menu,
                   menu.actionGeometry(highlighted));
    expectReadable(QStringLiteral("menu entry, disabled"), &menu, menu.actionGeometry(disabled),
                   kDisabledText);
    expectReadable(QStringLiteral("menu entry, checked"), &menu, menu.actionGeometry(checked));
    menu.setActiveAction(checked);
    expectReadable(QStringLiteral("menu entry, checked, highlighted"), &menu,
                   menu.actionGeometry(checked));
    menu.hide();
}

void checkToolTip(SamplePage &page) {
    QToolTip::showText(page.dialog.mapToGlobal(QPoint(100, 100)), sampleText(), &page.dialog);
    QWidget *tip = nullptr;
    // The tip is a private Qt widget with no public way to reach it, so it is looked up by class
    // name among the top-level windows, again and again until a visible one turns up. If none
    // does, the ASSERT returns before `tip` is used as null.
    ASSERT_TRUE(testenv::waitUntil([&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->inherits("QTipLabel") && w->isVisible())
                tip = w;
        return tip != nullptr;
    }));
    expectReadable(QStringLiteral("tool tip"), tip);
    QToolTip::hideText();
}

void checkPlainLabels(SamplePage &page) {
    page.reset();
    auto *label = page.add(new QLabel(sampleText()), {10, 10, 120, 22});
    expectReadable(QStringLiteral("label on a dialog"), label);
    delete label;
}

// The search window's status line, in the search window itself: a label
// named like the main window's list title bar.
void checkSearchStatus(TVexo_Main &w) {
    Tsearch_form search(w.fav_inifile, w.state(), w.addresses(), &w);
    search.show();
    search.statusLine->setText(sampleText());
    QCoreApplication::processEvents();
    expectReadable(QStringLiteral("search window's status line"), search.statusLine);
}

// The main window: the labels in its named panels, each on its panel's own
// face, and the list panel's drop-down.
void checkMainWindow(TVexo_Main &w) {
    control<QTabWidget>(w, "PageControl1")->setTabVisible(0, true);
    control<QTabWidget>(w, "PageControl1")->setCurrentWidget(control<QWidget>(w, "TabSheet1"));
    control<QFrame>(w, "Chat_panel")->show();
    control<QFrame>(w, "Wait_Panel")->show();
    control<QFrame>(w, "Wait_Panel")->raise();
    // Panel2 and the chat panel carry no label of their own in the design;
    // the window's translators and future versions may add one.
    auto *barLabel = new QLabel(sampleText(), control<QFrame>(w, "Panel2"));
    barLabel->setGeometry(control<QFrame>(w, "Panel2")->width() - 90, 8, 80, 20);
    barLabel->show();
    auto *chatLabel = new QLabel(sampleText(), control<QFrame>(w, "Chat_panel"));
    chatLabel->setGeometry(10, control<QFrame>(w, "Chat_panel")->height() - 40, 80, 20);
    chatLabel->show();
    chatLabel->raise();
    QCoreApplication::processEvents();
    const QList<std::pair<const char *, QLabel *>> labels = {
        {"Panel1", control<QLabel>(w, "Label3")},
        {"Panel4", control<QLabel>(w, "Label5")},
        {"Panel7", control<QLabel>(w, "Label4")},
        {"Panel8", control<QLabel>(w, "Label2")},
        {"Panel5", control<QLabel>(w, "Label6")},
        {"Wait_Panel", control<QLabel>(w, "JvLabel1")},
        {"Wait_Panel", control<QLabel>(w, "JvLabel3")},
        {"Wait_Panel3", control<QLabel>(w, "JvLabel6")},
        {"Wait_Panel3", control<QLabel>(w, "JvLabel7")},
        {"Panel2", barLabel},
        {"Chat_panel", chatLabel},
    };
    // Where the chat page does not cover the chat panel, its own face shows.
    control<QWebEngineView>(w, "WebBrowser2")->hide();
    for (const auto &[panel, label] : labels) {
        label->setText(sampleText());
        expectReadable(QStringLiteral("label in %1").arg(panel), label);
    }
    control<QWebEngineView>(w, "WebBrowser2")->show();
    control<QFrame>(w, "Wait_Panel")->hide();
    control<QTabWidget>(w, "PageControl1")->setCurrentWidget(control<QWidget>(w, "TabSheet2"));
    delete barLabel;
    delete chatLabel;

    checkDropDown(QStringLiteral("the window's category list"),
                  control<QComboBox>(w, "veetle_categ_combo"));
}

class SkinText : public ::testing::TestWithParam<int> {};

} // namespace

TEST_P(SkinText, EveryTextStandsOutFromWhatItIsDrawnOn) {
    MainWindowFixture f;
    TVexo_Main &w = f.createAndShow();
    control<QTimer>(w, "Timer_play")->stop();
    control<QTimer>(w, "timer_veetle_load")->stop();
    SkinOn skin(GetParam());

    checkMainWindow(w);
    checkSearchStatus(w);

    SamplePage page;
    checkPlainLabels(page);
    checkButtons(page);
    checkChecks(page);
    checkLineEdits(page);
    checkComboBoxes(page);
    checkComboPopups(page);
    checkLists(page);
    checkTable(page);
    checkTabs(page);
    checkMenu();
    checkToolTip(page);
}

// The range leaves out its end, so the positions run from 0 to one less than the number of skins,
// and a skin added to SkinNames() is tested without a change here.
INSTANTIATE_TEST_SUITE_P(Skins, SkinText, ::testing::Range(0, int(SkinEngine::SkinNames().size())),
                         [](const ::testing::TestParamInfo<int> &skin) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so a skin's name cannot be used with its spaces.
                             return skinTestName(skin.param);
                         });

// The reader itself, on drawings whose colours are known.
TEST(SkinPixels, ReadsTheTextColourAndTheWeakestBackgroundBehindIt) {
    // WCAG's own reference points.
    EXPECT_NEAR(skinpix::contrast(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(skinpix::contrast(QColor("#767676"), Qt::white), 4.54, 0.01);
    struct Case {
        const char *what;
        QColor top, bottom; // the face, in two halves
        QColor box;         // a selection-like box behind the text only
        QColor text;
        bool found;
        QColor background;
    };
    // In the two-tone case the face changes at y = 20 and the text stands on a baseline at y = 30,
    // so the blocks cross both halves. Black has 21:1 on the white half and about 4.7:1 on
    // #777777, and the reader must report the second. An empty box colour is invalid and means no
    // box; the last case's empty background is not compared.
    const Case cases[] = {
        {"plain face", "#ffffff", "#ffffff", {}, "#000000", true, "#ffffff"},
        {"two-tone face: the darker half counts",
         "#ffffff",
         "#777777",
         {},
         "#000000",
         true,
         "#777777"},
        {"text in the face's colour on a box: the box counts", "#ffffff", "#ffffff", "#1c6fd1",
         "#ffffff", true, "#1c6fd1"},
        {"text in the face's colour: nothing stands out",
         "#3366cc",
         "#3366cc",
         {},
         "#3366cc",
         false,
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QImage image(120, 40, QImage::Format_RGB32);
        QPainter p(&image);
        p.fillRect(0, 0, 120, 20, c.top);
        p.fillRect(0, 20, 120, 20, c.bottom);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(20);
        p.setFont(font);
        // The outer spaces keep a strip of the box on both sides of the blocks. In the case with
        // white text on a white face, a block touching the face would merge with it into one long
        // run and no longer match the other block's length.
        const QString text = " " + skinpix::sampleText() + " ";
        // boundingRect() is relative to the start of the baseline, so it is moved to the point
        // where drawText() puts the text.
        const QRect textRect = QFontMetrics(font).boundingRect(text).translated(20, 30);
        if (c.box.isValid())
            p.fillRect(textRect, c.box);
        p.setPen(c.text);
        p.drawText(20, 30, text);
        // Painting has to be finished before the image is read.
        p.end();
        const skinpix::TextReading t = skinpix::readBlocks(image, image.rect());
        EXPECT_EQ(t.found, c.found);
        if (!c.found)
            continue;
        // Exact equality is possible because the colours come from inside a solid block and from
        // the middle of the space, clear of the blended pixels at the edges.
        EXPECT_EQ(t.text, c.text);
        EXPECT_EQ(t.background, c.background);
        EXPECT_NEAR(t.ratio, skinpix::contrast(c.text, c.background), 1e-9);
    }
}
