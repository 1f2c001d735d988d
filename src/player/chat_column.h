#pragma once

#include <QFrame>

class ControlMaker;
class QLabel;
class QToolButton;
class QWebEngineView;

// The chat column at the window's edge: its header (caption, close button)
// over the chat view. It builds its controls, hidden; the chat panel drives
// them and the layout room shows and sizes the column.
class ChatColumn : public QFrame {
    Q_OBJECT
public:
    // `width`: the column's fixed width until the user drags its splitter.
    ChatColumn(ControlMaker &m, QWidget *parent, int width);

    QLabel *caption() const { return caption_; }
    QWebEngineView *view() const { return view_; }
    QToolButton *closeButton() const { return closeButton_; }
    QFrame *header() const { return header_; }
    // Hidden in the design.
    QToolButton *reloadButton() const { return reloadButton_; }

private:
    QFrame *header_ = nullptr;
    QLabel *caption_ = nullptr;
    QToolButton *closeButton_ = nullptr;
    QToolButton *reloadButton_ = nullptr;
    QWebEngineView *view_ = nullptr;
};
