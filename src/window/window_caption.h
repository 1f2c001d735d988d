#pragma once

#include <QObject>
#include <QString>

class QWidget;

// The main window's caption, and the one writer of its title: what plays or
// shows in the player view, in the language shown. The rooms say what they
// start or give up through their signals; the window wires those here.
class WindowCaption : public QObject {
    Q_OBJECT
public:
    // Writes the plain product name at once.
    explicit WindowCaption(QWidget *window, QObject *parent = nullptr);

    // Stop, or the page in the view given up (it failed, took too long, or
    // its renderer died): nothing is named.
    void showNothing();
    // `line` as the list shows it (or a search result's title), `broadcaster`
    // the channel's name.
    void showJustinChannel(const QString &line, const QString &broadcaster);
    void showVeetleChannel(const QString &line);
    void showTopChannels(bool veetle);
    void showTroubleshooting();
    // The language changed: the same state in the new words.
    void retranslate();

    QString text() const;

private:
    enum class Shows {
        Nothing,
        JustinChannel,
        VeetleChannel,
        JustinTop,
        VeetleTop,
        Troubleshooting
    };
    void show(Shows shows, const QString &line = {}, const QString &broadcaster = {});

    QWidget *window_;
    Shows shows_ = Shows::Nothing;
    // Outside texts as they came (the desktop treatment is applied on each
    // writing).
    QString line_;
    QString broadcaster_;
};
