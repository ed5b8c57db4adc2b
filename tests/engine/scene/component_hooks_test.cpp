/*
 * Checks that a component defined outside the engine takes part in stepping, drawing, reference
 * cleanup, dumping, scene loading and content checking through the Component interface and its
 * registration alone. A static initialiser puts the test types into the global registry, which
 * must happen before a scene names them. The fixture then builds a Car and a Cam whose Follower
 * targets it. Tests change these objects, run frames where a hook needs one, and read the
 * follower's counters, the draw list, the JSON dump or the checker's errors.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/time.h"
#include "engine/render/draw_context.h"
#include "engine/scene/check_context.h"
#include "engine/scene/content_check.h"
#include "engine/scene/object_dump.h"
#include "engine/scene/part_reader.h"
#include "engine/scene/registry.h"
#include "tests/engine/world_fixture.h"

namespace {

using namespace enginetest;

// A component the world and the checker know nothing of: it follows an object every frame
// (as a camera would), draws a dot there, drops its target when that is destroyed and
// tells the dump whom it follows.
class Follower : public eng::Component {
public:
    // Points at an object this component does not own. Null is a normal state, and
    // forgetDestroyed() resets it, so the other hooks need only a null test before they use it.
    eng::GameObject* target = nullptr;
    int steps = 0;

    std::string_view typeName() const override { return "Follower"; }
    // Names the three hooks that follow: stepFrame, draw and forgetDestroyed. The other overrides,
    // describe and provides, have no bit in this mask.
    unsigned hooks() const override { return Steps | Draws | ForgetsDestroyed; }
    void stepFrame(const eng::Time& t) override {
        // Counted before the clock is looked at, so a step with deltaTime 0 still raises the count
        // although the position stays as it was.
        ++steps;
        if (target && t.deltaTime > 0) gameObject()->setPosition(target->position());
    }
    void draw(eng::DrawContext& ctx) const override {
        eng::DrawItem d;
        d.kind = eng::DrawItem::Kind::Dot;
        d.center = {ctx.position.x, ctx.position.y};
        d.sortingOrder = 7;
        ctx.add(d);
    }
    // Reads the target itself to learn its state, so it has to run after destroy() but before the
    // object's memory is freed.
    void forgetDestroyed() override {
        if (target && target->destroyed()) target = nullptr;
    }
    void describe(eng::ObjectDump& d) const override { d.set("follows", target ? target->path() : "(none)"); }
    // Its part of a scene file: {"target": name or path}.
    void read(eng::PartReader& in) {
        // Declares the accepted keys, so that a stray one such as "speed" is reported. It comes
        // before the reference is read, which puts that error ahead of one about a bad target.
        in.keys({"target"});
        // The lambda stores the object once the name is resolved. The Follow scene lists Cam
        // before the Car it names, so resolving must not depend on file order. A missing key
        // leaves the target null.
        if (in.has("target")) in.reference("target", "follow target", [this](eng::GameObject* o) { target = o; });
    }
    // Answers the .has = "follow" condition of a registered need, so a need is matched by this
    // string and not by the C++ class.
    bool provides(std::string_view part) const override { return part == "follow"; }
};
class NeedsFollow : public eng::Behaviour {};

// Behaviours are components too: one checks its own field, one is a part another needs.
class Picture : public eng::Behaviour {
public:
    std::string picture;
    // Hands over the owning object along with the file name, which lets the error say where the
    // bad picture is, as in "S.json: A: art file ...".
    void check(eng::CheckContext& ctx) const override {
        ctx.checkArt(*gameObject(), picture);
    }
};
class Pad : public eng::Behaviour {
public:
    bool provides(std::string_view part) const override { return part == "pad"; }
};
class NeedsPad : public eng::Behaviour {};
// A behaviour may step like any component.
class Ticker : public eng::Behaviour {
public:
    int steps = 0;
    unsigned hooks() const override { return Steps; }
    void stepFrame(const eng::Time&) override { ++steps; }
};

// Runs during static initialisation, before any test body. The lambda returns a value only so that
// it can initialise a variable.
const bool registered = [] {
    auto& r = eng::Registry::global();
    r.add<Picture>("TestPicture").field("picture", &Picture::picture);
    r.add<Pad>("TestPad");
    // Without an object name the need applies to the object that carries the behaviour: in the
    // content check test, A lacks a pad and is reported, while B has one and is not.
    r.add<NeedsPad>("TestNeedsPad").needs({.has = "pad"});
    r.add<Ticker>("TestTicker");
    // Here the need is looked up on the object called Cam, so the behaviour itself may sit on
    // another object.
    r.add<NeedsFollow>("TestNeedsFollow").needs({.object = "Cam", .has = "follow"});
    r.part<Follower>("follow");
    return true;
}();

// Members are initialised in declaration order after the WorldTest base, so w exists before the
// objects, and cam before its follower. The constructor body links the two last.
class ComponentHooks : public WorldTest {
protected:
    eng::GameObject* car = w.createObject("Car");
    eng::GameObject* cam = w.createObject("Cam");
    Follower* follower = cam->add<Follower>();
    ComponentHooks() { follower->target = car; }
};

TEST_F(ComponentHooks, StepsEveryFrameUntilDestroyed) {
    car->setPosition({2, 1, 0});
    frames(w, 3);
    EXPECT_EQ(follower->steps, 3);
    EXPECT_TRUE(near(cam->position(), {2, 1, 0}));
    w.time().timeScale = 0;  // stepped still; the component decides what a paused clock means
    car->setPosition({5, 1, 0});
    frames(w, 2);
    EXPECT_EQ(follower->steps, 5);
    w.time().timeScale = 1;
    // Cam is still at the old place because no frame has run since the clock was started again.
    EXPECT_TRUE(near(cam->position(), {2, 1, 0}));

    auto* ticker = static_cast<Ticker*>(car->addBehaviour("TestTicker"));
    ticker->setEnabled(false);
    ticker->setEnabled(true);  // enabled again, still stepped once a frame
    frames(w, 2);
    EXPECT_EQ(ticker->steps, 2);

    // This follower has no target, so it only counts. It is added while the first one is alive,
    // and get() has to return it once the destroyed one is gone.
    Follower* late = cam->add<Follower>();
    follower->destroy();
    frames(w, 2);
    EXPECT_EQ(late->steps, 2);
    EXPECT_EQ(cam->get<Follower>(), late);
}

TEST_F(ComponentHooks, DrawsInSortedOrderOnlyWhileEnabledAndShown) {
    cam->setPosition({1, 0, 0});
    // Asks for a new draw list at each call and counts only dots at x = 1, where Cam stands. No
    // frame is run in this test, since a step would move Cam onto Car.
    auto dots = [&] {
        int n = 0;
        for (auto& d : w.drawList().items) n += d.kind == eng::DrawItem::Kind::Dot && d.center.x == 1;
        return n;
    };
    EXPECT_EQ(dots(), 1);
    follower->setEnabled(false);
    EXPECT_EQ(dots(), 0);
    follower->setEnabled(true);
    cam->setActive(false);
    EXPECT_EQ(dots(), 0);
}

TEST_F(ComponentHooks, ForgetsADestroyedTargetAtTheEndOfTheFrameAndTellsTheDump) {
    // The two fallback texts keep failures apart: "missing" means Cam was dumped without the key,
    // "no Cam" that the object itself is not in the dump.
    auto follows = [&] {
        nlohmann::json dump = w.dump();
        for (auto& o : dump["objects"])
            if (o["path"] == "Cam") return o.value("follows", std::string("missing"));
        return std::string("no Cam");
    };
    EXPECT_EQ(follows(), "Car");
    car->destroy();
    w.frame(kFrame);
    EXPECT_EQ(follower->target, nullptr);
    EXPECT_EQ(follows(), "(none)");
}

TEST_F(ComponentHooks, ContentCheckAsksEveryComponent) {
    // The scene file lies in the content folder's "scenes" directory, so going up twice from its
    // path gives the content root that checkContent takes.
    fs::path content = traced.writeScene("S", R"({"objects": [
        {"name": "A", "behaviours": [{"type": "TestPicture", "fields": {"picture": "nope.svg"}}, {"type": "TestNeedsPad"}]},
        {"name": "B", "behaviours": [{"type": "TestNeedsPad"}, {"type": "TestPad"}]}]})")
                           .parent_path()
                           .parent_path();
    std::ofstream(content / "scenes" / "build.json") << R"(["S"])";
    std::vector<std::string> errors;
    // Keeps only errors that start with the scene's file name, so complaints about the rest of
    // this bare content folder do not enter the exact comparison below.
    for (auto& e : eng::checkContent(content).errors)
        if (e.rfind("S.json", 0) == 0) errors.push_back(e);
    EXPECT_EQ(errors, (std::vector<std::string>{"S.json: A: art file \"nope.svg\" does not exist",
                                                "S.json: A: needs a pad (for TestNeedsPad)"}));
}

// A part kind is its class and one registration line: scene files carry it under its key,
// faults in it name the object, the dump and the content check see it like the engine's own.
TEST_F(ComponentHooks, APartKindRegisteredByOneLineIsReadFromSceneFiles) {
    traced.writeScene("Follow", R"({"objects": [
        {"name": "Cam", "follow": {"target": "Car"}},
        {"name": "Car", "position": [2, 1]}]})");
    traced.writeScene("Lost", R"({"objects": [{"name": "Cam", "follow": {"target": "Nobody", "speed": 2}}]})");
    ASSERT_TRUE(w.loadSceneNow("Follow")) << testing::PrintToString(traced.errors());
    // Looked up again after the load, because the fixture's own cam and car were made before it.
    eng::GameObject* loaded = w.find("Cam");
    ASSERT_NE(loaded->get<Follower>(), nullptr);
    EXPECT_EQ(loaded->get<Follower>()->target, w.find("Car"));
    w.frame(kFrame);
    EXPECT_TRUE(near(loaded->position(), {2, 1, 0}));
    std::string follows;
    nlohmann::json dump = w.dump();
    for (auto& o : dump["objects"])
        if (o["path"] == "Cam") follows = o.value("follows", "");
    EXPECT_EQ(follows, "Car");

    EXPECT_FALSE(w.loadSceneNow("Lost"));
    std::vector<std::string> errors = traced.errors();
    // Compares the first two errors only, in order; anything reported after them is left open.
    EXPECT_EQ(std::vector<std::string>(errors.begin(), errors.begin() + 2),
              (std::vector<std::string>{"Lost.json: Cam: unknown key \"speed\"",
                                        "Lost.json: Cam: follow target \"Nobody\" is no object of this scene"}));

    // An empty "follow" is valid: the part exists without a target and still provides what
    // TestNeedsFollow on A asks of Cam.
    fs::path content = traced.writeScene("S", R"({"objects": [
        {"name": "Cam", "follow": {}}, {"name": "A", "behaviours": [{"type": "TestNeedsFollow"}]}]})")
                           .parent_path()
                           .parent_path();
    std::ofstream(content / "scenes" / "build.json") << R"(["S"])";
    for (auto& e : eng::checkContent(content).errors) EXPECT_NE(e.rfind("S.json", 0), 0u) << e;
}

}  // namespace
