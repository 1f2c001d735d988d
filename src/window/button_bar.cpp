#include "window/button_bar.h"

#include "ui/control_maker.h"
#include "ui/eliding_button.h"

#include <QHBoxLayout>

ButtonBar::ButtonBar(ControlMaker &m, QWidget *parent) : QFrame(parent) {
    m.adopt(this, QStringLiteral("Panel2"));
    setFixedHeight(37);
    // A narrow window (a size entry, a small screen) elides the captions
    // rather than cutting them off; the whole caption is then the tooltip.
    auto make_button = [this, &m](const char *name, const char *caption, bool visible) {
        ElidingButton *b = m.make<ElidingButton>(QLatin1String(name), this);
        b->setText(QLatin1String(caption));
        b->setVisible(visible);
        return b;
    };
    ElidingButton *hidelist = make_button("hidelist", "Hide List", true);
    settings_ = make_button("settings_button", "Settings", true);
    play_ = make_button("Play", "Play", true);
    stop_ = make_button("Stop", "Stop", true);
    QPushButton *button1 = make_button("Button1", "Button1", false);
    QPushButton *button2 = make_button("Button2", "Button2", false);
    QPushButton *button3 = make_button("Button3", "Button3", false);
    ElidingButton *chatToggle = make_button("Button4", "Show Chat", true);
    topChannels_ = make_button("TopChannels", "Top Channels", true);
    homePage_ = make_button("Button5", "Button5", false);
    troubleshooting_ = make_button("Button6", "Troubleshooting", true);
    hidelist->setCaptionKeys({"Hide List", "Show List"});
    chatToggle->setCaptionKeys({"Show Chat", "Hide Chat"});
    hidelist_ = hidelist;
    chatToggle_ = chatToggle;
    auto *lay = new QHBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    lay->setSpacing(4);
    // Left to right as the user sees them; the hidden ones sit at the end.
    for (QPushButton *b : {play_, stop_, settings_, hidelist_, chatToggle_, topChannels_,
                           troubleshooting_, button1, button2, button3, homePage_})
        lay->addWidget(b);
    lay->addStretch();
    ElidingButton::compactRow(this);
}
