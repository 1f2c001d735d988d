// Every caption readable and every control named, in each language: the
// main window at its first size and every dialog, walked control by control.
#include "main_window_fixture.h"
#include "player/chat_panel.h"
#include "window/appearance_room.h"
#include "window/layout_room.h"

#include "favorites/add_channel_dialog.h"
#include "favorites/favorites_room.h"
#include "favorites/search_window.h"
#include "ui/eliding_button.h"
#include "window/settings_dialog.h"
#include "window/tray_room.h"

#include "loopback_http_server.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The build passes this path in, so the language files are found whatever the working directory
// is.
const QString kSourceDir = QStringLiteral(VEXO_SOURCE_DIR);

// Why the caption of `w` does not fit, or nothing when it does. A control
// whose room is fixed may elide its caption if the whole caption is its
// tooltip.
QString captionProblem(QWidget *w) {
    const QFontMetrics fm = w->fontMetrics();
    auto tooLong = [&](const QString &text, int room) {
        return QStringLiteral("\"%1\" needs %2 px, has %3")
            .arg(text)
            .arg(fm.horizontalAdvance(text))
            .arg(room);
    };
    // Asked ahead of the plain buttons, whose width rule would report an elided button even when
    // its tooltip gives the whole caption.
    if (auto *e = qobject_cast<ElidingButton *>(w)) {
        if (e->elided() && e->hoverText() != e->text())
            return QStringLiteral("\"%1\" elided without its tooltip").arg(e->text());
        return {};
    }
    if (auto *b = qobject_cast<QAbstractButton *>(w)) {
        if (b->text().isEmpty())
            return {};
        // The size hint counts frame and margins, the message just the text: with a hint of 90, a
        // width of 80 and a text of 70 it says needs 70, has 80.
        if (b->width() < b->sizeHint().width())
            return tooLong(b->text(), b->width());
        return {};
    }
    if (auto *l = qobject_cast<QLabel *>(w)) {
        // A picture has no caption, and a wrapped label breaks its own lines where they get too
        // long, so neither can be measured line by line.
        if (l->text().isEmpty() || !l->pixmap().isNull() || l->wordWrap())
            return {};
        const QRect room = l->contentsRect();
        int lines = 0;
        for (const QString &line : l->text().split(QLatin1Char('\n'))) {
            ++lines;
            if (fm.horizontalAdvance(line) > room.width())
                return tooLong(line, room.width());
        }
        // Two pixels of grace: two lines at a spacing of 15 need 30 and pass in 28, but not in 27.
        if (lines * fm.lineSpacing() > room.height() + 2)
            return QStringLiteral("\"%1\": %2 lines in %3 px")
                .arg(l->text())
                .arg(lines)
                .arg(room.height());
        return {};
    }
    if (auto *c = qobject_cast<QComboBox *>(w)) {
        QStyleOptionComboBox option;
        // initFrom copies what holds for any widget, such as size, state and font, but not whether
        // the box is editable; the style needs that as well to place the edit field.
        option.initFrom(c);
        option.editable = c->isEditable();
        const QRect field = c->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                       QStyle::SC_ComboBoxEditField, c);
        if (!c->isEditable() && fm.horizontalAdvance(c->currentText()) > field.width())
            return tooLong(c->currentText(), field.width());
        // The open list shows every entry whole.
        const int widest = c->view()->sizeHintForColumn(0);
        // The open list is taken to be as wide as the box unless its own minimum is greater: with
        // a minimum of 150 under a box of 100, entries of 140 fit.
        const int listRoom = std::max(c->view()->minimumWidth(), c->width());
        if (widest > listRoom)
            return QStringLiteral("the list's entries need %1 px, have %2")
                .arg(widest)
                .arg(listRoom);
        return {};
    }
    if (auto *t = qobject_cast<QTabBar *>(w)) {
        for (int i = 0; i < t->count(); ++i)
            if (t->isTabVisible(i) && fm.horizontalAdvance(t->tabText(i)) > t->tabRect(i).width())
                return tooLong(t->tabText(i), t->tabRect(i).width());
        return {};
    }
    if (auto *h = qobject_cast<QHeaderView *>(w)) {
        // The section's hint includes the style's margins, so a header can be reported although
        // its bare text would fit.
        for (int i = 0; i < h->count(); ++i)
            if (!h->isSectionHidden(i) && h->sectionSize(i) < h->sectionSizeHint(i))
                return tooLong(h->model()->headerData(i, h->orientation()).toString(),
                               h->sectionSize(i));
        return {};
    }
    if (auto *g = qobject_cast<QTableWidget *>(w)) {
        for (int r = 0; r < g->rowCount(); ++r)
            for (int col = 0; col < g->columnCount(); ++col) {
                const QTableWidgetItem *item = g->item(r, col);
                if (!item || g->isColumnHidden(col) || item->text().isEmpty())
                    continue;
                // Eight pixels of the column do not count as room for text: a column of 126 leaves
                // 118. A longer text passes when its tooltip gives it whole; unset and empty cells
                // have nothing to cut.
                const int room = g->columnWidth(col) - 8;
                if (fm.horizontalAdvance(item->text()) > room && item->toolTip() != item->text())
                    return tooLong(item->text(), room);
            }
        return {};
    }
    return {};
}

// The name a screen reader says of `w`, when it is a control it announces.
std::optional<QString> announcedName(QWidget *w) {
    // No value means that the widget is not a control to be named; an empty string means that it
    // is one and lacks its name. Walk reports just the second.
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
    if (!a)
        return std::nullopt;
    switch (a->role()) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::List:
    case QAccessible::Table:
    case QAccessible::EditableText:
    case QAccessible::Graphic:
    case QAccessible::ProgressBar:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
        // Trimmed so that a name made of blanks counts as no name.
        return a->text(QAccessible::Name).trimmed();
    default:
        // The web views, whatever role they take.
        if (w->inherits("QWebEngineView"))
            return a->text(QAccessible::Name).trimmed();
        return std::nullopt;
    }
}

// Gathers the problems of several windows, so that one run lists them all instead of stopping at
// the first.
struct Walk {
    QStringList cut, unnamed;
    void window(QWidget *top, const QString &where) {
        // findChildren goes down through all levels but leaves out `top` itself, hence the
        // prepend.
        QList<QWidget *> widgets = top->findChildren<QWidget *>();
        widgets.prepend(top);
        for (QWidget *w : widgets) {
            // isVisible is false for a widget on a hidden page too, so a page must be brought
            // forward before it can be walked.
            if (!w->isVisible() || w->width() <= 0)
                continue;
            const QString id =
                where + "/" +
                (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                           : w->objectName());
            if (const QString problem = captionProblem(w); !problem.isEmpty())
                cut << id + ": " + problem;
            if (const auto name = announcedName(w); name && name->isEmpty())
                unnamed << id;
        }
    }
};

// A main window in `language` at its first size, with the dialogs each
// opened by the user's way in.
struct LanguageFixture {
    loopback::Server api;
    MainWindowFixture f;
    explicit LanguageFixture(const QString &language, const QByteArray &settings = {}) {
        QDir(f.home.path()).mkpath("Languages");
        for (const char *name : {"English", "German", "Romanian"})
            QFile::copy(kSourceDir + "/data/Languages/" + name + ".lng",
                        f.home.file(QStringLiteral("Languages/%1.lng").arg(QLatin1String(name))));
        f.addresses.set("JustinApiBase", api.url(""));
        f.writeConfig("    <Language>" + language.toUtf8() + "</Language>\r\n" + settings);
        TVexo_Main &w = f.createAndShow();
        control<QTimer>(w, "Timer_play")->stop();
        control<QTimer>(w, "timer_veetle_load")->stop();
    }
    TVexo_Main &w() { return *f.window; }
};

// Two results, both embeddable so that both reach the grid. The first title overflows its column
// and puts the tooltip rule for table cells to the test.
const QByteArray kSearchReply =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<streams>"
    "<stream><embed_enabled>true</embed_enabled><language>pt</language><channel>"
    "<embed_enabled>true</embed_enabled><language>pt</language><login>somebroadcaster</login>"
    "<status>A title long enough to need more room than its column has, which it shows "
    "elided</status><category_title>Entertainment</category_title></channel></stream>"
    "<stream><embed_enabled>true</embed_enabled><language>ro</language><channel>"
    "<embed_enabled>true</embed_enabled><language>ro</language><login>other</login>"
    "<status>Short</status><category_title>Science Tech</category_title></channel></stream>"
    "</streams>";

} // namespace

TEST(Readable, EveryCaptionFitsAndEveryControlHasANameInEachLanguage) {
    for (const QString language : {"English", "German", "Romanian"}) {
        SCOPED_TRACE(language.toStdString());
        LanguageFixture l(language);
        TVexo_Main &w = l.w();
        Walk walk;
        // What a user finds at the first start, the Justin.tv page and the
        // chat shown too.
        walk.window(&w, "main");
        control<QTabWidget>(w, "PageControl1")->setTabVisible(0, true);
        control<QTabWidget>(w, "PageControl1")->setCurrentIndex(0);
        w.chat().toggle();
        walk.window(&w, "main, Justin.tv page and chat");

        w.appearance().setDialogObserver([&](QDialog *d) {
            QTimer::singleShot(0, d, [&, d] {
                walk.window(d, "settings");
                d->close();
            });
        });
        control<QAction>(w, "MenuItem19")->trigger();
        w.appearance().setDialogObserver(nullptr);

        JustinChannel c;
        c.setName("channel");
        c.setTitle("Channel");
        w.state().JustinChannels = {c};
        control<QListWidget>(w, "chlist")->addItem(c.Title());
        control<QListWidget>(w, "chlist")->setCurrentRow(0);
        l.api.reply(loopback::simple(200, "OK", kSearchReply));
        w.favorites().setDialogObserver([&](QDialog *d) {
            QTimer::singleShot(0, d, [&, d] {
                if (auto *s = qobject_cast<Tsearch_form *>(d)) {
                    s->searchText->setText("x");
                    s->search();
                    walk.window(d, "search");
                } else {
                    walk.window(d, qobject_cast<TVexo_AddChannel *>(d)->EditMode ? "edit channel"
                                                                                 : "add channel");
                }
                d->close();
            });
        });
        w.favorites().addChannel();
        w.favorites().editSelectedChannel();
        w.favorites().search();
        w.tray().setDialogObserver([&](QDialog *d) {
            QTimer::singleShot(0, d, [&, d] {
                walk.window(d, "about");
                d->close();
            });
        });
        control<QAction>(w, "MenuItem20")->trigger();

        EXPECT_EQ(walk.cut, QStringList()) << "captions that do not fit";
        EXPECT_EQ(walk.unnamed, QStringList()) << "controls a screen reader cannot name";
    }
}

TEST(Readable, TheFirstSizeLeavesTheBarsCaptionsWholeWithTheChatShown) {
    // The chat and list buttons change their captions after the player has
    // picked its first size; it must have room for either caption.
    for (const QString language : {"English", "German", "Romanian"}) {
        SCOPED_TRACE(language.toStdString());
        LanguageFixture l(language, "    <ShowChat>TRUE</ShowChat>\r\n");
        TVexo_Main &w = l.w();
        control<QFrame>(w, "Panel2")->layout()->activate();
        for (auto *b : control<QFrame>(w, "Panel2")->findChildren<ElidingButton *>())
            EXPECT_TRUE(b->isHidden() || !b->elided()) << b->text().toStdString();
    }
}

TEST(Readable, AtTheSmallestSizeTheBarsButtonsStillReadApart) {
    // The smallest window size, and the list away: the bar's captions give
    // way, but no two buttons may then read the same. With the chat hidden,
    // "Show List" and "Show Chat" begin alike.
    for (const QString language : {"English", "German", "Romanian"}) {
        for (const char *chat : {"TRUE", "FALSE"}) {
            SCOPED_TRACE(language.toStdString() + ", chat shown " + chat);
            LanguageFixture l(language, QByteArray("    <ShowChat>") + chat + "</ShowChat>\r\n");
            TVexo_Main &w = l.w();
            w.layoutRoom().toggleList();
            control<QAction>(w, "N320x2401")->trigger();
            QCoreApplication::processEvents();
            control<QFrame>(w, "Panel2")->layout()->activate();
            QStringList shown;
            for (auto *b : control<QFrame>(w, "Panel2")->findChildren<ElidingButton *>()) {
                if (b->isHidden())
                    continue;
                const QString caption = b->shownCaption();
                EXPECT_FALSE(shown.contains(caption))
                    << caption.toStdString() << " twice, " << b->text().toStdString();
                shown << caption;
                // What shows is the caption's beginning or end, or all of it.
                const QChar dots(0x2026);
                EXPECT_TRUE(caption == b->text() ||
                            (caption.endsWith(dots) && b->text().startsWith(caption.chopped(1))) ||
                            (caption.startsWith(dots) && b->text().endsWith(caption.mid(1))))
                    << caption.toStdString();
            }
            EXPECT_GE(shown.size(), 6);
        }
    }
}
