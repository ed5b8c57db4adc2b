// Analytics event spelling and the desktop file sink: one JSON line per event in
// analytics.jsonl, mirrored in the trace.
#include "tests/game/game_world.h"

#include "game/monetisation/analytics.h"
#include "game/monetisation/analytics_file.h"

namespace {

using game::Analytics;
namespace fs = std::filesystem;

// The world's constructor empties the data folder before SetUp installs the sink, so each test
// starts with no earlier events. Tests can then check an event in two places: the sink's own file
// and the trace.
class AnalyticsEvents : public ::testing::Test, public gametest::GameWorld {
protected:
    void SetUp() override { installMonetisation(); }

    // Reads the file afresh on each call. A missing file gives an empty list, while a line that is
    // not JSON throws and fails the test.
    std::vector<nlohmann::json> events() {
        std::ifstream in(dataDir() / "analytics.jsonl");
        std::vector<nlohmann::json> out;
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
    std::vector<nlohmann::json> tracedAnalytics() { return traced("analytics"); }
};

TEST_F(AnalyticsEvents, DesignEventIdentifiersJoinTheirPartsWithColons) {
    struct Case { std::string category, name; float value; std::string id; };
    // Empty parts keep their colon, so "a", "" and 1 give a::1. Colons inside a part are not
    // escaped, and 0.1f must be spelled 0.1, not as its longer double value.
    const std::vector<Case> cases = {
        {"a", "b", 1, "a:b:1"},
        {"a", "", 1, "a::1"},
        {"", "b", 1, ":b:1"},
        {"a", "b", 0.5f, "a:b:0.5"},
        {"a", "b", 0.1f, "a:b:0.1"},
        {"The Game Link is ", "http://127.0.0.1/x y:z", 1, "The Game Link is :http://127.0.0.1/x y:z:1"},
    };
    for (const Case& c : cases) Analytics::LogEvent(c.category, c.name, c.value);
    Analytics::LogScreen("Menu");

    auto file = events();
    auto traced = tracedAnalytics();
    // The one extra event is LogScreen's. It comes last, so index i means the same case in both
    // lists.
    ASSERT_EQ(file.size(), cases.size() + 1);
    ASSERT_EQ(traced.size(), cases.size() + 1);
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(file[i], (nlohmann::json{{"type", "design"}, {"id", cases[i].id}}));
        EXPECT_EQ(traced[i]["id"], cases[i].id);
    }
    EXPECT_EQ(file.back()["id"], "screenName:Menu");
}

TEST_F(AnalyticsEvents, LevelProgressIsAProgressionEventUnderGamePlayLevel) {
    Analytics::LogLevelStart(3);
    Analytics::LogLevelComplete(4);
    Analytics::LogLevelFail(5);
    auto file = events();
    ASSERT_EQ(file.size(), 3u);
    const char* statuses[] = {"start", "complete", "fail"};
    for (int i = 0; i < 3; ++i) {
        // Whole objects are compared, so an added field fails too. The score is the level passed
        // in: 3, 4 and 5.
        EXPECT_EQ(file[i], (nlohmann::json{{"type", "progression"},
                                           {"status", statuses[i]},
                                           {"names", {"GamePlay", "Level"}},
                                           {"score", 3 + i}}));
    }
    auto traced = tracedAnalytics();
    ASSERT_EQ(traced.size(), 3u);
    EXPECT_EQ(traced[2]["status"], "fail");
    EXPECT_EQ(traced[2]["score"], 5);
}

TEST_F(AnalyticsEvents, TheFileKeepsEarlierRunsAndSurvivesBadBytes) {
    Analytics::LogEvent("a", "b", 1);
    // Installing again on the same folder must append to the file, not start it over.
    game::installSandboxMonetisation(*world, dataDir());  // the next run
    // Downloaded text goes into identifiers unchecked; bytes that are not UTF-8 must not throw.
    Analytics::LogEvent("The Game Link is ", std::string("bad\xff\xfe"), 1);
    Analytics::LogEvent("c", "d", 1);
    auto file = events();
    // Three lines means the event with the bad bytes was still written, as JSON that parses.
    ASSERT_EQ(file.size(), 3u);
    EXPECT_EQ(file[0]["id"], "a:b:1");
    EXPECT_EQ(file[2]["id"], "c:d:1");
}

TEST_F(AnalyticsEvents, TheFileMovesAsideAtItsCapAcrossRunsAndKeepsTheNewestEvents) {
    const fs::path file = dataDir() / "capped.jsonl";
    auto lines = [](const fs::path& f) {
        std::vector<std::string> ids;
        std::ifstream in(f);
        for (std::string line; std::getline(in, line);) ids.push_back(nlohmann::json::parse(line)["id"]);
        return ids;
    };
    constexpr uintmax_t kCap = 136;  // four lines of 34 bytes
    // The sink is rebuilt for each run, so the second must count the 34 bytes already in the file.
    // Run 0 fills it with ev0 to ev3 and moves it aside for ev4; run 1 adds ev0 to ev2, reaches
    // 136 again and moves it aside for ev3, replacing the first ".1" file.
    for (int run = 0; run < 2; ++run) {
        game::AnalyticsFile sink(*world, file, kCap);
        for (int i = 0; i < 5; ++i) sink.designEvent("run" + std::to_string(run) + ":ev" + std::to_string(i));
    }
    EXPECT_LE(fs::file_size(file), kCap);
    EXPECT_LE(fs::file_size(file.string() + ".1"), kCap);
    EXPECT_EQ(lines(file.string() + ".1"), (std::vector<std::string>{"run0:ev4", "run1:ev0", "run1:ev1", "run1:ev2"}));
    EXPECT_EQ(lines(file), (std::vector<std::string>{"run1:ev3", "run1:ev4"}));
}

TEST_F(AnalyticsEvents, NothingInstalledRecordsNothing) {
    // From here the calls have no sink to reach, and init() must not bring one back.
    game::resetMonetisation();
    Analytics::init();
    Analytics::LogEvent("a", "b", 1);
    Analytics::LogLevelStart(1);
    EXPECT_TRUE(events().empty());
}

}  // namespace
