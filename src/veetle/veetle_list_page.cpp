#include "veetle/veetle_list_page.h"

#include "ui/channel_list_view.h"
#include "ui/control_maker.h"
#include "ui/list_panel.h"
#include "veetle/veetle_tables.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

VeetleListPage::VeetleListPage(ControlMaker &m, ListPanel *panel) : QWidget(panel->tabs()) {
    m.adopt(this, QStringLiteral("TabSheet2"));
    panel->addPage(this, QStringLiteral("Veetle Channels"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(2, 2, 2, 2);
    v->setSpacing(2);
    header_ = m.panel(QStringLiteral("Panel4"), this);
    auto *h4 = new QHBoxLayout(header_);
    h4->setContentsMargins(2, 0, 0, 0);
    title_ = m.make<QLabel>(QStringLiteral("Label5"), header_);
    title_->setText(QStringLiteral("Veetle Channels List"));
    categoryBox_ = m.make<QComboBox>(QStringLiteral("veetle_categ_combo"), this);
    categoryBox_->addItems(VeetleTables::categoryItems());
    categoryBox_->setProperty("Tag", 0); // busy flag of the Veetle load
    waitBox_ = m.listWaitPanel(panel, QStringLiteral("Wait_Panel3"), QStringLiteral("JvLabel6"),
                               &waitTitle_, QStringLiteral("JvLabel7"), &waitText_);
    orderRow_ = m.panel(QStringLiteral("Panel5"), this);
    auto *h5 = new QHBoxLayout(orderRow_);
    h5->setContentsMargins(0, 0, 0, 0);
    orderLabel_ = m.make<QLabel>(QStringLiteral("Label6"), orderRow_);
    orderLabel_->setText(QStringLiteral("Sort by :"));
    // The header's close button comes after the sort label in the language
    // walk's order.
    closeButton_ = m.make<QToolButton>(QStringLiteral("SpeedButton5"), header_);
    closeButton_->setText(QStringLiteral("X"));
    h4->addWidget(title_, 1);
    h4->addWidget(closeButton_);
    hdOnlyBox_ = m.make<QCheckBox>(QStringLiteral("veetle_hd_checkbox"), orderRow_);
    hdOnlyBox_->setText(QStringLiteral("HD"));
    hdOnlyBox_->setToolTip(QStringLiteral("Show HD Channels from Veetle"));
    hdOnlyBox_->setChecked(true);
    hdOnlyBox_->hide();
    orderBox_ = m.make<QComboBox>(QStringLiteral("veetle_sort_combo"), orderRow_);
    orderBox_->addItems(VeetleTables::sortItems());
    h5->addWidget(orderLabel_);
    h5->addWidget(orderBox_, 1);
    h5->addWidget(hdOnlyBox_);
    // Typed words narrow the list after the category, the HD box and the
    // order chose it; the header says how many lines they leave.
    filterBox_ = m.make<QLineEdit>(QStringLiteral("veetle_filter_box"), this);
    filterCount_ = m.make<QLabel>(QStringLiteral("veetle_filter_count"), header_);
    h4->insertWidget(1, filterCount_);
    list_ = m.make<ChannelListView>(QStringLiteral("chlist_veetle"), this);
    // Why the list is not what was asked for, after a failed load; it takes
    // the width the page gives it.
    failureNotice_ = m.make<QLabel>(QStringLiteral("veetle_list_notice"), this);
    failureNotice_->setWordWrap(true);
    failureNotice_->hide();
    v->addWidget(header_);
    v->addWidget(categoryBox_);
    v->addWidget(failureNotice_);
    v->addWidget(filterBox_);
    v->addWidget(list_, 1);
    v->addWidget(orderRow_);
    // Over the tabs, and over the Justin.tv page's box made before it.
    waitBox_->raise();
}
