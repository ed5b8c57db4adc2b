// The privacy panel's link to the full policy: there only when the build sets its address,
// and out through the one link-out path.
#include "tests/game/game_world.h"

#include <algorithm>

#include "engine/render/sprite_renderer.h"

namespace {

class Policy : public ::testing::Test, public gametest::GameWorld {
protected:
    void openPanel() {
        installMonetisation();
        ASSERT_TRUE(world->loadSceneNow("1Menu"));
        drive->wait(4.5);
        ASSERT_TRUE(drive->tap("privacybtn"));
    }
};

TEST_F(Policy, TheFullTextOpensAtTheSetAddress) {
    world->settings()["privacyPolicyUrl"] = "https://example.org/privacy";
    openPanel();
    ASSERT_TRUE(drive->tap("PolicyBtn"));
    auto urls = traced("url");
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_EQ(urls[0]["url"], "https://example.org/privacy");
}

// The middle of the row of Music, Sounds and OK on the panel, by their pictures' edges.
float rowMiddle(gametest::GameWorld& w) {
    float left = 1e9f, right = -1e9f;
    for (const char* name : {"MusicBtn", "SoundsBtn", "OkBtn"}) {
        eng::GameObject* b = w.obj(name);
        float half = b->get<eng::SpriteRenderer>()->size.x / 2;
        left = std::min(left, b->position().x - half);
        right = std::max(right, b->position().x + half);
    }
    return (left + right) / 2;
}

TEST_F(Policy, WithoutAnAddressThereIsNoButtonAndTheRowStandsCentred) {
    openPanel();
    drive->frames(1);
    EXPECT_EQ(obj("PolicyBtn"), nullptr);
    EXPECT_NE(obj("OkBtn"), nullptr);
    EXPECT_NEAR(rowMiddle(*this), obj("Panel")->position().x, 1e-4);
    EXPECT_LT(obj("SoundsBtn")->position().x, obj("OkBtn")->position().x) << "the row keeps its order";
}

TEST_F(Policy, WithAnAddressTheRowStaysAsTheSceneLaysItOut) {
    world->settings()["privacyPolicyUrl"] = "https://example.org/privacy";
    openPanel();
    drive->frames(1);
    EXPECT_NEAR(obj("MusicBtn")->localPosition().x, -2.6f, 1e-4);
    EXPECT_NEAR(obj("OkBtn")->localPosition().x, 0, 1e-4);
}

}  // namespace
