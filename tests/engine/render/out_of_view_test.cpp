#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/engine/world_fixture.h"

namespace {

using namespace enginetest;

// A tool parked just beyond the view stays out of sight on a wide screen, which shows more
// world there, and is drawn again, with its children, once any of its pictures overlaps
// the view; its place and its collider never change.
class OutOfViewTest : public WorldTest {
protected:
    bool drawn(const std::string& art) {
        auto items = w.drawList().items;
        return std::any_of(items.begin(), items.end(), [&](const eng::DrawItem& i) { return i.art == art; });
    }
};

TEST_F(OutOfViewTest, AParkedToolShowsOnlyWhileItOverlapsTheView) {
    traced.writeScene("Park", R"({"objects": [
        {"name": "Tool", "position": [6.6, -2], "outOfView": {"hidden": true},
         "sprite": {"art": "tool.svg", "size": [1.4, 1.4]}, "collider": {"size": [1.4, 1.4]},
         "children": [{"name": "Tip", "position": [-0.5, 0], "sprite": {"art": "tip.svg", "size": [0.2, 0.2]}}]},
        {"name": "Plain", "position": [6.6, 2], "sprite": {"art": "plain.svg", "size": [1.4, 1.4]}}]})");
    w.camera().setScreenSize(1584, 720);  // 2.2:1: the screen reaches x = 7.04
    ASSERT_TRUE(w.loadSceneNow("Park"));
    frames(w, 1);
    EXPECT_FALSE(drawn("tool.svg"));
    EXPECT_FALSE(drawn("tip.svg"));
    EXPECT_TRUE(drawn("plain.svg")) << "what is not marked shows beyond the view";
    EXPECT_NE(w.input().hit({6.6f, -2, 0}), nullptr);

    // Slid in until its left edge is past the view's (5.69), it shows whole.
    w.find("Tool")->setLocalPosition({6.3f, -2, 0});
    frames(w, 1);
    EXPECT_TRUE(drawn("tool.svg"));
    EXPECT_TRUE(drawn("tip.svg"));
    EXPECT_TRUE(near(w.find("Tool")->position(), {6.3f, -2, 0}));

    // Below a tall screen's view (4:3 reaches y = -4.27) the same.
    w.camera().setScreenSize(960, 720);
    w.find("Tool")->setLocalPosition({3.8f, -4.42f, 0});
    frames(w, 1);
    EXPECT_FALSE(drawn("tool.svg"));
}

}  // namespace
