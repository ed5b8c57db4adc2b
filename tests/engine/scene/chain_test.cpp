// The chain in scenes/build.json: how it is read, what follows what with the settings of a
// run, and what the content check says of a chain that leads nowhere or a scene it never
// reaches.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/scene/behaviour.h"
#include "engine/scene/build_order.h"
#include "engine/scene/content_check.h"
#include "engine/scene/registry.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

fs::path contentWith(const std::string& name, const json& order, std::initializer_list<const char*> scenes) {
    fs::path dir = fs::path(::testing::TempDir()) / ("chain_" + name);
    fs::remove_all(dir);
    fs::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes" / "build.json") << order.dump(1);
    for (const char* s : scenes) std::ofstream(dir / "scenes" / (std::string(s) + ".json")) << R"({"objects": []})";
    return dir;
}

TEST(Chain, NextSkipsAStationWhoseSettingIsOff) {
    fs::path dir = contentWith("next", json::array({"Menu", "Wash", json{{"scene", "Rims"}, {"when", "rimStation"}}, "Final"}), {});
    eng::BuildOrder order = eng::readBuildOrder(dir);
    ASSERT_EQ(order.error, "");
    EXPECT_EQ(order.scenes, (std::vector<std::string>{"Menu", "Wash", "Rims", "Final"}));  // build indices keep the rim station
    struct Case {
        const char* from;
        json settings;
        const char* next;
    } cases[] = {
        {"Menu", json::object(), "Wash"},
        {"Wash", json::object(), "Final"},
        {"Wash", {{"rimStation", true}}, "Rims"},
        {"Wash", {{"rimStation", "yes"}}, "Final"},  // only a boolean true turns it on
        {"Rims", json::object(), "Final"},           // played alone, it still leads on
        {"Final", {{"rimStation", true}}, ""},
        {"Elsewhere", json::object(), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(eng::nextOnChain(order, c.from, c.settings), c.next) << c.from << " " << c.settings;
}

TEST(Chain, EntriesThatCannotBePlayedAreRefused) {
    struct Case {
        const char* name;
        json order;
        const char* error;
    } cases[] = {
        {"twice", json::array({"A", "B", "A"}), "entry 3 \"A\" is already on the chain"},
        {"noSetting", json::array({"A", json{{"scene", "B"}}}), "entry 2 must be a scene name or {\"scene\": NAME, \"when\": SETTING}"},
        {"extraKey", json::array({json{{"scene", "B"}, {"when", "x"}, {"also", 1}}}), "entry 1 must be a scene name or"},
        {"numberScene", json::array({json{{"scene", 3}, {"when", "x"}}}), "entry 1 must be a scene name"},
    };
    for (const Case& c : cases) {
        eng::BuildOrder order = eng::readBuildOrder(contentWith(c.name, c.order, {}));
        EXPECT_EQ(order.error.rfind(c.error, 0), 0u) << c.name << ": " << order.error;
    }
}

class LoadsNowhere : public eng::Behaviour {};

// A misspelt chain entry is two faults the check names at once: the Next before it leads
// nowhere, and the scene it meant is reached by no load. A scene a type says it loads must
// be on the chain too.
TEST(Chain, ContentCheckReportsANextThatLeadsNowhereAndAnUnreachableScene) {
    eng::Registry::global().add<LoadsNowhere>("LoadsNowhere").loads("Credits");
    fs::path dir = contentWith("misspelt", json::array({"Menu", "Wsah", "Final"}), {"Menu", "Wash"});
    std::ofstream(dir / "scenes" / "Final.json") << R"({"objects": [{"name": "Panel", "behaviours": [{"type": "LoadsNowhere"}]}]})";
    std::string all;
    for (auto& e : eng::checkContent(dir).errors) all += e + "\n";
    for (const char* fault : {
             "build.json: scene \"Wsah\" has no file: the Next of \"Menu\" leads nowhere",
             "Wash.json: no load reaches it: the scene is not on the chain in build.json",
             "Final.json: Panel: loads scene \"Credits\", which build.json does not list (for LoadsNowhere)",
         })
        EXPECT_NE(all.find(fault), std::string::npos) << fault << "\n--- got:\n" << all;
}

}  // namespace
