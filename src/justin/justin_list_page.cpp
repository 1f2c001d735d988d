#include "justin/justin_list_page.h"

#include "justin/justin_query.h"
#include "ui/control_maker.h"
#include "ui/list_panel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

JustinListPage::JustinListPage(ControlMaker &m, ListPanel *panel) : QWidget(panel->tabs()) {
    m.adopt(this, QStringLiteral("TabSheet1"));
    panel->addPage(this, QStringLiteral("Justin.tv Channels"));
    auto *j = new QVBoxLayout(this);
    j->setContentsMargins(2, 2, 2, 2);
    j->setSpacing(2);
    header_ = m.panel(QStringLiteral("Panel1"), this);
    header_->setToolTip(
        QStringLiteral("Click to switch between All Channels or Favorite Channels"));
    auto *h1 = new QHBoxLayout(header_);
    h1->setContentsMargins(2, 0, 0, 0);
    title_ = m.make<QLabel>(QStringLiteral("Label3"), header_);
    title_->setText(QStringLiteral("Vexo Channels List"));
    closeButton_ = m.make<QToolButton>(QStringLiteral("SpeedButton1"), header_);
    closeButton_->setText(QStringLiteral("X"));
    viewMenuButton_ = m.make<QToolButton>(QStringLiteral("SpeedButton2"), header_);
    viewMenuButton_->setText(QStringLiteral("V"));
    viewMenuButton_->setToolTip(QStringLiteral("Channels/Favorites"));
    h1->addWidget(title_, 1);
    h1->addWidget(viewMenuButton_);
    h1->addWidget(closeButton_);
    categoryBox_ = m.make<QComboBox>(QStringLiteral("ComboBox1"), this);
    categoryBox_->addItems(JustinQuery::categoryItems());
    categoryBox_->setMaxVisibleItems(20);
    // The filter serves the whole list and the favorites alike; how many
    // lines it shows is said in the header, beside the list's title.
    filterBox_ = m.make<QLineEdit>(QStringLiteral("justin_filter_box"), this);
    filterCount_ = m.make<QLabel>(QStringLiteral("justin_filter_count"), header_);
    h1->insertWidget(1, filterCount_);
    list_ = m.make<QListWidget>(QStringLiteral("chlist"), this);
    languageRow_ = m.panel(QStringLiteral("Panel8"), this);
    auto *h8 = new QHBoxLayout(languageRow_);
    h8->setContentsMargins(0, 0, 0, 0);
    languageLabel_ = m.make<QLabel>(QStringLiteral("Label2"), languageRow_);
    languageLabel_->setText(QStringLiteral("Language :"));
    languageBox_ = m.make<QComboBox>(QStringLiteral("ComboBox2"), languageRow_);
    languageBox_->addItems(JustinQuery::languageItems());
    languageBox_->setMaxVisibleItems(12);
    h8->addWidget(languageLabel_);
    h8->addWidget(languageBox_, 1);
    j->addWidget(header_);
    j->addWidget(categoryBox_);
    j->addWidget(filterBox_);
    j->addWidget(list_, 1);
    j->addWidget(languageRow_);

    waitBox_ = m.listWaitPanel(panel, QStringLiteral("Wait_Panel"), QStringLiteral("JvLabel1"),
                               &waitTitle_, QStringLiteral("JvLabel3"), &waitText_);
    waitBox_->hide();
}
