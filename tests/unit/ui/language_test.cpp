#include "ui/language.h"

#include "components/korvel_inictrl.h"
#include "core/errors.h"
#include "core/log.h"
#include "main/main_window_stores.h"

#include "test_env.h"

#include <QDir>
#include <QObject>
#include <QVariant>

#include <gtest/gtest.h>

namespace {

// Components with a "caption" property stand in for widgets here.
CaptionAccess propertyCaptions() {
    return CaptionAccess{[](const QObject *o) { return o->property("caption").isValid(); },
                         [](const QObject *o) { return o->property("caption").toString(); },
                         [](QObject *o, const QString &c) { o->setProperty("caption", c); }};
}

class LanguageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ConfigureLangIni(langIni);
        InstallTranslationSource(&langIni, [this] { return language; });
        QDir(home.path()).mkpath("Languages");
        home.write("Languages/Test.lng", "; a test language\n"
                                         "[Messages]\n"
                                         "hide list = Liste ausblenden\n"
                                         "channels have been found.=Kanäle gefunden.\n"
                                         "Watching=\n"
                                         "%1 is live=%1 ist live\n"
                                         "[TVWindow]\n"
                                         "hidelist=Liste\n"
                                         "N1=Trennlinie\n"
                                         "Empty=\n"
                                         "play=Abspielen\n");
        ResetLogForNewRun();
        SetLogEnabled(true);
    }
    void TearDown() override {
        SetLogEnabled(false);
        RemoveTranslationSource(&langIni);
    }
    QObject *component(const QString &name, const QVariant &caption) {
        auto *o = new QObject(&owner);
        o->setObjectName(name);
        if (caption.isValid())
            o->setProperty("caption", caption);
        components << o;
        return o;
    }
    testenv::TempHome home;
    TKorvel_IniCtrl langIni;
    QString language = QStringLiteral("Test");
    QObject owner;
    QList<QObject *> components;
};

} // namespace

TEST_F(LanguageTest, TranslateLooksUpMessagesWithoutRegardToCase) {
    struct Case {
        QString language;
        QString text;
        QString expected;
    } cases[] = {
        {"Test", "Hide List", "Liste ausblenden"},                 // key case differs
        {"Test", "channels have been found.", "Kanäle gefunden."}, // punctuation kept
        {"Test", "channels have been found", "channels have been found"},
        {"Test", "Watching", "Watching"},      // empty value: missing
        {"Test", "%1 IS LIVE", "%1 ist live"}, // a text with a place for a name
        {"Test", "Not in the file", "Not in the file"},
        {"Klingon", "Hide List", "Hide List"}, // no such file
    };
    for (const Case &c : cases) {
        language = c.language;
        EXPECT_EQ(Translate(c.text), c.expected) << c.text.toStdString();
    }
    // The control is shared: its own file name is back after every call.
    EXPECT_EQ(langIni.IniFile(), ".INI");
    EXPECT_TRUE(home.read("VexoPlayer.log").isEmpty());
}

TEST_F(LanguageTest, WithoutASourceTextsStayEnglish) {
    RemoveTranslationSource(&langIni);
    EXPECT_EQ(Translate("Hide List"), "Hide List");
}

TEST_F(LanguageTest, SectionWalkRules) {
    QObject *hidelist = component("hidelist", "Hide List");
    QObject *separator = component("N1", "-");
    QObject *empty = component("Empty", "Design text");
    QObject *play = component("Play", "Play");
    QObject *blank = component("hidelist", "");     // an empty caption is never looked up
    QObject *panel = component("play", QVariant()); // no caption at all
    ApplyLanguageSection(langIni, components, "tvwindow", "Test", propertyCaptions());
    EXPECT_EQ(hidelist->property("caption").toString(), "Liste");
    EXPECT_EQ(separator->property("caption").toString(), "-");
    EXPECT_EQ(empty->property("caption").toString(), "Design text");
    EXPECT_EQ(play->property("caption").toString(), "Abspielen");
    EXPECT_EQ(blank->property("caption").toString(), "");
    EXPECT_FALSE(panel->property("caption").isValid());
    EXPECT_EQ(langIni.IniFile(), ".INI");
    const QByteArray log = home.read("VexoPlayer.log");
    EXPECT_TRUE(log.contains(": Inf - Loading language ...\r\n"));
    EXPECT_TRUE(log.contains(": Inf - Done.\r\n"));
}

TEST_F(LanguageTest, MissingFileChangesNothingButStillLogs) {
    QObject *hidelist = component("hidelist", "Hide List");
    ApplyLanguageSection(langIni, components, "TVWindow", "Klingon", propertyCaptions());
    EXPECT_EQ(hidelist->property("caption").toString(), "Hide List");
    const QByteArray log = home.read("VexoPlayer.log");
    EXPECT_TRUE(log.contains("Inf - Loading language ..."));
    EXPECT_TRUE(log.contains("Inf - Done."));
}

TEST_F(LanguageTest, SwitchingToALanguageWithoutTheEntryKeepsTheOldText) {
    home.write("Languages/Other.lng", "[TVWindow]\nStop=Halt\n");
    QObject *hidelist = component("hidelist", "Hide List");
    ApplyLanguageSection(langIni, components, "TVWindow", "Test", propertyCaptions());
    ApplyLanguageSection(langIni, components, "TVWindow", "Other", propertyCaptions());
    EXPECT_EQ(hidelist->property("caption").toString(), "Liste");
}

TEST_F(LanguageTest, AFailureEndsTheWalkKeepsWhatWasDoneAndIsLogged) {
    QObject *hidelist = component("hidelist", "Hide List");
    QObject *separator = component("N1", "Separator");
    QObject *play = component("play", "Play");
    CaptionAccess access = propertyCaptions();
    access.setCaption = [set = access.setCaption](QObject *o, const QString &c) {
        if (o->objectName() == "N1")
            throw VexoError("Caption refused");
        set(o, c);
    };
    ApplyLanguageSection(langIni, components, "TVWindow", "Test", access);
    EXPECT_EQ(hidelist->property("caption").toString(), "Liste");
    EXPECT_EQ(separator->property("caption").toString(), "Separator");
    EXPECT_EQ(play->property("caption").toString(), "Play");
    EXPECT_EQ(langIni.IniFile(), ".INI");
    const QByteArray log = home.read("VexoPlayer.log");
    EXPECT_TRUE(log.contains(": Err - LoadLanguage failed at N1: Caption refused\r\n"))
        << log.constData();
    EXPECT_TRUE(log.contains(": Inf - Done.\r\n"));
}
