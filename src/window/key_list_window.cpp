#include "window/key_list_window.h"

#include "core/product_name.h"
#include "ui/language.h"
#include "window/window_keys.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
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
    list->setWordWrap(true);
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
    // Room for the longest keys and a description beside them, without a
    // scroll bar on an ordinary screen.
    list->setMinimumSize(list->columnWidth(0) + 300, 420);
    layout->addWidget(list);

    okButton = new QPushButton(Translate(QStringLiteral("&OK")), this);
    okButton->setObjectName(QStringLiteral("OKBut"));
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(okButton, 0, Qt::AlignRight);
}
