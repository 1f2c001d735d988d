#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

// One Veetle channel of the listing. Texts have fixed capacities in
// characters (cut on assignment, never inside a character); numbers are
// 32-bit.
struct VeetleChannel {
    static constexpr int HostCapacity = 15;
    static constexpr int ChannelIdCapacity = 20;
    static constexpr int CategoryIdCapacity = 10;
    static constexpr int TitleCapacity = 100;
    static constexpr int DescriptionCapacity = 100;
    static constexpr int LogoCapacity = 250;

    bool isPublic = false;
    QString Host;
    QString channelId;
    QString categoryId;
    QString title;
    QString description;
    qint32 signalQuality = 0;
    qint32 creationTime = 0;
    qint32 numberOfViews = 0;
    qint32 startTime = 0;
    QString homeChannelHost;
    QString chost;
    qint32 bitrate = 0;
    qint32 popularityIndex = 0;
    qint32 broadcastStartedTime = 0;
    bool flashEnabled = false;
    QString logo;
};

// Its texts do not point back at it: a list moves records as bytes.
Q_DECLARE_TYPEINFO(VeetleChannel, Q_RELOCATABLE_TYPE);

// The records behind the lines of `chlist_veetle`: line i shows record i.
using VeetleChannels = QList<VeetleChannel>;

// The last downloaded listing and when its download started (Unix seconds of
// the local clock).
struct VeetleListingCache {
    QByteArray document;
    qint64 time = 0;
    bool held = false;
};
