// The game's chain of scenes, as build.json gives it: the whole content passes the check,
// so a misspelt entry or a scene left off the chain fails here with the check's own words.
#include "tests/game/game_world.h"

#include "engine/scene/build_order.h"
#include "game/core/state/scene_table.h"

namespace {

using namespace gametest;

TEST(SceneChain, TheShippedContentPassesTheContentCheck) {
    game::registerGameTypes(eng::Registry::global());
    eng::ContentReport report = eng::checkContent(kContent);
    std::string all;
    for (const std::string& e : report.errors) all += e + "\n";
    EXPECT_EQ(all, "");
    EXPECT_EQ(report.scenes, int(eng::readBuildOrder(kContent).scenes.size()));
}

// Each station's Next is the scene after its own; the rim station joins only with its setting.
TEST(SceneChain, EveryStationLeadsToTheSceneAfterItsOwn) {
    eng::BuildOrder order = eng::readBuildOrder(kContent);
    ASSERT_EQ(order.error, "");
    EXPECT_EQ(order.scenes.front(), "1Menu");
    EXPECT_EQ(eng::nextOnChain(order, "1Menu", {}), game::scenes::Selection);
    EXPECT_EQ(eng::nextOnChain(order, game::scenes::Selection, {}), game::scenes::Washing);
    EXPECT_EQ(eng::nextOnChain(order, "11Stickers", {}), "13Bumpers");
    EXPECT_EQ(eng::nextOnChain(order, "11Stickers", {{"rimStation", true}}), "12Tyres");
    EXPECT_EQ(eng::nextOnChain(order, "14Final", {}), "");
}

}  // namespace
