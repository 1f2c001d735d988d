#pragma once

#include <QFrame>

class ControlMaker;
class QPushButton;

// The row of buttons under the player: play and stop, the settings, the
// list and chat toggles, Top Channels and Troubleshooting, left to right as
// the user sees them. Its captions shorten in a narrow window.
class ButtonBar : public QFrame {
public:
    ButtonBar(ControlMaker &m, QWidget *parent);

    QPushButton *listToggle() const { return hidelist_; }
    QPushButton *settings() const { return settings_; }
    QPushButton *play() const { return play_; }
    QPushButton *stop() const { return stop_; }
    QPushButton *chatToggle() const { return chatToggle_; }
    QPushButton *topChannels() const { return topChannels_; }
    QPushButton *troubleshooting() const { return troubleshooting_; }
    QPushButton *homePage() const { return homePage_; }

private:
    QPushButton *hidelist_ = nullptr;
    QPushButton *settings_ = nullptr;
    QPushButton *play_ = nullptr;
    QPushButton *stop_ = nullptr;
    QPushButton *chatToggle_ = nullptr;
    QPushButton *topChannels_ = nullptr;
    QPushButton *troubleshooting_ = nullptr;
    QPushButton *homePage_ = nullptr;
};
