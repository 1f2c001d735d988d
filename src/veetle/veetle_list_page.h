#pragma once

#include <QWidget>

class ChannelListView;
class ControlMaker;
class ListPanel;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QToolButton;

// The Veetle page of the list panel ("TabSheet2"), the page in front at start.
// Its waiting box is a child of the list panel, made after the category
// box and raised over the tabs once the page is built.
class VeetleListPage : public QWidget {
    Q_OBJECT

public:
    VeetleListPage(ControlMaker &m, ListPanel *panel);

    QFrame *header() const { return header_; }
    QLabel *title() const { return title_; }
    QComboBox *categoryBox() const { return categoryBox_; }
    QFrame *waitBox() const { return waitBox_; }
    QLabel *waitTitle() const { return waitTitle_; }
    QLabel *waitText() const { return waitText_; }
    QFrame *orderRow() const { return orderRow_; }
    QLabel *orderLabel() const { return orderLabel_; }
    QToolButton *closeButton() const { return closeButton_; }
    QCheckBox *hdOnlyBox() const { return hdOnlyBox_; }
    QComboBox *orderBox() const { return orderBox_; }
    ChannelListView *list() const { return list_; }
    QLineEdit *filterBox() const { return filterBox_; }
    QLabel *filterCount() const { return filterCount_; }
    QLabel *failureNotice() const { return failureNotice_; }

private:
    QFrame *header_ = nullptr;
    QLabel *title_ = nullptr;
    QComboBox *categoryBox_ = nullptr;
    QFrame *waitBox_ = nullptr;
    QLabel *waitTitle_ = nullptr;
    QLabel *waitText_ = nullptr;
    QFrame *orderRow_ = nullptr;
    QLabel *orderLabel_ = nullptr;
    QToolButton *closeButton_ = nullptr;
    QCheckBox *hdOnlyBox_ = nullptr;
    QComboBox *orderBox_ = nullptr;
    QLineEdit *filterBox_ = nullptr;
    QLabel *filterCount_ = nullptr;
    ChannelListView *list_ = nullptr;
    QLabel *failureNotice_ = nullptr;
};
