#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/edge_anchor.h"
#include "tests/engine/world_fixture.h"

namespace {

using namespace enginetest;
using testsupport::near;

// Edge controls keep their distance to the real screen's edges on every shape, and at least
// the safe margin (4 % of the screen's height: 0.256 units at 16:9), measured where they
// rest; their local positions never change.
class EdgeAnchorTest : public WorldTest {
protected:
    void play(const std::string& objects, int screenW = 1280, int screenH = 720) {
        traced.writeScene("Edges", R"({"objects": [)" + objects + "]}");
        w.camera().setScreenSize(screenW, screenH);
        ASSERT_TRUE(w.loadSceneNow("Edges")) << traced.errors().front();
        frames(w, 1);
    }
    eng::Vec3 at(const std::string& name) { return w.find(name)->position(); }
};

// A button 1 unit square, 1 unit in from the right edge and 0.8 above the bottom at 16:9.
const std::string kCorner = R"({"name": "Home", "position": [4.19, -1.7], "anchor": {"edge": "bottomRight"},
                                "collider": {"size": [1, 1]}, "children": [{"name": "Ring", "position": [0, 0.2]}]})";
// A bar along the bottom, parked below the view, whose button rests 0.15 above the edge.
const std::string kBar = R"({"name": "Bar", "position": [-1, -4.3], "anchor": {"edge": "bottom", "rest": [-1, -2.6]},
                             "sprite": {"size": [5, 1.3]},
                             "children": [{"name": "Btn", "position": [0, 0.05], "collider": {"size": [1, 1]}}]})";

TEST_F(EdgeAnchorTest, ACornerControlKeepsItsDistanceToTheRealEdgesOnEveryShape) {
    struct Case { int w, h; eng::Vec3 world; };
    const Case cases[] = {
        {1280, 720, {4.19f, -1.7f, 0}},            // as the scene puts it
        {960, 720, {4.19f, -1.7f - 1.0667f, 0}},    // 4:3: 1.07 more below the view
        {1584, 720, {4.19f + 1.3511f, -1.7f, 0}},   // 2.2:1: 1.35 more on the right
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        play(kCorner, c.w, c.h);
        EXPECT_TRUE(near(at("Home"), c.world));
        EXPECT_TRUE(near(at("Home/Ring"), c.world + eng::Vec3{0, 0.2f, 0}));
        EXPECT_TRUE(near(w.find("Home")->localPosition(), {4.19f, -1.7f, 0}));
        // A tap on it still lands: the collider moved with it.
        eng::Vec2 px = w.camera().worldToScreen(c.world);
        EXPECT_NE(w.input().hit(w.camera().screenToWorld(px)), nullptr);
    }
}

TEST_F(EdgeAnchorTest, ABarRestingInsideTheMarginIsHeldAtTheMarginAndItsTweensStayInItsOwnPlace) {
    for (auto [sw, sh] : {std::pair{1280, 720}, {960, 720}}) {
        SCOPED_TRACE(std::to_string(sw) + "x" + std::to_string(sh));
        play(kBar, sw, sh);
        const float margin = w.camera().safeMargin(), more = w.camera().screenHalfExtents().y - 3.2f;
        // At rest the button's bottom would be 0.15 above the view's edge: lifted to the margin.
        const float lift = margin - 0.15f;
        EXPECT_TRUE(near(at("Bar"), {-1, -4.3f - more + lift, 0}));
        w.tweens().move(w.find("Bar")).y(-2.6f).time(0.5f).local();
        seconds(w, 1);
        EXPECT_TRUE(near(w.find("Bar")->localPosition(), {-1, -2.6f, 0}));
        const float bottom = at("Bar/Btn").y - 0.5f, screenBottom = -w.camera().screenHalfExtents().y;
        EXPECT_NEAR(bottom - screenBottom, margin, 1e-3);
    }
}

TEST_F(EdgeAnchorTest, AControlClearOfTheMarginDoesNotMoveAtSixteenByNineAndAParkedOneIsNotPulledIn) {
    // The corner button is 0.69 from the right and 0.8 from the bottom: clear. A bar parked
    // below the view, told no rest, stays parked.
    play(kCorner + R"(, {"name": "Parked", "position": [0, -4.5], "anchor": {"edge": "bottom"}, "collider": {"size": [1, 1]}})");
    EXPECT_TRUE(near(at("Home"), {4.19f, -1.7f, 0}));
    EXPECT_TRUE(near(at("Parked"), {0, -4.5f, 0}));
    // Set where it stands, it stays there.
    w.find("Home")->setPosition({1, 1, 0});
    EXPECT_TRUE(near(at("Home"), {1, 1, 0}));
}

TEST_F(EdgeAnchorTest, ABadAnchorIsAnErrorNamingTheObject) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"edge": "middle"})", "anchor needs an \"edge\""},
        {R"({})", "anchor needs an \"edge\""},
        {R"("bottom")", "\"anchor\" must be an object"},
        {R"({"edge": "left", "rest": [1]})", "\"rest\" must be [x, y]"},
        {R"({"edge": "left", "rest": [1, 1e9]})", "\"rest\": every number must be from"},
        {R"({"edge": "left", "side": 1})", "unknown key \"side\""},
    };
    for (auto& [anchor, message] : cases) {
        traced.writeScene("Bad", R"({"objects": [{"name": "Btn", "anchor": )" + anchor + "}]}");
        EXPECT_FALSE(w.loadSceneNow("Bad")) << anchor;
        std::vector<std::string> errors = traced.errors();
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(errors[errors.size() - 2].find("Bad.json: Btn: " + message), std::string::npos)
            << anchor << ": " << errors[errors.size() - 2];
    }
}

}  // namespace
