#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

// Gives one test a configuration folder of its own, so the registry stand-in
// and the stand-in Windows folder start empty, and restores the old one.
class IsolatedConfig {
public:
    IsolatedConfig() : previous_(qgetenv("XDG_CONFIG_HOME")) {
        qputenv("XDG_CONFIG_HOME", dir_.path().toLocal8Bit());
    }
    ~IsolatedConfig() { qputenv("XDG_CONFIG_HOME", previous_); }
    IsolatedConfig(const IsolatedConfig &) = delete;
    IsolatedConfig &operator=(const IsolatedConfig &) = delete;

    QString path() const { return dir_.path(); }
    // Points the configuration folder somewhere else for the rest of the test.
    void redirect(const QString &path) const { qputenv("XDG_CONFIG_HOME", path.toLocal8Bit()); }

private:
    QTemporaryDir dir_;
    QByteArray previous_;
};

inline QByteArray fileBytes(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

inline void writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}
