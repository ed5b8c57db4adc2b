// The game as it ships, on its own settings: the grown-ups' check stands before a link out,
// no web request goes out at start, and a normal run keeps its log lines in the data
// folder's log file and the trace, not on standard error.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "app/options.h"
#include "app/runners.h"
#include "fixture_support.h"

namespace {

using nlohmann::json;

TEST(ShippedDefaults, GateOnNoPromoServiceAndAQuietStart) {
    auto dir = fixture::tempDir("shipped");
    std::ofstream(dir / "s.script") << "wait 6\ntap RateBtn\nwait 0.5\ndump\n";
    app::Options o;
    o.headless = true;
    o.content = fixture::source("content");
    o.script = dir / "s.script";
    o.trace = dir / "t.jsonl";
    o.dataDir = dir / "data";
    o.internet = true;  // online: only the missing address keeps the fetches home
    testing::internal::CaptureStderr();
    ASSERT_EQ(app::runHeadless(o), 0);
    // The first start on a machine may say that it starts without preferences; no more.
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_LE(std::count(err.begin(), err.end(), '\n'), 1) << err;

    std::vector<json> events = fixture::readTrace(dir / "t.jsonl");
    std::string logLines;
    for (auto& e : events) {
        EXPECT_NE(e["event"], "error") << e.dump();
        EXPECT_NE(e["event"], "url") << "a link went out past the check: " << e.dump();
        if (e["event"] == "log") logLines += e["text"].get<std::string>() + "\n";
    }
    ASSERT_FALSE(events.empty());
    bool gateShown = false;
    for (auto& obj : events.back()["objects"])
        if (obj["path"] == "ParentalGate/GatePanel") gateShown = obj["active"];
    EXPECT_TRUE(gateShown);
    // No web request was made, so none failed; every log line of the trace is in the log file.
    EXPECT_NE(logLines.find("grown-ups' check for a link out"), std::string::npos) << logLines;
    EXPECT_EQ(logLines.find("connect"), std::string::npos) << logLines;
    const std::string file = fixture::readFile(dir / "data" / "carservice.log");
    EXPECT_TRUE(file.ends_with(logLines)) << file;
}

}  // namespace
