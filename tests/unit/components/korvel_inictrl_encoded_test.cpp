// Scrambled values: the scrambler itself, the line form that carries every
// code unit through the ini engine, and awkward texts through both stores.
#include "component_test_support.h"

#include "components/ini_file.h"
#include "components/korvel_inictrl.h"
#include "core/app_paths.h"
#include "main/main_window_stores.h"
#include "test_env.h"

#include <QRandomGenerator>
#include <QStringList>

#include <gtest/gtest.h>

#include <optional>

using namespace Korvel_IniCtrl;

// --- Encoded -----------------------------------------------------------------

namespace {
// Texts that an ini line would trim, strip of quotes, break or misread, along with unpaired
// surrogates and noncharacters. The order stays the same between calls, since the generator has a
// fixed seed.
QStringList awkwardTexts() {
    QStringList texts = {
        "",
        "plain",
        " leading blank",
        "trailing blank ",
        "  ",
        "\"quoted\"",
        "'single'",
        "\"",
        "=starts with equals",
        "line\r\nbreak\nand\rmore",
        QString("zero") + QChar(0) + "inside",
        "\ttabs\t",
        "[Section]",
        "; comment",
        "100% and %0041",
        "Grüße, 世界, 😀",
        QString(QChar(0xD800)) + "lone" + QChar(0xDC00),
        QString(QChar(0xFFFF)) + QChar(0xFFFE) + QChar(0xFEFF),
        QString(400, QChar(0x00A0)),
    };
    // Seeded, so a failure shows again on the next run.
    QRandomGenerator rng(20240611);
    for (int n = 0; n < 200; ++n) {
        QString s;
        // The upper bound is exclusive: lengths run from 1 to 39 and code units from 0 to 0xFFFF,
        // so a text needn't be valid UTF-16.
        const int len = rng.bounded(1, 40);
        for (int i = 0; i < len; ++i)
            s += QChar(static_cast<ushort>(rng.bounded(0, 0x10000)));
        texts << s;
    }
    return texts;
}
} // namespace

// Scrambling keeps the number of code units, and the same control must undo it. The key shapes the
// result, so a value can only be relied on to come back under the key it was written with.
TEST(IniCtrlEncoded, ScramblerIsSameLengthAndReversible) {
    TKorvel_IniCtrl ctrl;
    for (const QString &text : awkwardTexts()) {
        const QString scrambled = ctrl.EncodeText(text);
        EXPECT_EQ(scrambled.size(), text.size());
        EXPECT_EQ(ctrl.DecodeText(scrambled), text);
    }
    EXPECT_NE(ctrl.EncodeText("secret text"), "secret text");
    TKorvel_IniCtrl other;
    other.SetEncKey(0x1234);
    EXPECT_NE(other.EncodeText("secret text"), ctrl.EncodeText("secret text"));
}

// Alone, a character stands at both ends of the value, where blanks and quotes would be lost;
// between two letters it is inside. The document goes through its byte form in memory, without a
// file.
TEST(IniCtrlEncoded, LineFormCarriesEveryCodeUnit) {
    // Each code unit alone and between others must survive the ini engine.
    for (uint u = 0; u <= 0xFFFF; ++u) {
        const QChar c(static_cast<ushort>(u));
        for (const QString &text : {QString(c), QString("a") + c + "b"}) {
            IniDocument doc;
            doc.setValue("S", "k", EscapeForLine(text));
            const IniDocument reread = IniDocument::fromBytes(doc.toBytes());
            const std::optional<QString> stored = reread.value("S", "k");
            // Checked before the value is used, and fatal, so the first bad code unit ends the
            // loop instead of filling the output.
            ASSERT_TRUE(stored.has_value()) << u;
            ASSERT_EQ(UnescapeFromLine(*stored), text) << "code unit " << u;
        }
    }
    EXPECT_EQ(UnescapeFromLine("50%zz and %12"), "50%zz and %12") << "malformed stays";
}

TEST(IniCtrlEncoded, AnyTextRoundTripsThroughBothStores) {
    testenv::TempHome home;
    IsolatedConfig config;
    TKorvel_IniCtrl ini;
    ConfigureFavIni(ini);
    ini.SetEncoded(true);
    TKorvel_IniCtrl reg;
    reg.SetRegPath("Software\\Encoded");
    reg.SetEncoded(true);

    // Taken once, because the index of a text is also its key in the loops below. All the texts
    // are written before the first is read, so a later write that damaged an earlier line would
    // show.
    const QStringList texts = awkwardTexts();
    for (TKorvel_IniCtrl *ctrl : {&ini, &reg}) {
        for (int i = 0; i < texts.size(); ++i)
            ctrl->WriteString("S", QStringLiteral("k%1").arg(i), texts[i]);
        for (int i = 0; i < texts.size(); ++i)
            EXPECT_EQ(ctrl->ReadString("S", QStringLiteral("k%1").arg(i), "x"), texts[i])
                << "text " << i << (ctrl == &ini ? " ini" : " registry");
        // The default was never scrambled, so it must come back as it is and not be decoded.
        for (const QString &def : texts)
            ASSERT_EQ(ctrl->ReadString("S", "missing", def), def) << "default comes back";
    }
    // Scrambled values really are scrambled on disk.
    ini.WriteString("S", "clear", "readable words");
    EXPECT_FALSE(fileBytes(AppPaths::programFile("Favorites.vexo")).contains("readable words"));
}
