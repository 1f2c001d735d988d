#pragma once

#include <QString>

class AddressTable;

// What the player view's navigation filter decides for one address: let it
// through or not, and which command to run. Pure: the window runs the
// command, shows the cover and writes the log line.
struct NavDecision {
    enum class Command {
        None,
        PlayJustin,     // "vexo://": argument is the channel name
        PlayVeetle,     // "veet://": argument is the channelId
        OpenJustinPage, // "page://": page
        OpenVeetlePage, // "pagev://": page
        AdClick,        // open the address in the ad view
    };
    enum class AdReload { None, Veetle, General };

    int rule = 0; // 1..14, the first that matched
    bool cancel = false;
    Command command = Command::None;
    QString argument;
    int page = 0;
    bool showCover = false;
    bool hideWaitBoxOnly = false; // Stop's blank page
    AdReload adReload = AdReload::None;
    QString logLine; // empty: the rule is silent
};

// The argument of an application-scheme link: the address without its first
// six characters and without any "/", percent-decoded (the service writes
// channel names percent-encoded so that any name survives in a link).
QString SchemeArgument(const QString &url);
// A page number, or 1 when the argument is not a decimal integer.
int SchemePage(const QString &argument);

// The rules, tried in order, the first that matches deciding. A rule that
// names a host matches the address's host (and port), a rule that names an
// address matches its start, and a link is one of ours only when it starts
// with our scheme: text in a path or query never lets anything through. A
// "vexo://" or "veet://" link whose channel is empty or holds a control
// character runs nothing.
NavDecision DecideNavigation(const QString &url, const AddressTable &addresses);

// The Veetle site's channel view page, which the clean-up works on.
bool IsVeetleViewPage(const QString &url, const AddressTable &addresses);
// A Top Channels preview page of the product's service.
bool IsTopChannelsPage(const QString &url, const AddressTable &addresses);
