// The mirror repair station on the real content: the broken mirror's tap and fall, the
// chosen car's new mirror for every car of the selection, and the placing.
#include "tests/game/game_world.h"

#include "engine/render/sprite_renderer.h"
#include "game/core/state/game_manager.h"
#include "game/stations/repair/mirror/mirror_drag.h"
#include "game/stations/repair/mirror/mirror_obj.h"

namespace {

using namespace gametest;
using eng::HeadlessDriver;

// The index is the car number: it goes into carNmbr, picks the child of "Cars" and gives the
// colour in the names of the mirror and its place. Reordering this list alone would make the first
// test look for the wrong mirror.
const char* kCars[] = {"Red", "Blue", "Yellow", "Green", "Pink", "Orange"};

class Mirror : public GameWorld {
public:
    explicit Mirror(int car = 0) {
        // Set before the load, so that the scene starts with the right car. GameManager is reached
        // through a static Instance(), and assigning the number here keeps a value such as the 9
        // used further down out of the next Mirror.
        game::GameManager::Instance().carNmbr = car;
        if (!world->loadSceneNow("7MirrorRepairing")) ADD_FAILURE() << "7MirrorRepairing did not load";
    }
    // The broken mirror is tapped once the car has arrived, and the new one has come.
    void swap() {
        drive->wait(3.6);
        drive->tap("MirrBreak");
        drive->wait(2.6);
    }
    // Leaves the finger down. A mirror is fitted by reaching its place, not by letting go, so the
    // caller can check the result first and then has to release.
    void carry(std::string_view mirror, std::string_view to) {
        drive->press(HeadlessDriver::centre(obj(mirror)));
        drive->move(HeadlessDriver::centre(obj(to)), 0.3);
    }
};

TEST(Mirror, OnlyTheChosenCarsNewMirrorComesAndFitsOnThatCar) {
    for (int car = 0; car < 6; ++car) {
        Mirror w(car);
        std::string mine = std::string("Mirror") + kCars[car];
        w.swap();
        eng::GameObject* drager = w.obj("Drager");
        // Comparing each child's state with its name checks both directions at once: for car 2,
        // "MirrorYellow" must be shown and the others hidden.
        for (eng::GameObject* m : drager->children())
            EXPECT_EQ(m->activeSelf(), m->name() == mine) << m->name() << " for car " << car;
        ASSERT_NE(w.obj(mine)->get<game::MirrorDrag>(), nullptr) << mine;

        w.carry(mine, "P" + mine);
        EXPECT_EQ(w.obj(mine), nullptr) << "placed, it vanishes";
        // The place is looked up inside the chosen car's own child, so a mirror fitted on another
        // car would not pass.
        eng::GameObject* place = w.obj("Cars")->child(car)->findChild("P" + mine);
        ASSERT_NE(place, nullptr);
        EXPECT_FLOAT_EQ(place->sprite().color.a, 1);
        w.drive->release();
        w.drive->wait(1.0);
        EXPECT_TRUE(w.world->tweens().hasTween(w.obj("NextBtn")));
    }
}

TEST(Mirror, TheBrokenMirrorTakesOneTapOnlyOnceTheCarHasArrived) {
    Mirror w;
    w.drive->wait(2.0);
    w.drive->tap("MirrBreak");
    w.drive->wait(2.0);
    EXPECT_FALSE(w.obj("Drager")->child(0)->activeSelf()) << "a tap before the car arrives does nothing";

    w.drive->wait(1.0);
    // 5 s after the load the broken mirror is enabled, which shows that the early tap did not use
    // up the one tap it takes.
    EXPECT_TRUE(w.enabled("MirrBreak"));
    w.drive->tap("MirrBreak");
    w.drive->frames(1);
    EXPECT_FALSE(w.enabled("MirrBreak"));
    // Read after the first tap has had its frame, so a burst made by that frame is already
    // included and the later comparison is about the second tap.
    int bursts = w.plays("ParSound");
    w.drive->tap("MirrBreak");
    w.drive->wait(1.0);
    EXPECT_EQ(w.plays("ParSound"), bursts) << "a second tap does nothing";
    EXPECT_LT(w.obj("MirrBreak")->localPosition().y, -5);
}

TEST(Mirror, LetGoAwayFromItsPlaceTheMirrorGoesHomeAndHidesTheHint) {
    Mirror w;
    w.swap();
    eng::Vec3 home = w.obj("MirrorRed")->localPosition();
    w.drive->press(HeadlessDriver::centre(w.obj("MirrorRed")));
    w.drive->move({-3, 2, 0}, 0.3);
    // The hint is at half alpha while the mirror is held away from its place. After the release it
    // must be back at 0, and the mirror keeps its MirrorDrag so that it can be carried again.
    EXPECT_FLOAT_EQ(w.obj("PMirrorRed")->sprite().color.a, 0.5f);
    w.drive->release();
    EXPECT_TRUE(near(w.obj("MirrorRed")->localPosition(), home));
    EXPECT_FLOAT_EQ(w.obj("PMirrorRed")->sprite().color.a, 0);
    EXPECT_NE(w.obj("MirrorRed")->get<game::MirrorDrag>(), nullptr);
}

TEST(Mirror, ACarNumberPastTheNewMirrorsIsReportedAndNothingBreaks) {
    Mirror w;
    w.drive->wait(3.6);
    // Changed after the car has arrived, so the scene was set up for car 0 and the tap is what
    // meets the bad number. Drager has six children, so 9 lies past the last index, 5.
    game::GameManager::Instance().carNmbr = 9;
    w.drive->tap("MirrBreak");
    w.drive->wait(2.6);
    bool told = false;
    for (auto& e : w.traced("error")) told |= e["text"].get<std::string>().find("Drager") != std::string::npos;
    EXPECT_TRUE(told);
    for (eng::GameObject* m : w.obj("Drager")->children()) EXPECT_FALSE(m->activeSelf());
}

TEST(Mirror, ContentCheckWantsANewMirrorWithItsPlaceForEveryCar) {
    // The green car's mirror piece without the new mirror's place.
    std::string all = checkChangedScene("7MirrorRepairing",
                                        {{R"(, "PMirrorGreen": {"position": [1.56, 0.37]})", ""},
                                         {R"("Car": "Green"}, "set")", R"("Car": "Green"}, "leaveOut": ["PMirrorGreen"], "set")"}});
    EXPECT_NE(all.find("Drager/MirrorGreen (piece \"new_mirror\"): needs its placeholder \"PMirrorGreen\" (for MirrorObj)"), std::string::npos)
        << all;
    // A seventh car with no new mirror of its own.
    all = checkChangedScene("7MirrorRepairing", {{R"("add": {)", R"("add": {"Cars": [{"name": "CarPurple"}],)"}});
    // The extra car makes seven children of "Cars" against six mirrors. Car number 6 would then
    // have no mirror to show, the situation the previous test provokes at run time.
    EXPECT_NE(all.find("Drager: needs a child for each of the 7 children of \"Cars\", has 6 (for MirrorObj)"),
              std::string::npos)
        << all;
}

}  // namespace
