// The content check holds a station's scene to what the tool it hands out looks up, whichever
// of the two is registered first, next to the chain's own faults (a Next that leads nowhere,
// a scene no load reaches).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/scene/content_check.h"
#include "game/core/scene_needs.h"
#include "game/core/station/station_controller.h"
#include "game/core/tool/tool_drag.h"

namespace {

namespace fs = std::filesystem;

template <int N> class OrderTool : public game::ToolDrag {};

// A station that is only its tool: no car, no board, no finish of its own.
template <int N> class OrderObj : public game::Station<OrderObj<N>> {
public:
    static const game::StationSetup& Setup() {
        static const game::StationSetup setup{.toolBehaviour = N == 0 ? "OrderToolA" : "OrderToolB",
                                              .car = {.present = false},
                                              .board = {.present = false},
                                              .finish = {.present = false}};
        return setup;
    }
};

const bool registered = [] {
    auto& r = eng::Registry::global();
    game::registerTool<OrderTool<0>>(r, "OrderToolA").needs(game::sceneObject("Gadget", "sprite"));
    game::registerStation<OrderObj<0>>(r, "OrderStationA");
    game::registerStation<OrderObj<1>>(r, "OrderStationB");
    game::registerTool<OrderTool<1>>(r, "OrderToolB").needs(game::sceneObject("Gadget", "sprite"));
    return true;
}();

TEST(StationNeeds, TheCheckReportsTheSameFaultsWhicheverIsRegisteredFirst) {
    fs::path dir = fs::path(::testing::TempDir()) / "station_needs_order";
    fs::remove_all(dir);
    fs::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes" / "build.json") << R"(["Menu", "Wsah", "Work"])";
    std::ofstream(dir / "scenes" / "Menu.json") << R"({"objects": []})";
    std::ofstream(dir / "scenes" / "Wash.json") << R"({"objects": []})";
    std::ofstream(dir / "scenes" / "Work.json") << R"({"objects": [
        {"name": "Controller", "behaviours": [{"type": "OrderStationA", "fields": {"Drag": ["Gadget"]}},
                                              {"type": "OrderStationB", "fields": {"Drag": ["Gadget"]}}]},
        {"name": "Gadget"}]})";
    std::string all;
    for (const std::string& e : eng::checkContent(dir).errors) all += e + "\n";
    for (const char* fault : {
             "build.json: scene \"Wsah\" has no file: the Next of \"Menu\" leads nowhere",
             "Wash.json: no load reaches it: the scene is not on the chain in build.json",
             "Work.json: Gadget: needs a sprite (for OrderStationA)",
             "Work.json: Gadget: needs a sprite (for OrderStationB)",
         })
        EXPECT_NE(all.find(fault), std::string::npos) << fault << "\n--- got:\n" << all;
}

}  // namespace
