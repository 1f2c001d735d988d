#include "ui/accessible_names.h"

#include "ui/language.h"

#include <QWidget>

namespace {

struct Naming {
    const char *objectName;
    const char *name;
    const char *description;
};

// By object name, in English; Translate gives the interface language.
const Naming kNamings[] = {
    {"display_panel", "Player area", "The channel playing, and its menu on a right click"},
    {"WebBrowser1", "Player", "The channel playing"},
    {"WebBrowser2", "Channel chat", "The chat of the channel playing"},
    {"AdBrowser", "Advertisement", ""},
    {"JvImage5", "Like us on Facebook", "Opens the product's page in your web browser"},
    {"JvAnimator1", "Loading", ""},
    {"FlatSpeedButton2", "Share with Facebook", "Opens the share page in your web browser"},
    {"FlatSpeedButton1", "Share with Twitter", "Opens the share page in your web browser"},
    {"FlatSpeedButton3", "Share with Digg", "Opens the share page in your web browser"},
    {"FlatSpeedButton4", "Share with Stumble Upon", "Opens the share page in your web browser"},
    {"SpeedButton1", "Hide List", ""},
    {"SpeedButton2", "Channels/Favorites", "Switches between all channels and your favorites"},
    {"SpeedButton3", "Hide Chat", ""},
    {"SpeedButton5", "Hide List", ""},
    {"chlist", "Justin.tv channels", "Enter or a double-click plays a channel"},
    {"chlist_veetle", "Veetle channels", "Enter or a double-click plays a channel"},
    {"justin_filter_box", "Filter the list",
     "Words typed narrow the list; Enter plays the first line shown, Down moves into the list"},
    {"veetle_filter_box", "Filter the list",
     "Words typed narrow the list; Enter plays the first line shown, Down moves into the list"},
    {"ComboBox1", "Category", ""},
    {"veetle_categ_combo", "Category", ""},
    {"searchgrid", "Search results", "Enter or a double-click plays a channel"},
};

} // namespace

void NameControlsForScreenReaders(QWidget *window) {
    if (!window)
        return;
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets.prepend(window);
    for (QWidget *w : widgets) {
        for (const Naming &n : kNamings) {
            if (w->objectName() != QLatin1String(n.objectName))
                continue;
            w->setAccessibleName(Translate(QLatin1String(n.name)));
            // A hint that says the same thing follows the language too.
            if (!w->toolTip().isEmpty())
                w->setToolTip(w->accessibleName());
            if (*n.description)
                w->setAccessibleDescription(Translate(QLatin1String(n.description)));
            break;
        }
    }
}
