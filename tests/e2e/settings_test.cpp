/*
 * Writes faulty or valid settings into a scratch folder, feeds them to the headless runner, the
 * option parser or the settings loader, and checks what comes back. The tests that play the game
 * share one set of short-run options and judge it by its exit code together with the trace or
 * standard error.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/runners.h"
#include "app/settings.h"
#include "fixture_support.h"

// Bad settings and a bad scene table are faults of the files, told with the file's name:
// a wrong setting is dropped and the game plays on; a scene table it cannot use stops
// the run at the start with a message, never a crash.
namespace {

namespace fs = std::filesystem;

class Settings : public testing::Test {
protected:
    void SetUp() override { fixture::registerFixtureTypes(); }

    // Each run lasts half a second and keeps its trace and data under the scratch folder; a test
    // changes the returned options before running if it needs more.
    app::Options run(const fs::path& content) const {
        app::Options o;
        o.headless = true;
        o.content = content;
        o.trace = dir / "trace.jsonl";
        o.dataDir = dir / "data";
        o.seconds = 0.5;
        return o;
    }

    fs::path dir = fixture::tempDir("settings");
};

TEST_F(Settings, WrongTypedSettingsAreReportedPerSettingAndTheRunGoesOn) {
    fs::path config = dir / "config.json";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // run reads it.
    std::ofstream(config) << R"({"applicationId": 5, "window": {"width": "wide"}, "internet": "yes"})";
    app::Options o = run(fixture::source("tests/fixtures/mini"));
    o.config = config;
    testing::internal::CaptureStderr();
    int code = app::runHeadless(o);
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(code, 0);

    std::string errors;
    // Only errors that name the config file count, so one from elsewhere can't satisfy the checks
    // below.
    for (auto& e : fixture::readTrace(dir / "trace.jsonl"))
        if (e["event"] == "error" && e["text"].get<std::string>().find(config.string()) != std::string::npos)
            errors += e["text"].get<std::string>() + "\n";
    // The space after the name makes the whole setting name match, not just the start of a longer
    // one.
    for (const char* setting : {"applicationId", "window/width", "internet"})
        EXPECT_NE(errors.find(std::string("setting ") + setting + " "), std::string::npos) << setting << "\n" << errors;
}

TEST_F(Settings, InternetIsForcedOnlineOrOfflineBySwitchOrSetting) {
    struct Case {
        std::vector<std::string> args;
        // Empty means the switch left the choice open, which differs from false, forced offline; a
        // bad or absent value also leaves it empty but sets an error.
        std::optional<bool> internet;
        bool error;
    } cases[] = {
        {{"--internet", "online"}, true, false},
        {{"--internet", "offline"}, false, false},
        {{"--internet", "maybe"}, std::nullopt, true},
        {{"--internet"}, std::nullopt, true},
        {{}, std::nullopt, false},
    };
    for (auto& c : cases) {
        app::ParsedOptions p = app::parseOptions(c.args);
        EXPECT_EQ(p.options.internet, c.internet) << testing::PrintToString(c.args);
        EXPECT_EQ(!p.error.empty(), c.error) << testing::PrintToString(c.args) << p.error;
    }

    std::vector<std::string> errors;
    for (const char* value : {R"("online")", R"("offline")", "true", "false"}) {
        fs::path config = dir / "internet.json";
        std::ofstream(config) << R"({"internet": )" << value << "}";
        nlohmann::json s = app::loadSettings({config}, errors);
        EXPECT_TRUE(s.contains("internet")) << value;
    }
    // The message is built only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(Settings, SceneTableOfNumbersStopsTheRunWithTheFileNamed) {
    fs::path content = dir / "content";
    // The table is overwritten in a copy, so the shared fixture stays intact for the other tests.
    fs::copy(fixture::source("tests/fixtures/mini"), content, fs::copy_options::recursive);
    std::ofstream(content / "scenes" / "build.json") << "[1, 2]";
    testing::internal::CaptureStderr();
    int code = app::runHeadless(run(content));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 1);
    EXPECT_NE(err.find((content / "scenes" / "build.json").string()), std::string::npos) << err;
}

}  // namespace
