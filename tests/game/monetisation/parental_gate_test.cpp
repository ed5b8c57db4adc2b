// Links out of the game behind the grown-ups' check, on the real first scene: off, the rate
// button's link goes out at once (or, with nothing to hand it to, is only logged); on, only the three digits asked for in words, tapped in
// order on the shuffled keypad, let it out, and nothing behind the check can be tapped.
#include "tests/game/game_world.h"

#include <set>

#include "engine/render/sprite_renderer.h"
#include "game/monetisation/parental_gate.h"

namespace {

const char* kRateLink = "market://details?id=com.plombwixo.carservice";

class Gate : public ::testing::Test, public gametest::GameWorld {
protected:
    void SetUp() override {
        installMonetisation();
        ASSERT_TRUE(world->loadSceneNow("1Menu"));
        drive->wait(4.5);  // the menu is in place
    }
    void gateOn() { world->settings()["parentalGate"] = true; }
    size_t links() { return traced("url").size(); }
    bool gateShown() { return obj("ParentalGate/GatePanel") != nullptr; }
    game::ParentalGate& gate() { return *obj("ParentalGate")->get<game::ParentalGate>(); }
    std::string question() { return obj("GateQuestion")->get<eng::TextLabel>()->text; }
    void key(int digit) { ASSERT_TRUE(drive->tap("GateKey" + std::to_string(digit))); }
    // Where each key sits, by digit.
    std::vector<float> keyPlaces() {
        std::vector<float> places;
        for (int d = 0; d < 10; ++d) {
            eng::Vec3 p = obj("GateKey" + std::to_string(d))->localPosition();
            places.push_back(p.x * 10 + p.y);
        }
        return places;
    }
};

TEST_F(Gate, OffTheLinkGoesOutAtOnce) {
    ASSERT_TRUE(drive->tap("RateBtn"));
    ASSERT_EQ(links(), 1u);
    EXPECT_EQ(traced("url")[0]["url"], kRateLink);
    EXPECT_FALSE(gateShown());
}

TEST_F(Gate, ALinkWithNoHandlerIsLoggedAsNotOpenedAndTheMenuGoesOn) {
    eng::UrlOpener noHandler([](const std::string&, std::string& error) { return error = "no handler", false; },
                             [this](const std::string& line) { world->log(line); });
    world->platform().urls = &noHandler;
    ASSERT_TRUE(drive->tap("RateBtn"));
    drive->wait(0.5);
    EXPECT_EQ(links(), 0u);
    bool told = false;
    for (auto& e : traced("log")) told |= e["text"] == std::string("url not opened (no handler): ") + kRateLink;
    EXPECT_TRUE(told);
    EXPECT_TRUE(enabled("Play"));
    EXPECT_TRUE(enabled("RateBtn"));
}

TEST_F(Gate, TheDigitsAskedForInWordsOpenTheLinkOnce) {
    gateOn();
    ASSERT_TRUE(drive->tap("RateBtn"));
    ASSERT_TRUE(gateShown());
    const auto answer = gate().answer();
    const char* words[] = {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
    EXPECT_EQ(question(), std::string("Tap ") + words[answer[0]] + ", " + words[answer[1]] + ", " + words[answer[2]]);
    EXPECT_NE(answer[0], answer[1]);
    EXPECT_NE(answer[1], answer[2]);
    EXPECT_NE(answer[0], answer[2]);

    // A long hold on the card is no answer.
    drive->press(eng::HeadlessDriver::centre(obj("GateText")));
    drive->wait(5);
    drive->release();
    EXPECT_TRUE(gateShown());
    key(answer[0]);
    key(answer[1]);
    EXPECT_EQ(links(), 0u);
    key(answer[2]);
    ASSERT_EQ(links(), 1u);
    EXPECT_EQ(traced("url")[0]["url"], kRateLink);
    EXPECT_FALSE(gateShown());
    drive->wait(1);
    EXPECT_EQ(links(), 1u);
}

TEST_F(Gate, AWrongKeyAnywhereInTheAnswerClosesItAndOpensNothing) {
    gateOn();
    std::set<std::vector<float>> orders;
    for (int wrongAt = 0; wrongAt < game::ParentalGate::kDigits; ++wrongAt) {
        SCOPED_TRACE(wrongAt);
        ASSERT_TRUE(drive->tap("RateBtn"));
        ASSERT_TRUE(gateShown());
        orders.insert(keyPlaces());
        const auto answer = gate().answer();
        for (int i = 0; i < wrongAt; ++i) key(answer[size_t(i)]);
        key((answer[size_t(wrongAt)] + 1) % 10);
        EXPECT_FALSE(gateShown());
        drive->wait(0.5);
    }
    EXPECT_EQ(links(), 0u);
    EXPECT_EQ(orders.size(), 3u) << "every ask shuffles the keys afresh";
}

TEST_F(Gate, ClosedOrBackedOutNoLinkGoesAndTheMenuHearsNothing) {
    gateOn();
    for (const char* how : {"close", "back"}) {
        SCOPED_TRACE(how);
        ASSERT_TRUE(drive->tap("RateBtn"));
        ASSERT_TRUE(gateShown());
        // The shade catches taps meant for the menu behind it.
        ASSERT_TRUE(drive->tap("privacybtn"));
        EXPECT_EQ(obj("PrivacyPanel"), nullptr);
        ASSERT_TRUE(gateShown());
        if (std::string(how) == "close") {
            ASSERT_TRUE(drive->tap("GateClose"));
        } else {
            drive->escape();
        }
        EXPECT_FALSE(gateShown());
        drive->wait(0.5);
        EXPECT_NEAR(obj("ExitBox")->position().x, 10, 1e-3);  // the exit dialog stayed away
    }
    EXPECT_EQ(links(), 0u);
}

}  // namespace

namespace {

// Every key and line of the check lies on the card's cream inside (panel.svg: x 30..670 of
// 700, y 28..422 of 460 from the top), clear of its border, whatever the keys' shuffle.
TEST_F(Gate, EveryKeyAndLineStaysInsideTheCard) {
    gateOn();
    ASSERT_TRUE(drive->tap("RateBtn"));
    ASSERT_TRUE(gateShown());
    eng::GameObject* card = obj("GateCard");
    const eng::Vec2 size = card->get<eng::SpriteRenderer>()->size;
    const eng::Vec3 c = card->position();
    const float left = c.x - size.x / 2 + size.x * 30 / 700, right = c.x - size.x / 2 + size.x * 670 / 700;
    const float top = c.y + size.y / 2 - size.y * 28 / 460, bottom = c.y + size.y / 2 - size.y * 422 / 460;
    std::vector<std::string> keys{"GateClose"};
    for (int d = 0; d < 10; ++d) keys.push_back("GateKey" + std::to_string(d));
    for (const std::string& name : keys) {
        eng::GameObject* k = obj(name);
        eng::Vec2 half{k->get<eng::SpriteRenderer>()->size.x / 2, k->get<eng::SpriteRenderer>()->size.y / 2};
        eng::Vec3 p = k->position();
        EXPECT_TRUE(p.x - half.x >= left && p.x + half.x <= right && p.y - half.y >= bottom && p.y + half.y <= top)
            << name << " at " << p.x << ", " << p.y;
    }
    for (const char* name : {"GateText", "GateQuestion", "GateTyped"}) {
        eng::GameObject* line = obj(name);
        float half = line->get<eng::TextLabel>()->height / 2;
        EXPECT_TRUE(line->position().y - half >= bottom && line->position().y + half <= top) << name;
    }
}

}  // namespace
