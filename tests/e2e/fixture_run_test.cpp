/*
 * Runs the small fixture scene through the headless runner, inside the test process, and judges it
 * by the trace it leaves: timing, end position, repeatability, and for a bad script the exit code
 * and message. The last test calls the content checker directly on a broken and on a good fixture.
 * The runs share miniRun(), and a test changes only the options it is about.
 */
#include <gtest/gtest.h>

#include "app/options.h"
#include "app/runners.h"
#include "engine/scene/content_check.h"
#include "fixture_support.h"

namespace {

using fixture::source;

app::Options miniRun(const std::filesystem::path& trace, const std::filesystem::path& data) {
    app::Options o;
    o.headless = true;
    o.content = source("tests/fixtures/mini");
    o.script = source("tests/fixtures/mini/tap_and_move.script");
    o.trace = trace;
    o.dataDir = data;
    // A fixed seed, which the comparison of two traces relies on.
    o.seed = 7;
    return o;
}

class MiniScene : public testing::Test {
protected:
    // The scene uses FixtureMover, so the type must be in the registry before a run loads it.
    void SetUp() override { fixture::registerFixtureTypes(); }
};

TEST_F(MiniScene, TapStartsSequenceThatMovesTheBoxAtTheRightTime) {
    auto dir = fixture::tempDir("mini");
    ASSERT_EQ(app::runHeadless(miniRun(dir / "trace.jsonl", dir / "data")), 0);
    auto events = fixture::readTrace(dir / "trace.jsonl");

    // A trace without the arrival leaves -1, which fails the time check below.
    double arrivedAt = -1;
    // Points into events, so that vector must stay unchanged while it is used; with several dumps
    // the last one counts.
    const nlohmann::json* dump = nullptr;
    for (auto& e : events) {
        if (e["event"] == "log" && e["text"] == "box arrived") arrivedAt = e["t"].get<double>();
        if (e["event"] == "dump") dump = &e;
    }
    // Pressed at 0.5 s, released a frame later (the tap), then 0.5 s of waiting and
    // 0.5 s of sliding: about 1.53 s, give or take the frames the steps start on.
    EXPECT_NEAR(arrivedAt, 1.55, 0.05);
    ASSERT_NE(dump, nullptr);
    bool found = false;
    for (auto& o : (*dump)["objects"])
        if (o["path"] == "Box") {
            found = true;
            EXPECT_DOUBLE_EQ(o["x"].get<double>(), 2.0);
            EXPECT_DOUBLE_EQ(o["y"].get<double>(), 0.5);
        }
    EXPECT_TRUE(found);
}

TEST_F(MiniScene, SameSeedAndScriptGiveByteIdenticalTraces) {
    auto dir = fixture::tempDir("determinism");
    // Separate data folders, so the second run cannot pick up anything the first one saved.
    ASSERT_EQ(app::runHeadless(miniRun(dir / "a.jsonl", dir / "data-a")), 0);
    ASSERT_EQ(app::runHeadless(miniRun(dir / "b.jsonl", dir / "data-b")), 0);
    std::string a = fixture::readFile(dir / "a.jsonl");
    // Two empty traces would also be equal.
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, fixture::readFile(dir / "b.jsonl"));
}

TEST_F(MiniScene, BadScriptStopsWithLineAndExitCodeTwo) {
    auto dir = fixture::tempDir("badscript");
    struct Case { const char* script; const char* message; };
    const Case cases[] = {
        {"wait 0.1\njump 3\n", "script:2: unknown command \"jump\""},
        {"# tap what is not there\ntap Nothing\n", "script:2: no active object \"Nothing\""},
        {"wait soon\n", "script:1: wait: not a number: soon"},
    };
    for (const Case& c : cases) {
        // The temporary stream closes at the end of the statement, so the script is on disk before
        // the run reads it.
        std::ofstream(dir / "s.script") << c.script;
        app::Options o = miniRun(dir / "t.jsonl", dir / "data");
        o.script = dir / "s.script";
        testing::internal::CaptureStderr();
        int code = app::runHeadless(o);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, 2) << c.script;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
}

TEST_F(MiniScene, ContentCheckNamesFileObjectAndFault) {
    eng::ContentReport bad = eng::checkContent(source("tests/fixtures/broken"));
    std::string all;
    for (auto& e : bad.errors) all += e + "\n";
    const char* expected[] = {
        "Mini.json: Box: art file \"missing.svg\" does not exist",
        "Mini.json: Button: sound \"nosuchsound\" is not in sounds.json",
        "Mini.json: Button: button method \"Run\" is on no behaviour of Mover",
        "Mini.json: Mover: FixtureMover.box \"Bx\" is no object of this scene",
        "Mini.json: Mover: FixtureMover: field \"seconds\" has the wrong type",
        "Mini.json: Mover: unknown behaviour type \"NoSuchBehaviour\"",
        "Mini.json: Sparkle: unknown particle preset \"glitter\"",
        "sounds.json: buzz: ",
    };
    // Looks for each text anywhere in the joined errors, so order and further errors do not
    // matter.
    for (const char* e : expected) EXPECT_NE(all.find(e), std::string::npos) << e << "\n--- got:\n" << all;

    app::Options o;
    o.checkContent = true;
    o.content = source("tests/fixtures/broken");
    testing::internal::CaptureStdout();
    EXPECT_NE(app::runContentCheck(o), 0);
    testing::internal::GetCapturedStdout();
    // The good fixture must give no error, or a checker that reports too much could pass.
    EXPECT_TRUE(eng::checkContent(source("tests/fixtures/mini")).errors.empty());
}

}  // namespace
