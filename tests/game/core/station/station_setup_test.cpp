// The template's variant columns, from a station that is nothing but its setup: a bar
// moved on y alone with a spring, every button of the bar armed at once, a board
// sequence without a burst that disables the board's collider at its end, a tinted tool
// button with its own wait, and a Next button elsewhere with the cheer before the burst.
#include "tests/game/game_world.h"

#include "engine/physics/box_collider.h"
#include "engine/render/sprite_renderer.h"
#include "game/core/station/pulse.h"
#include "game/core/station/station_controller.h"

namespace {

using namespace gametest;

class VariantsObj : public game::Station<VariantsObj> {
public:
    static const game::StationSetup& Setup() {
        static const game::StationSetup setup{
            .toolBehaviour = "selectEffect",
            .board =
                {
                    .burst = false,
                    .collider = game::ColliderOff::AtEnd,
                    .bar = {.object = "Bar", .y = -2, .speed = 5, .ease = eng::Ease::Spring},
                    .arm = game::Arm::barButtons("Bar"),
                    .colliderWait = 1,
                },
            .toolButtons = {{.sequence = "PartClick",
                             .button = "PartBtn",
                             .tool = "Part",
                             .y = 0,
                             .tint = eng::Color{1, 0.38f, 1, 1},
                             .wait = 1.5f}},
            .finish = {.x = 5, .y = 1, .delay = 0.2f, .cheerFirst = true},
        };
        return setup;
    }
};

class Variants : public GameWorld {
public:
    explicit Variants(float frameTime = 1.0f / 60) : GameWorld(kFixtures, frameTime) {
        static bool registered = false;
        if (!registered) game::registerStation<VariantsObj>(eng::Registry::global(), "VariantsObj");
        registered = true;
        if (!world->loadSceneNow("Template")) ADD_FAILURE() << "Template did not load";
        drive->frames(1);
    }
    VariantsObj* controller() { return obj("Controller")->get<VariantsObj>(); }
    bool choicesEnabled(bool all) {
        int on = 0;
        for (eng::GameObject* c : obj("Bar")->children()) on += c->button().enabled();
        return all ? on == 3 : on > 0;
    }
};

TEST(StationSetup, BoardSequenceSlidesTheBarOnYWithASpringArmsItsButtonsAndDropsTheColliderLast) {
    Variants w;
    w.drive->wait(1.0);  // 1.94 units at 4 a second after 0.4 s
    ASSERT_TRUE(w.enabled("Board"));
    int bursts = w.plays("ParSound");

    w.drive->tap("Board");
    w.drive->frames(1);
    EXPECT_FALSE(w.enabled("Board"));
    EXPECT_TRUE(w.obj("Board")->collider().enabled());
    EXPECT_EQ(w.plays("ParSound"), bursts);  // no burst in this board sequence

    // 3 units at 5 a second; a spring overshoots the target before settling on it.
    eng::GameObject* bar = w.obj("Bar");
    float highest = -5;
    for (int f = 1; f <= 45; ++f) {
        w.drive->frames(1);
        highest = std::max(highest, bar->localPosition().y);
        EXPECT_FLOAT_EQ(bar->localPosition().x, 1);
        // Every button of the bar at once, 0.3 s after the sequence's first step.
        if (f == 17) {
            EXPECT_FALSE(w.choicesEnabled(false));
        }
        if (f == 19) {
            EXPECT_TRUE(w.choicesEnabled(true));
        }
    }
    EXPECT_EQ(w.obj("Bar")->child(1)->get<game::ScaleBtnEffect>(), nullptr);
    EXPECT_GT(highest, -2.0f + 0.01f);
    w.drive->wait(0.2);
    EXPECT_NEAR(bar->localPosition().y, -2.0f, 1e-4f);

    // The collider goes a second after the arming.
    w.drive->wait(0.2);
    EXPECT_TRUE(w.obj("Board")->collider().enabled());
    w.drive->wait(0.2);
    EXPECT_FALSE(w.obj("Board")->collider().enabled());
}

TEST(StationSetup, ToolButtonTintsItselfMovesTheToolOnYAloneAndWaitsItsOwnTime) {
    Variants w;
    game::armButton(w.obj("PartBtn"));
    w.drive->tap("PartBtn");
    w.drive->frames(1);
    eng::Color tint = w.obj("PartBtn")->sprite().color;
    EXPECT_FLOAT_EQ(tint.g, 0.38f);
    EXPECT_FALSE(w.enabled("PartBtn"));
    EXPECT_EQ(w.obj("PartBtn")->get<game::ScaleBtnEffect>(), nullptr);

    w.drive->wait(1.4);
    eng::GameObject* part = w.obj("Part");
    EXPECT_TRUE(near(part->localPosition(), {2, 0, 0}));
    EXPECT_EQ(part->get<game::selectEffect>(), nullptr);
    w.drive->wait(0.15);
    EXPECT_NE(part->get<game::selectEffect>(), nullptr);
    EXPECT_NE(part->get<game::ScaleBtnEffect>(), nullptr);
    EXPECT_EQ(w.controller()->c, 0);
}

TEST(StationSetup, FinishCheersBeforeTheBurstAndSendsTheNextButtonToItsOwnPlace) {
    Variants w;
    size_t before = w.traced("sound").size();
    w.controller()->finish();
    w.drive->frames(1);
    auto sounds = w.traced("sound");
    ASSERT_EQ(sounds.size(), before + 2);
    EXPECT_EQ(sounds[before]["object"].get<std::string>().rfind("TaskSounds", 0), 0u);
    EXPECT_EQ(sounds[before + 1]["object"], "ParSound");

    w.drive->wait(2.0);
    EXPECT_TRUE(near(w.obj("NextBtn")->localPosition(), {5, 1, 0}));
}

}  // namespace
