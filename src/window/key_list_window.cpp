#include "window/key_list_window.h"

#include "core/product_name.h"
#include "ui/language.h"
#include "window/window_keys.h"

#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

KeyListWindow::KeyListWindow(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("key_list_form"));
    setWindowTitle(QLatin1String(kProductName) + QStringLiteral(" - ") +
                   Translate(QStringLiteral("Keyboard shortcuts")));
    auto *layout = new QVBoxLayout(this);
    list = new QTreeWidget(this);
    list->setObjectName(QStringLiteral("key_list"));
    list->setColumnCount(2);
    list->setHeaderLabels({Translate(QStringLiteral("Keys")), Translate(QStringLiteral("Action"))});
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setFocusPolicy(Qt::NoFocus);
    list->setUniformRowHeights(true);
    for (const KeyListGroup &group : KeyList()) {
        auto *heading = new QTreeWidgetItem(list, {group.heading});
        QFont bold = heading->font(0);
        bold.setBold(true);
        heading->setFont(0, bold);
        heading->setFirstColumnSpanned(true);
        heading->setFlags(Qt::ItemIsEnabled);
        for (const KeyListRow &row : group.rows) {
            auto *item = new QTreeWidgetItem(heading, {row.keys, row.description});
            item->setFlags(Qt::ItemIsEnabled);
        }
    }
    list->expandAll();
    list->header()->setStretchLastSection(true);
    list->resizeColumnToContents(0);
    list->resizeColumnToContents(1);
    // Every row in sight at once, each text whole, in the language shown
    // (the window is made anew each time it opens).
    int rows = 0;
    for (QTreeWidgetItemIterator it(list); *it; ++it)
        ++rows;
    const int slack =
        2 * list->frameWidth() + list->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    list->setMinimumSize(list->columnWidth(0) + list->columnWidth(1) + slack + 16,
                         list->header()->sizeHint().height() + rows * list->sizeHintForRow(0) +
                             slack);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(list);

    okButton = new QPushButton(Translate(QStringLiteral("&OK")), this);
    okButton->setObjectName(QStringLiteral("OKBut"));
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(okButton, 0, Qt::AlignRight);
}
