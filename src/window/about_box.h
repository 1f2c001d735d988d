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

    QTabWidget *pages = nullptr;
    QTextBrowser *aboutText = nullptr;
    QPlainTextEdit *history = nullptr;
    QPushButton *okButton = nullptr;

    static QString ReleaseNotes();
};
