// The privacy panel's link to the full policy: there only when the build sets its address,
// and out through the one link-out path.
#include "tests/game/game_world.h"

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

TEST_F(Policy, WithoutAnAddressThereIsNoButton) {
    openPanel();
    drive->frames(1);
    EXPECT_EQ(obj("PolicyBtn"), nullptr);
    EXPECT_NE(obj("OkBtn"), nullptr);
}

}  // namespace
