// The settings file on any bytes: load, write every key back, flush, load
// again; no value may change, and a store written once reads back as it is.
#include "fuzz_support.h"

#include "core/config_store.h"

#include <QFile>
#include <QXmlStreamReader>

#include <vector>

namespace {

// The keys the file holds, as the store spells them ("Configuration\a\b");
// duplicates stay (the store reads the first).
QStringList keysOf(const QByteArray &bytes) {
    QStringList keys;
    QStringList path;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd() && keys.size() < 200) {
        xml.readNext();
        if (xml.isStartElement()) {
            path << xml.name().toString();
            if (path.size() > 1)
                keys << QStringLiteral("Configuration\\") + path.mid(1).join(QLatin1Char('\\'));
        } else if (xml.isEndElement() && !path.isEmpty()) {
            path.removeLast();
        }
    }
    // Only names the store keeps as they are can be asked for by name.
    QStringList usable;
    for (const QString &k : keys) {
        bool ok = true;
        for (const QString &segment : k.split(QLatin1Char('\\')))
            ok = ok && !segment.isEmpty() && ConfigStore::elementName(segment) == segment;
        if (ok)
            usable << k;
    }
    return usable;
}

void writeFile(const QString &path, const QByteArray &bytes) {
    QFile::remove(path);
    QFile::remove(path + QStringLiteral(".bad"));
    QFile f(path);
    FUZZ_CHECK(f.open(QIODevice::WriteOnly));
    FUZZ_CHECK_EQ(f.write(bytes), qint64(bytes.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    static const QString path = fuzzsupport::tempDir() + QStringLiteral("/VexoPlayer.xml");
    writeFile(path, bytes);

    const QStringList keys = keysOf(bytes);
    std::vector<QString> values;
    QByteArray serialized;
    {
        ConfigStore store(path);
        for (const QString &k : keys) {
            values.push_back(store.ReadString(k, QStringLiteral("\x01")));
            if (store.wasMalformed())
                FUZZ_CHECK_EQ(values.back(), QStringLiteral("\x01"));
        }
        for (std::size_t i = 0; i < values.size(); ++i)
            if (values[i] != QStringLiteral("\x01"))
                store.WriteString(keys[i], values[i]);
        FUZZ_CHECK(store.Flush());
        serialized = store.serialize();
        // The user's own file is kept when it was not ours to read.
        if (store.wasMalformed()) {
            QFile aside(path + QStringLiteral(".bad"));
            FUZZ_CHECK(aside.open(QIODevice::ReadOnly));
            FUZZ_CHECK_EQ(aside.readAll(), bytes);
        }
    }

    ConfigStore reloaded(path);
    FUZZ_CHECK(!reloaded.wasMalformed());
    for (std::size_t i = 0; i < values.size(); ++i) {
        // A key below a value-less parent element may have been written
        // back with the parent; what had a value keeps it.
        if (values[i] == QStringLiteral("\x01"))
            continue;
        FUZZ_CHECK_EQ(reloaded.ReadString(keys[i], QStringLiteral("\x01")), values[i]);
    }
    FUZZ_CHECK_EQ(reloaded.serialize(), serialized);
    return 0;
}
