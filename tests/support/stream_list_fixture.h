#pragma once

#include <QByteArray>
#include <QString>

// Builds stream-list pages in the layout the Justin.tv interface answers
// with: per stream one "status", one "login", one "category_title" and two
// "embed_enabled" and two "language" elements, the second pair inside a
// nested channel element.
struct StreamSpec {
    QString login;
    QString status;
    QString embed = QStringLiteral("true");
};

inline QByteArray escapeXml(const QString &s) {
    QString out = s;
    out.replace('&', "&amp;").replace('<', "&lt;").replace('>', "&gt;");
    return out.toUtf8();
}

inline QByteArray streamXml(const StreamSpec &s) {
    return "  <stream>\n"
           "    <status>" +
           escapeXml(s.status) +
           "</status>\n"
           "    <login>" +
           escapeXml(s.login) +
           "</login>\n"
           "    <category_title>Entertainment</category_title>\n"
           "    <embed_enabled>" +
           escapeXml(s.embed) +
           "</embed_enabled>\n"
           "    <language>en</language>\n"
           "    <channel>\n"
           "      <embed_enabled>" +
           escapeXml(s.embed) +
           "</embed_enabled>\n"
           "      <language>en</language>\n"
           "    </channel>\n"
           "  </stream>\n";
}

inline QByteArray pageXml(const QList<StreamSpec> &streams) {
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<streams>\n";
    for (const StreamSpec &s : streams)
        out += streamXml(s);
    return out + "</streams>\n";
}

// `count` streams named prefix0, prefix1, ...; every `step`-th is not
// embeddable when step > 0.
inline QList<StreamSpec> streams(int count, const QString &prefix, int notEmbeddableEvery = 0) {
    QList<StreamSpec> out;
    for (int i = 0; i < count; ++i) {
        StreamSpec s{prefix + QString::number(i),
                     QStringLiteral("Title of ") + prefix + QString::number(i)};
        if (notEmbeddableEvery > 0 && i % notEmbeddableEvery == 0)
            s.embed = QStringLiteral("false");
        out << s;
    }
    return out;
}
