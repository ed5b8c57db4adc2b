// The dump is written as JSON text straight from the objects, without a tree; whole-road
// traces are compared byte for byte, so the text must be exactly what the trace's JSON
// writer makes of the same tree: keys sorted, numbers and texts in its form.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/json_line.h"
#include "tests/engine/world_fixture.h"

namespace {

using namespace enginetest;
using nlohmann::json;

std::string lastLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line, last;
    while (std::getline(in, line)) last = line;
    return last;
}

// The trace's last event, held to be exactly what the trace's JSON writer makes of it.
json lastEventAsWritten(const fs::path& trace) {
    const std::string line = lastLine(trace);
    const json parsed = json::parse(line);
    std::string again;
    eng::appendJsonLine(again, parsed);
    EXPECT_EQ(line, again);
    return parsed;
}

TEST_F(WorldTest, TracedDumpIsTheTraceWritersTextOfItsOwnTree) {
    traced.writeScene("S", R"({"objects": [
        {"name": "Caf\u00e9 \"Sign\"", "position": [0.00001, -4.4181, 0], "scale": [-1, 0.333333, 1], "rotation": [0, 0, 33.3],
         "sprite": {"art": "a.svg", "order": 5, "color": [1, 1, 1, 0.5]},
         "text": {"text": "hi", "height": 0.4, "order": 9},
         "children": [{"name": "Tip", "active": false, "behaviours": [{"type": "TestProbe"}, {"type": "TestProbe"}]}]},
        {"name": "Btn", "collider": {"size": [1, 1, 1]}, "button": {"method": "Tap", "target": "Btn"},
         "behaviours": [{"type": "TestProbe"}]}]})");
    ASSERT_TRUE(w.loadSceneNow("S"));
    w.frame(kFrame);
    w.traceDump();

    const json parsed = lastEventAsWritten(traced.traceFile());
    EXPECT_EQ(parsed["event"], "dump");
    EXPECT_EQ(parsed["scene"], "S");
    EXPECT_EQ(parsed["objects"], w.dump()["objects"]);

    const json& sign = parsed["objects"][0];
    EXPECT_EQ(sign["path"], "Caf\u00e9 \"Sign\"");
    EXPECT_EQ(sign["order"], 5) << "the sprite's order, not the text's";
    EXPECT_EQ(sign["alpha"], 0.5);
    const json& tip = parsed["objects"][1];
    EXPECT_EQ(tip["path"], "Caf\u00e9 \"Sign\"/Tip");
    EXPECT_EQ(tip["active"], false);
    EXPECT_EQ(tip["behaviours"], json({"TestProbe", "TestProbe"}));
    const json& btn = parsed["objects"][2];
    EXPECT_EQ(btn["button"], json({{"binding", "Btn.Tap"}, {"enabled", true}}));
    EXPECT_EQ(btn["collider"]["enabled"], true);
    EXPECT_FALSE(btn.contains("alpha"));
}

// A log line is written without a tree too, in the same writer's form.
TEST_F(WorldTest, ALogLineIsTheTraceWritersTextOfItsEvent) {
    w.frame(kFrame / 3);
    w.log("a \"quoted\" caf\u00e9 \\ line\t\x01");
    const json parsed = lastEventAsWritten(traced.traceFile());
    EXPECT_EQ(parsed["event"], "log");
    EXPECT_EQ(parsed["frame"], 1);
    EXPECT_EQ(parsed["t"], 0.0056);
    EXPECT_TRUE(parsed["text"].get<std::string>().starts_with("a \"quoted\" caf\u00e9 ")) << parsed["text"];
}

// An entry that reads as in the dump before is not written again; one that changed in any
// way, to the sign of a zero, is, and an object made where a freed one lay is its own.
TEST_F(WorldTest, EachDumpWritesWhatItsObjectsAreNow) {
    traced.writeScene("S", R"({"objects": [
        {"name": "Still", "sprite": {"art": "a.svg"}},
        {"name": "Moving", "position": [0.5, 1, 0], "sprite": {"art": "a.svg"}, "behaviours": [{"type": "TestProbe"}]}]})");
    ASSERT_TRUE(w.loadSceneNow("S"));
    auto dumped = [&] {
        w.traceDump();
        return json::parse(lastLine(traced.traceFile()))["objects"];
    };
    const json first = dumped();
    EXPECT_EQ(dumped(), first);

    eng::GameObject* moving = w.find("Moving");
    moving->setLocalPosition({-0.0f, 1, 0});
    moving->sprite().setColor({1, 1, 1, 0.25f});
    w.traceDump();
    const std::string line = lastLine(traced.traceFile());
    EXPECT_NE(line.find(R"("alpha":0.25,"behaviours":["TestProbe"],"order":0,"path":"Moving","rotation":0.0,"scale":[1.0,1.0],"x":-0.0,)"),
              std::string::npos) << line;
    moving->setLocalPosition({0, 1, 0});
    EXPECT_NE(dumped().dump().find(R"("x":0.0,"y":1.0)"), std::string::npos);

    w.find("Still")->destroy();
    w.frame(kFrame);
    w.createObject("Fresh");
    const json last = dumped();
    ASSERT_EQ(last.size(), 2u);
    EXPECT_EQ(last[0]["path"], "Moving");
    EXPECT_EQ(last[1]["path"], "Fresh");
    EXPECT_FALSE(last[1].contains("alpha"));
}

}  // namespace
