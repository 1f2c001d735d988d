#pragma once

#include <QDialog>

class QPushButton;
class QTreeWidget;

// The list of keys (F1, "Keyboard shortcuts"): every key and mouse gesture
// of the main window under its heading, from the key table the window acts
// by, in the language shown when it opens.
class KeyListWindow : public QDialog {
    Q_OBJECT
public:
    explicit KeyListWindow(QWidget *parent = nullptr);

    // One top-level item per heading, one child per row: the keys, then what
    // they do.
    QTreeWidget *list = nullptr;
    QPushButton *okButton = nullptr;
};
