// Favorites survive the player being killed while it writes them.
#include "components/ini_file.h"

#include "test_env.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <csignal>

#include <gtest/gtest.h>

// Kills a writer process in six rounds on the same file and after each kill compares the file with
// the adds the writer had reported on its output so far.
TEST(FavoritesCrash, EveryAddThatReturnedIsInTheFileAfterSigkill) {
    testenv::TempHome home;
    const QString file = home.file("Favorites.vexo");
    QStringList acknowledged;
    int rounds = 0;
    int leftovers = 0;
    int found = 0;
    // A fixed seed draws the same kill points on each run of the test.
    QRandomGenerator random(20261215);
    for (; rounds < 6; ++rounds) {
        // The home folder outlives the round, so the round's prefix keeps the names of two writers
        // apart: r0_5 and r1_5 are different favorites.
        const QString prefix = QStringLiteral("r%1_").arg(rounds);
        QProcess writer;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
        env.insert("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
        writer.setProcessEnvironment(env);
        writer.setProgram(testenv::binDir() + "/favorites_writer");
        // The count is far above the highest kill point, 249, so that the writer is still adding
        // when the signal comes.
        writer.setArguments({home.path(), prefix, "100000"});
        writer.start();
        ASSERT_TRUE(writer.waitForStarted());
        // Killed after somewhere between 50 and 250 adds, while it goes on.
        const int killAfter = 50 + int(random.bounded(200));
        QByteArray out;
        ASSERT_TRUE(testenv::waitUntil(
            [&] {
                out += writer.readAllStandardOutput();
                // A writer that ends early stops the wait at once instead of using up the 60
                // seconds; the check of its state below then fails.
                return out.count('\n') >= killAfter || writer.state() == QProcess::NotRunning;
            },
            60000));
        ASSERT_EQ(writer.state(), QProcess::Running) << writer.readAllStandardError().constData();
        ::kill(pid_t(writer.processId()), SIGKILL);
        ASSERT_TRUE(writer.waitForFinished(10000));
        // Lines the writer flushed between the last read and its death are still in the pipe, and
        // those adds count as acknowledged too.
        out += writer.readAllStandardOutput();
        // Other output and the empty piece after the last newline do not match and are passed
        // over.
        const QRegularExpression line("^added (\\d+)$");
        for (const QByteArray &l : out.split('\n')) {
            const auto m = line.match(QString::fromLatin1(l));
            if (m.hasMatch())
                acknowledged << prefix + m.captured(1);
        }

        // The file reads as an ini file with every favorite whose add had
        // returned, each with its own values.
        IniDocument doc;
        ASSERT_TRUE(IniDocument::load(file, doc));
        const QStringList sections = doc.sectionNames();
        // Counted afresh in each round against the names of all rounds so far, so an entry lost by
        // a later writer shows as well.
        found = 0;
        for (const QString &name : acknowledged) {
            EXPECT_TRUE(doc.hasSection(name)) << name.toStdString();
            if (!doc.hasSection(name))
                continue;
            ++found;
            // For r2_17 this gives i = 17 and p = r2_, hence the expected description "Title 17
            // [x] = ; r2_", the same text the writer builds.
            const QString i = name.mid(name.indexOf('_') + 1);
            const QString p = name.left(name.indexOf('_') + 1);
            EXPECT_EQ(doc.value(name, "Description"),
                      QStringLiteral("Title %1 [x] = ; %2").arg(i, p));
            EXPECT_EQ(doc.value(name, "Category"), "Entertainment");
        }
        // Beyond those, at most the one add per kill that was on its way
        // when the kill came.
        EXPECT_LE(sections.size(), acknowledged.size() + rounds + 1);
        // A set drops duplicates, so equal sizes mean that no section name occurs twice.
        EXPECT_EQ(sections.size(), QSet<QString>(sections.begin(), sections.end()).size());
        // Every line is a header or an entry.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        for (const QByteArray &l : f.readAll().split('\n')) {
            if (!l.trimmed().isEmpty()) {
                EXPECT_TRUE(l.startsWith('[') || l.startsWith("Description=") ||
                            l.startsWith("Category="))
                    << l.constData();
            }
        }
    }
    // Counted for the printed figures; no expectation rests on them.
    for (const QString &name : QDir(home.path()).entryList(QDir::Files))
        if (name.startsWith("Favorites.vexo") && name != "Favorites.vexo")
            ++leftovers;
    std::printf("[ figures  ] %d kills, %lld adds acknowledged, %d of them in the file; %d "
                "unfinished temporary files left beside it\n",
                rounds, static_cast<long long>(acknowledged.size()), found, leftovers);
}
