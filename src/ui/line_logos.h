#pragma once

#include <QHash>
#include <QIcon>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QStringList>

#include <memory>

class QNetworkReply;
class QTimer;
class VexoHttpClient;

// The channels' small pictures beside their lines, fetched when a line
// first shows and kept for the run. A fetch never waits: a line without its
// picture yet shows a blank of the same size, and the lists repaint once
// pictures arrived. Only a few fetches run at once, the newest wish first,
// so scrolling fast through a long list asks for what is in sight.
class LineLogos : public QObject {
    Q_OBJECT
public:
    static constexpr int kSide = 16;

    explicit LineLogos(QObject *parent = nullptr);
    ~LineLogos() override;

    // The picture for `address` (http or https), or a blank one while it is
    // fetched, when it failed, or for no address.
    QIcon icon(const QString &address);
    bool has(const QString &address) const { return icons_.contains(address); }

signals:
    // Pictures arrived since the last time (told at most every 100 ms).
    void arrived();

private:
    void startFetches();
    void finished(QNetworkReply *reply, const QString &address);

    std::unique_ptr<VexoHttpClient> http_;
    QIcon blank_;
    QHash<QString, QIcon> icons_; // fetched or given up
    QStringList wanted_;          // newest last
    QSet<QString> running_;
    QTimer *tell_ = nullptr;
};
