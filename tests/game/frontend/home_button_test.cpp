// The way home from every scene after the menu: a button in the bottom-right corner that
// goes to the first scene only when held for a second (a ring fills meanwhile), never on a
// short tap; the back key does the same in those scenes, once.
#include "tests/game/game_world.h"

#include "engine/backend/headless/driver.h"
#include "engine/physics/box_collider.h"
#include "engine/render/sprite_renderer.h"
#include "game/frontend/home_button.h"

namespace {

using namespace gametest;
using game::HomeHold;

class Home : public GameWorld {
public:
    // Scene loading may fail, but gtest's ASSERT macros cannot be used in a constructor, so a
    // failed load is recorded with ADD_FAILURE and the test body still runs.
    explicit Home(const std::string& scene) {
        installMonetisation();
        game::installHomeButton(*world);
        if (!world->loadSceneNow(scene)) ADD_FAILURE() << scene << " did not load";
        drive->frames(2);
    }
    // The loads asked for so far, by build index.
    std::vector<int> requests() {
        std::vector<int> out;
        // Scene events without a "request" key are passed over. A request that carries no index
        // becomes -2, which can never match the expected 0.
        for (auto& e : traced("scene"))
            if (e.contains("request")) out.push_back(e.value("index", -2));
        return out;
    }
    eng::Vec3 button() { return eng::HeadlessDriver::centre(obj("HomeHold")); }
    // Reads the fill from the world's dump: -1 means there is no HomeHold object, 0 that it is
    // there with nothing held. A check against 0 therefore also shows that the button still
    // exists.
    float hold() {
        const nlohmann::json dump = world->dump();
        for (const auto& o : dump["objects"])
            if (o["path"] == "HomeHold") return o.value("hold", 0.0f);
        return -1;
    }
};

TEST(HomeButton, FromEveryScenePastTheMenuAShortTapDoesNothingAndAHoldGoesHome) {
    const std::vector<std::string> chain = eng::readBuildOrder(kContent).scenes;
    ASSERT_GT(chain.size(), 2u);
    // Starts at 1 because index 0 is the menu, which has no button.
    for (size_t i = 1; i < chain.size(); ++i) {
        SCOPED_TRACE(chain[i]);
        Home h(chain[i]);
        eng::GameObject* home = h.obj("HomeHold");
        ASSERT_NE(home, nullptr);
        const eng::Camera& view = h.world->camera();
        eng::Vec3 at = h.button();
        // halfHeight times aspect is half the view's width, so the button must lie beyond the
        // midpoint between centre and right edge. With halfHeight 5 and aspect 1.5 that is more
        // than 3.75 right of the centre.
        EXPECT_GT(at.x, view.position.x + view.halfHeight * view.aspect / 2) << "on the right";
        EXPECT_LT(at.y, view.position.y - view.halfHeight / 2) << "at the bottom";
        EXPECT_EQ(h.world->input().hit(at), home->get<eng::BoxCollider>()) << "nothing covers it";

        h.drive->press(at);
        h.drive->wait(0.4);
        EXPECT_GT(h.hold(), 0.3f) << "the ring fills while held";
        EXPECT_TRUE(home->child(0)->sprite().enabled());
        h.drive->release();
        // Together with the 0.4 s press this outlasts the full hold, so a count that went on after
        // the release would show up as a request.
        h.drive->wait(1.5);
        EXPECT_TRUE(h.requests().empty()) << "a short hold lets go";
        EXPECT_FALSE(home->child(0)->sprite().enabled()) << "and the ring empties";

        h.drive->press(h.button());
        // The two waits straddle the limit by 0.1 s on each side. Comparing the whole list with
        // {0} also fails if the hold asks twice.
        h.drive->wait(HomeHold::kHoldSeconds - 0.1f);
        EXPECT_TRUE(h.requests().empty()) << "not before a second";
        h.drive->wait(0.2f);
        EXPECT_EQ(h.requests(), std::vector<int>{0});
        h.drive->release();
        h.drive->frames(2);
        EXPECT_EQ(h.world->sceneName(), chain[0]);
        EXPECT_EQ(h.obj("HomeHold"), nullptr) << "none in the menu";
    }
}

TEST(HomeButton, AFingerThatSlidesOffLetsGo) {
    Home h("5EngineRepairing");
    h.drive->press(h.button());
    h.drive->wait(0.5);
    // The finger leaves halfway through the hold and stays down for another second, so only
    // leaving the button can have stopped the count.
    h.drive->move(h.button() + eng::Vec3{-1.5f, 0.5f, 0}, 0.1f);
    h.drive->wait(1);
    EXPECT_TRUE(h.requests().empty());
    EXPECT_EQ(h.hold(), 0);
}

TEST(HomeButton, TheBackKeyGoesHomeOnceAndTheMenuKeepsItsExitDialog) {
    struct Case {
        const char* scene;
        std::vector<int> requests;
    };
    const Case cases[] = {
        {"3Washing", {0}},
        {"8TyreRepair", {0}},
        {"14Final", {0}},
        {"2Selection", {0}},  // the selection's own load, not a second one
        {"1Menu", {}},        // the exit dialog instead
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        Home h(c.scene);
        h.drive->wait(4.5);
        h.drive->escape();
        h.drive->frames(1);
        EXPECT_EQ(h.requests(), c.requests);
    }
    Home menu("1Menu");
    menu.drive->wait(4.5);
    menu.drive->escape();
    menu.drive->wait(0.4);
    EXPECT_NEAR(menu.obj("ExitBox")->position().x, 0, 1e-3);
    EXPECT_EQ(menu.obj("HomeHold"), nullptr);
}

}  // namespace
