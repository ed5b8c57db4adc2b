// In every station and the showcase a tap on the car, on the scenery and on a locked tool each answers with
// a sound and a motion in the trace and the dump, and changes nothing the game plays; after a
// locked tool a hand shows the tool the station's hint points at.
#include "tests/game/game_world.h"

#include <functional>
#include <optional>

#include "engine/physics/box_collider.h"
#include "engine/render/sprite_renderer.h"
#include "game/frontend/touch_answers.h"

namespace {

using namespace gametest;

// Climbs the parent chain starting at the object itself, so an object counts as within itself. A
// null object gives false.
bool within(const eng::GameObject* o, const eng::GameObject* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}

// Searches depth first, a parent before its children, and returns the first match or null. An
// inactive object cuts off its whole subtree, so whatever is found is active in the tree. The
// lambda receives itself as `self` because a lambda cannot call itself by name.
eng::GameObject* firstWhere(eng::World& w, const std::function<bool(eng::GameObject&)>& wanted) {
    eng::GameObject* found = nullptr;
    auto visit = [&](auto& self, eng::GameObject* o) -> void {
        if (found || !o->activeInTree()) return;
        if (wanted(*o)) {
            found = o;
            return;
        }
        for (eng::GameObject* c : o->children()) self(self, c);
    };
    for (eng::GameObject* r : w.roots()) visit(visit, r);
    return found;
}

class Station : public GameWorld {
public:
    explicit Station(const std::string& scene) {
        if (!world->loadSceneNow(scene)) ADD_FAILURE() << scene << " did not load";
        game::installTouchAnswers(*world);
    }
    bool inView(eng::Vec3 p) const {
        const eng::Camera& view = world->camera();
        return view.insideViewport(view.worldToScreen(p));
    }
    // Taps a world point; returns what answered it, with which motion, and whether `sound` played.
    struct Answer {
        std::string answerer, motion;
        bool sounded = false;
    };
    // The sound is judged by comparing its play count before and after the tap, so earlier taps
    // don't matter. The dump is taken one frame after the release, while the motion should still
    // be running; the closing wait gives it time to end before the next tap. If nothing answered,
    // both strings stay empty.
    Answer tapAt(eng::Vec3 at, const std::string& sound) {
        const int before = plays("TouchAnswers/" + sound);
        drive->press(at);
        drive->frames(2);
        drive->release();
        drive->frames(1);
        Answer a;
        const nlohmann::json dump = world->dump();
        for (const auto& o : dump["objects"])
            if (o.contains("answer")) {
                a.answerer = o["path"];
                a.motion = o["answer"];
            }
        a.sounded = plays("TouchAnswers/" + sound) > before;
        drive->wait(0.6);
        return a;
    }
};

TEST(TouchAnswers, EveryStationAnswersTheCarTheSceneryAndALockedTool) {
    struct Case {
        const char* scene;
        bool tools;  // some tool button stays locked after the board (the mirror has none)
        const char* first = "";  // what is tapped before: the paint wheel covers the car
        bool scenery = true;     // the showcase rolls past its scenery: there it is the car that honks
    };
    const Case cases[] = {
        {"3Washing", true},      {"4DentRepairing", true}, {"5EngineRepairing", true}, {"6Interiors Repair", true},
        {"7MirrorRepairing", false}, {"8TyreRepair", true}, {"6Paints", false, "ArrowBtn"},       {"9FrontsLight", false},
        {"10TopLight", false},   {"11Stickers", false},    {"13Bumpers", false}, {"14Final", false, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        Station s(c.scene);
        s.drive->wait(4);
        if (*c.first) {
            s.drive->tap(c.first);
            s.drive->wait(4);  // and the car comes in
        }
        eng::World& w = *s.world;
        eng::GameObject* cars = s.obj("Cars");
        ASSERT_NE(cars, nullptr);
        // Only a direct child of Cars will do, so a part deeper down is never taken for the car
        // itself.
        eng::GameObject* car = firstWhere(w, [&](eng::GameObject& o) { return o.parent() == cars && o.activeSelf(); });
        ASSERT_NE(car, nullptr);
        // The car at the first point of its body that no collider takes.
        std::optional<eng::Vec3> onCar;
        // Tries up to fifteen points, the car's centre first, and keeps the first one that is in
        // view and that no collider takes. If the centre is taken, the next tries are 0.4 above it
        // and 0.3 below it, then the same three heights one unit to the left. A point on a
        // collider would send the tap to that collider's object instead.
        for (float dx : {0.0f, -1.0f, 1.0f, -1.8f, 1.8f})
            for (float dy : {0.0f, 0.4f, -0.3f})
                if (eng::Vec3 p = car->position() + eng::Vec3{dx, dy, 0}; !onCar && !w.input().hit(p) && s.inView(p)) onCar = p;
        ASSERT_TRUE(onCar) << "some of the car is free to touch";
        auto onTheCar = s.tapAt(*onCar, "honk");
        EXPECT_EQ(onTheCar.answerer, "Cars") << "the car with all it wears";
        EXPECT_EQ(onTheCar.motion, "bounce");
        EXPECT_TRUE(onTheCar.sounded);

        // This also skips the locked tool step below, which suits the showcase since it has no
        // tools either.
        if (!c.scenery) continue;
        // Picks a picture that can really be seen and touched: it has art, is more than half
        // opaque, is smaller than 4 by 3, which leaves out large backdrops, does not belong to the
        // cars, and has its centre in view with no collider there to take the tap.
        eng::GameObject* thing = firstWhere(w, [&](eng::GameObject& o) {
            const auto* sp = o.get<eng::SpriteRenderer>();
            return sp && !sp->art.empty() && sp->color.a > 0.5f && !sp->beyondView && sp->size.x < 4 && sp->size.y < 3 &&
                   !within(&o, cars) && s.inView(o.position()) && !w.input().hit(o.position());
        });
        ASSERT_NE(thing, nullptr) << "some scenery shows";
        auto onScenery = s.tapAt(thing->position(), "boing");
        EXPECT_EQ(onScenery.motion, "wobble") << thing->path();
        EXPECT_TRUE(onScenery.sounded) << thing->path();

        if (!c.tools) continue;
        s.drive->tap("Board");
        s.drive->wait(1.5);
        // A locked tool is a button that is present but not enabled. Requiring the hit at its
        // centre to be its own box makes sure that the tap lands on it and not on something lying
        // over it. The Board is left out by name, since it is a button but not a tool.
        eng::GameObject* locked = firstWhere(w, [&](eng::GameObject& o) {
            const auto* b = o.get<eng::Button>();
            const auto* box = o.get<eng::BoxCollider>();
            return b && box && !b->enabled() && o.name() != "Board" && s.inView(o.position()) && w.input().hit(o.position()) == box;
        });
        ASSERT_NE(locked, nullptr) << "a tool button waits its turn";
        auto onLocked = s.tapAt(locked->position(), "nope");
        EXPECT_EQ(onLocked.answerer, locked->path());
        EXPECT_EQ(onLocked.motion, "jiggle");
        EXPECT_TRUE(onLocked.sounded);
        EXPECT_FALSE(locked->button().enabled()) << "still locked";
    }
}

// A missing object and an object without "pointsAt" both give an empty string, so comparing the
// result with a real path fails in either case.
std::string pointsAtIn(const nlohmann::json& dump, const std::string& path) {
    for (const auto& o : dump["objects"])
        if (o["path"] == path) return o.value("pointsAt", "");
    return "";
}

TEST(TouchAnswers, AfterALockedToolTheHandShowsTheToolTheHintPointsAt) {
    Station s("3Washing");
    s.drive->wait(4);
    s.drive->tap("Board");
    s.drive->wait(1.5);
    // Taken before the tap and used as the reference throughout: the hand must point at the same
    // path, and the hint must still do so at the end.
    const std::string right = pointsAtIn(s.world->dump(), "NextHint");
    ASSERT_EQ(right, s.obj("WaterBtn")->path()) << "the hint points at the shower's button";
    eng::GameObject* locked = s.obj("SpongeBtn");
    ASSERT_FALSE(locked->button().enabled());

    // The tap is made step by step, without tapAt's closing 0.6 s wait, because the hand's
    // starting place is checked on the frame right after the release.
    s.drive->press(locked->position());
    s.drive->frames(1);
    s.drive->release();
    s.drive->frames(1);
    eng::GameObject* hand = s.obj("TouchAnswers/PointHand");
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(pointsAtIn(s.world->dump(), "TouchAnswers/PointHand"), right);
    EXPECT_LT(std::abs(hand->position().x - locked->position().x), 0.2f) << "it starts over the locked tool";
    EXPECT_GE(hand->get<eng::SpriteRenderer>()->sortingOrder, 49) << "in the hint layer";

    // After the rest and the slide the hand must have reached the right tool; once the time for
    // its taps has passed too, it must be gone. The waits use the class's own constants, so the
    // checks follow a change in timing.
    s.drive->wait(eng::TouchAnswers::kPointRest + eng::TouchAnswers::kPointSlide);
    eng::GameObject* water = s.obj(right);
    EXPECT_LT(std::abs(hand->position().x - water->position().x), 0.2f) << "and stands over the right one";
    EXPECT_GT(hand->position().y, water->position().y);
    s.drive->wait(eng::TouchAnswers::kPointTaps);
    EXPECT_EQ(s.obj("TouchAnswers/PointHand"), nullptr) << "then goes";
    EXPECT_FALSE(locked->button().enabled());
    EXPECT_EQ(pointsAtIn(s.world->dump(), "NextHint"), right) << "the hint itself is as it was";
}

}  // namespace

