#pragma once

#include <QDialog>

class AddressTable;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTextBrowser;

// The about box: the program, its links and licences, and its history.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(const AddressTable &addresses, QWidget *parent = nullptr);

    QTabWidget *PageControl1 = nullptr;
    QTextBrowser *About1 = nullptr;
    QPlainTextEdit *Memo2 = nullptr;
    QPushButton *SpeedButton2 = nullptr;

    static QString ReleaseNotes();
};
