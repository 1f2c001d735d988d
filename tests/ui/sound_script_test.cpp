// The sound level's script in a real page of the player's own class, run in
// the program's script world as the player runs it: what the page's media
// elements show to the page itself.
#include "player/sound_level.h"
#include "player/vexo_web_page.h"

#include "test_env.h"
#include "web_eval.h"

#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

const char kPage[] = R"HTML(<!DOCTYPE html>
<html><body>
<audio id="a" src="data:,"></audio>
<div><video id="v"></video></div>
</body></html>)HTML";

// Volume and mute of every media element, as the page's own script reads
// them: "id:volume:muted" joined by spaces, in document order.
const char kRead[] = "Array.prototype.map.call(document.querySelectorAll('audio, video'),"
                     " function (e) { return e.id + ':' + e.volume + ':' + e.muted; }).join(' ')";

class SoundPage {
public:
    SoundPage() : page_(VexoWebPage::sharedProfile()) {}

    bool load(const QString &html) {
        bool done = false, ok = false;
        QObject::connect(&page_, &QWebEnginePage::loadFinished, &page_, [&](bool success) {
            done = true;
            ok = success;
        });
        page_.setHtml(html, QUrl("http://127.0.0.1:9/sound.html"));
        testenv::waitUntil([&] { return done; }, 20000);
        QObject::disconnect(&page_, &QWebEnginePage::loadFinished, nullptr, nullptr);
        return ok;
    }
    // Runs in the program's own world and waits until it has run.
    void runAsProgram(const QString &script) {
        auto done = std::make_shared<bool>(false);
        page_.runJavaScript(script, QWebEngineScript::ApplicationWorld,
                            [done](const QVariant &) { *done = true; });
        testenv::waitUntil([&] { return *done; }, 10000);
    }
    // Runs as the page's own script.
    QVariant runAsPage(const QString &script) { return testenv::evaluate(&page_, script, 10000); }
    bool waitForPage(const QString &expected) {
        return testenv::waitUntil([&] { return runAsPage(kRead).toString() == expected; }, 10000);
    }
    VexoWebPage &page() { return page_; }

private:
    VexoWebPage page_;
};

} // namespace

TEST(SoundScript, EveryMediaElementOfThePageFollowsTheLevelAndThePageCannotUndoIt) {
    SoundPage page;
    ASSERT_TRUE(page.load(kPage));
    EXPECT_EQ(page.runAsPage(kRead).toString(), "a:1:false v:1:false");

    page.runAsProgram(SoundScript(40, false));
    EXPECT_EQ(page.runAsPage(kRead).toString(), "a:0.4:false v:0.4:false");
    // What the program keeps is its own: the page sees none of it.
    EXPECT_EQ(page.runAsPage("typeof window.__vexoSound").toString(), "undefined");

    // Elements the page adds later, alone or inside others.
    page.runAsPage(
        "var n = document.createElement('audio'); n.id = 'n';"
        "document.body.appendChild(n);"
        "var d = document.createElement('div'); d.innerHTML = '<video id=\"w\"></video>';"
        "document.body.appendChild(d); true");
    EXPECT_TRUE(page.waitForPage("a:0.4:false v:0.4:false n:0.4:false w:0.4:false"))
        << page.runAsPage(kRead).toString();

    // Another level: the same elements follow. The page turns one up and
    // unmutes it; with its next source it has the player's level again.
    page.runAsProgram(SoundScript(0, true));
    EXPECT_EQ(page.runAsPage(kRead).toString(), "a:0:true v:0:true n:0:true w:0:true");
    page.runAsPage("var a = document.getElementById('a'); a.volume = 1; a.muted = false;"
                   "a.src = 'data:,again'; true");
    EXPECT_TRUE(page.waitForPage("a:0:true v:0:true n:0:true w:0:true"))
        << page.runAsPage(kRead).toString();

    // A level out of range is taken to its end, never an error in the page.
    page.runAsProgram(SoundScript(250, false));
    EXPECT_EQ(page.runAsPage(kRead).toString(), "a:1:false v:1:false n:1:false w:1:false");
}

TEST(SoundScript, PutIntoThePageAtItsCreationItReachesTheElementsAsTheyAreParsed) {
    // The way the player gives every new page of a view the level: once, at
    // the document's creation, before any element exists.
    SoundPage page;
    QWebEngineScript script;
    script.setName("sound");
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setRunsOnSubFrames(false);
    script.setSourceCode(SoundScript(25, true));
    page.page().scripts().insert(script);
    ASSERT_TRUE(page.load(kPage));
    EXPECT_TRUE(page.waitForPage("a:0.25:true v:0.25:true")) << page.runAsPage(kRead).toString();
}
