#pragma once

#include <QList>
#include <QObject>
#include <QString>

class ConfigStore;

// One channel watched: which service, the channel as the service names it
// (the Justin.tv name, or the Veetle channel id) and the title it played
// under.
struct RecentChannel {
    enum class Service { Justin, Veetle };

    Service service = Service::Justin;
    QString channel;
    QString title;

    // What plays it again: the channel's own link ("vexo://name",
    // "veet://id"), which the window follows as it follows any link, from
    // the channel's line when the list has it.
    QString link() const;
    // "Justin.tv" or "Veetle", as the lists name the services.
    QString serviceName() const;
    // Whether `other` is the same channel (Justin.tv names without regard
    // to case, as the site reads them).
    bool sameChannel(const RecentChannel &other) const;
};

// The channels watched last, the newest first, at most `Capacity`, each once.
// Kept in the configuration store as "Settings\Recent1" (the newest) to
// "Settings\Recent10", each with "Service", "Channel" and "Title": with the
// rest of the settings, no file of its own, and written to disk with them.
class RecentChannels : public QObject {
    Q_OBJECT
public:
    static constexpr int Capacity = 10;

    explicit RecentChannels(ConfigStore &config, QObject *parent = nullptr);

    const QList<RecentChannel> &entries() const { return entries_; }
    bool isEmpty() const { return entries_.isEmpty(); }
    // The newest, for a start that resumes it; null when there is none.
    const RecentChannel *last() const { return entries_.isEmpty() ? nullptr : &entries_.first(); }

    // Reads the stored list. Entries that cannot be played (no channel, an
    // unknown service, a channel name that is no link's) are left out, and a
    // channel stored twice counts once, where it comes first.
    void restore();
    // A channel started: it goes first, out of any place it had before; the
    // oldest goes when the list is full. An entry that cannot be played is
    // not kept. A title that is empty is the channel's own name; one that is
    // only that name keeps the title the channel had in the list.
    void played(const RecentChannel &channel);
    void clear();

    // Whether `channel` can be written into a link and read back as it is.
    static bool isPlayable(const RecentChannel &channel);

signals:
    void changed();

private:
    void save();

    ConfigStore &config_;
    QList<RecentChannel> entries_;
    int stored_ = 0; // how many numbered entries the store holds
};
