// The choice stations on the real content: a tap on a bar's button puts that variant on
// the car and stores it, earlier choices come back at scene start, a second tap replaces
// the first, and the rim station joins the chain only when the settings ask for it.
#include "tests/game/game_world.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <utility>

#include "engine/render/sprite_renderer.h"
#include "game/core/state/game_manager.h"
#include "game/stations/custom/choices/front_lights_obj.h"
#include "game/stations/custom/choices/stickers_obj.h"

namespace {

using namespace gametest;
using game::GameManager;

class Choices : public GameWorld {
public:
    Choices() = default;
    explicit Choices(const char* scene) { load(scene); }
    void load(const char* scene) {
        if (!world->loadSceneNow(scene)) ADD_FAILURE() << scene << " did not load";
    }
    // The car has arrived, the board is tapped and the bar's buttons are armed.
    void openBar() {
        drive->wait(3.7);
        drive->tap("Board");
        drive->wait(0.4);
    }
    std::vector<std::string> shown(std::string_view group) {
        std::vector<std::string> out;
        for (eng::GameObject* v : obj(group)->children())
            if (v->activeSelf()) out.push_back(v->name());
        return out;
    }
    bool allEnabled(std::string_view bar) {
        for (eng::GameObject* b : obj(bar)->children())
            if (!b->button().enabled()) return false;
        return true;
    }
    // The scene the last load request asked for.
    std::string requested() {
        std::string name;
        for (auto& e : traced("scene"))
            if (e.contains("request")) name = e.value("name", "");
        return name;
    }
};

TEST(Choices, FrontThenBackLightAreShownStoredAndBringTheNextButton) {
    Choices w("9FrontsLight");
    w.openBar();
    EXPECT_TRUE(w.allEnabled("FrontBar"));
    EXPECT_FALSE(w.allEnabled("BackBar"));
    w.drive->tap("FrontBarBtn2");
    w.drive->frames(1);
    // The back lights can be tapped at once, while their bar is still coming up.
    EXPECT_TRUE(w.allEnabled("BackBar"));
    EXPECT_TRUE(w.world->tweens().hasTween(w.obj("BackBar")));
    EXPECT_EQ(w.shown("FrontsLight"), std::vector<std::string>{"FrontLight2"});
    EXPECT_EQ(GameManager::Instance().FrontL, 1);
    EXPECT_FALSE(w.world->tweens().hasTween(w.obj("NextBtn"))) << "one choice is not the end of this station";

    w.drive->wait(0.3);  // the two bars cross on their ways
    w.drive->tap("BackBarBtn4");
    w.drive->wait(1.5);
    EXPECT_EQ(w.shown("BackLights"), std::vector<std::string>{"BackLight4"});
    EXPECT_EQ(GameManager::Instance().BackL, 3);
    EXPECT_NEAR(w.obj("NextBtn")->localPosition().x, 3.83, 1e-3);
    EXPECT_NEAR(w.obj("BackBar")->localPosition().y, -4.43, 1e-3);
    EXPECT_TRUE(w.allEnabled("FrontBar")) << "a bar that has left keeps its buttons enabled";
    w.drive->tap("NextBtn");
    w.drive->frames(1);
    EXPECT_EQ(w.requested(), "10TopLight");
}

TEST(Choices, ASecondTapBeforeTheBarLeavesReplacesTheVariantAndFinishesAgain) {
    Choices w("11Stickers");
    w.openBar();
    w.drive->tap("StickersBarBtn1");
    int bursts = w.plays("ParSound"), cheers = w.plays("TaskSounds");
    // The bar springs away fast: the second finger comes at once.
    w.drive->tap("StickersBarBtn5");
    w.drive->frames(1);
    EXPECT_EQ(w.shown("Stickers"), std::vector<std::string>{"Sticker5"});
    EXPECT_EQ(GameManager::Instance().Sticker, 4);
    // The choice's burst and cheer, then the finish's in the next frame.
    EXPECT_EQ(w.plays("ParSound") - bursts, 2);
    EXPECT_EQ(w.plays("TaskSounds") - cheers, 2);
}

TEST(Choices, EarlierChoicesComeBackAtSceneStartButNotTheRimOrTheColourWhereTheyDoNot) {
    auto remember = [] {
        GameManager& gm = GameManager::Instance();
        gm.carNmbr = 3;
        gm.FrontL = 2, gm.BackL = 1, gm.TopL = 3, gm.Sticker = 5, gm.Color = 4, gm.Tyre = 2;
    };
    {
        Choices w;
        remember();
        w.load("13Bumpers");
        w.drive->frames(1);
        EXPECT_EQ(w.shown("FrontsLight"), std::vector<std::string>{"FrontLight3"});
        EXPECT_EQ(w.shown("BackLights"), std::vector<std::string>{"BackLight2"});
        EXPECT_EQ(w.shown("TopLights"), std::vector<std::string>{"TopLight4"});
        EXPECT_EQ(w.shown("Stickers"), std::vector<std::string>{"Sticker6"});
        EXPECT_EQ(w.shown("CarBodyColors"), std::vector<std::string>{"Blue"});
        EXPECT_FLOAT_EQ(w.obj("CarBodyColors")->child(4)->sprite().color.a, 1);
        EXPECT_TRUE(w.shown("Tyres").empty()) << "no later scene shows the rim";
        EXPECT_TRUE(w.obj("Cars")->child(3)->activeSelf());
    }
    {
        Choices w;
        remember();
        w.load("12Tyres");
        w.drive->frames(1);
        EXPECT_TRUE(w.shown("CarBodyColors").empty()) << "the rim station leaves the colour out";
        EXPECT_EQ(w.shown("Stickers"), std::vector<std::string>{"Sticker6"});
        w.openBar();
        w.drive->tap("TyresBarBtn3");
        w.drive->frames(1);
        EXPECT_EQ(w.shown("Tyres"), std::vector<std::string>{"Rim3"});
        EXPECT_EQ(GameManager::Instance().Tyre, 2);
        EXPECT_EQ(w.obj("tyre1"), nullptr) << "the car's own wheel covers gave way to the rims";
        EXPECT_EQ(w.obj("tyre2"), nullptr);
    }
}

TEST(Choices, TheRimStationJoinsAfterTheStickersOnlyWhenTheSettingsAskForIt) {
    for (bool rims : {false, true}) {
        Choices w("11Stickers");
        if (rims) w.world->settings()["rimStation"] = true;
        w.openBar();
        w.drive->tap("StickersBarBtn2");
        w.drive->wait(1);
        w.drive->tap("NextBtn");
        w.drive->frames(1);
        EXPECT_EQ(w.requested(), rims ? "12Tyres" : "13Bumpers");
    }
}

}  // namespace

namespace {

// The boxes a bumper picture paints in its bumpers' colour (its ends), as fractions of
// the picture from its left and its top.
struct ArtBox {
    float left, top, right, bottom;
};
std::vector<ArtBox> bumperEnds(const std::string& art) {
    std::ifstream in(kContent / "art" / art);
    std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto number = [](const std::string& tag, const std::string& key) {
        size_t at = tag.find(" " + key + "=\"");
        return at == std::string::npos ? 0.0f : std::stof(tag.substr(at + key.size() + 3));
    };
    size_t header = svg.find("<svg");
    std::string box = svg.substr(svg.find("viewBox=\"", header) + 9);
    float viewW = 0, viewH = 0;
    std::sscanf(box.c_str(), "%*f %*f %f %f", &viewW, &viewH);
    std::vector<ArtBox> ends;
    for (size_t at = svg.find("<rect"); at != std::string::npos; at = svg.find("<rect", at + 1)) {
        std::string tag = svg.substr(at, svg.find('>', at) - at);
        if (tag.find("fill=\"url(#b)\"") == std::string::npos) continue;
        float x = number(tag, "x"), y = number(tag, "y");
        ends.push_back({x / viewW, y / viewH, (x + number(tag, "width")) / viewW, (y + number(tag, "height")) / viewH});
    }
    return ends;
}

// Each bumper picture is a rear and a front bumper at its two ends; on every car both stay
// clear of the wheels.
TEST(Choices, EveryCarsBumpersSitClearOfItsWheels) {
    Choices w("13Bumpers");
    eng::GameObject* cars = w.world->find("Cars");
    ASSERT_EQ(cars->childCount(), 6);
    for (eng::GameObject* car : cars->children()) {
        eng::GameObject* bumpers = car->child(6);
        eng::GameObject* wheels = car->child(8);
        ASSERT_EQ(bumpers->name(), "Bumpers");
        ASSERT_EQ(wheels->name(), "Wheels");
        for (eng::GameObject* bumper : bumpers->children()) {
            const auto* sprite = bumper->get<eng::SpriteRenderer>();
            const std::vector<ArtBox> ends = bumperEnds(sprite->art);
            ASSERT_EQ(ends.size(), 2u) << sprite->art;
            const eng::Vec3 at = bumper->position(), k = bumper->worldScale();
            const float w = sprite->size.x * k.x, h = sprite->size.y * k.y;
            for (const ArtBox& end : ends) {
                const float left = at.x - w / 2 + end.left * w, right = at.x - w / 2 + end.right * w;
                const float top = at.y + h / 2 - end.top * h, bottom = at.y + h / 2 - end.bottom * h;
                for (eng::GameObject* wheel : wheels->children()) {
                    const eng::Vec3 c = wheel->position();
                    const float r = wheel->get<eng::SpriteRenderer>()->size.x * wheel->worldScale().x / 2;
                    // The bumper's nearest point to the wheel's centre lies outside the wheel.
                    const float nx = std::clamp(c.x, left, right) - c.x, ny = std::clamp(c.y, bottom, top) - c.y;
                    EXPECT_GT(std::hypot(nx, ny), r) << car->name() << "/" << bumper->name() << " touches " << wheel->name();
                }
            }
        }
    }
}

}  // namespace
