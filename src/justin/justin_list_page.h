#pragma once

#include <QWidget>

class ControlMaker;
class ListPanel;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QToolButton;

// The Justin.tv page of the list panel ("TabSheet1"), its tab in sight
// beside the Veetle one: the whole list or the favorites, with the filter
// box above the list. Its waiting box is a child of the list panel, made after the
// language row.
class JustinListPage : public QWidget {
    Q_OBJECT

public:
    JustinListPage(ControlMaker &m, ListPanel *panel);

    QFrame *header() const { return header_; }
    QLabel *title() const { return title_; }
    QToolButton *closeButton() const { return closeButton_; }
    QToolButton *viewMenuButton() const { return viewMenuButton_; }
    QComboBox *categoryBox() const { return categoryBox_; }
    QListWidget *list() const { return list_; }
    QLineEdit *filterBox() const { return filterBox_; }
    QLabel *filterCount() const { return filterCount_; }
    QFrame *languageRow() const { return languageRow_; }
    QLabel *languageLabel() const { return languageLabel_; }
    QComboBox *languageBox() const { return languageBox_; }
    QFrame *waitBox() const { return waitBox_; }
    QLabel *waitTitle() const { return waitTitle_; }
    QLabel *waitText() const { return waitText_; }

private:
    QFrame *header_ = nullptr;
    QLabel *title_ = nullptr;
    QToolButton *closeButton_ = nullptr;
    QToolButton *viewMenuButton_ = nullptr;
    QComboBox *categoryBox_ = nullptr;
    QLineEdit *filterBox_ = nullptr;
    QLabel *filterCount_ = nullptr;
    QListWidget *list_ = nullptr;
    QFrame *languageRow_ = nullptr;
    QLabel *languageLabel_ = nullptr;
    QComboBox *languageBox_ = nullptr;
    QFrame *waitBox_ = nullptr;
    QLabel *waitTitle_ = nullptr;
    QLabel *waitText_ = nullptr;
};
