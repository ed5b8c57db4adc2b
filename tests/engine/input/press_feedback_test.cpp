// A press is answered in its own frame by a drawn squash and a soft sound, and leaves the
// pressed object's own scale and tweens alone.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/input/button.h"
#include "tests/engine/world_fixture.h"

namespace {

using namespace enginetest;
using eng::Vec3;

// The tests here read the draw list and never render it, so the art name only has to be there.
void picture(eng::GameObject* o, eng::Vec2 size) {
    auto* s = o->add<eng::SpriteRenderer>();
    s->art = "thing.svg";
    s->size = size;
}

class PressFeedbackTest : public WorldTest {
protected:
    // The setting belongs to this fixture's world; a test that makes a world of its own has to set
    // the sound again.
    PressFeedbackTest() { w.input().pressFeedback().sound = "tap"; }

    // A 2 x 2 thing at `at` with a 2 x 2 picture.
    eng::GameObject* thing(const std::string& name, Vec3 at) {
        // By itself this is only a collider with a picture, which a press does not squash. It
        // answers once a button or a listening behaviour is added, as `addProbe` does for the
        // twins.
        eng::GameObject* o = w.createObject(name);
        o->setPosition(at);
        o->add<eng::BoxCollider>()->size = {2, 2, 1};
        picture(o, {2, 2});
        return o;
    }

    void pressAndFrame(Vec3 at) {
        press(w, at);
        w.frame(kFrame);
    }

    // The dump has a "press" entry only while a squash is being drawn, so an object without one
    // reads as 1, its full size. An unknown path has to fail explicitly: the 0 returned would pass
    // a check for "smaller than".
    float dumpedPress(const std::string& path) {
        // The dump is kept in a variable because the loop refers into it; looping over
        // `w.dump()["objects"]` directly would outlive the temporary.
        const nlohmann::json dump = w.dump();
        for (const auto& o : dump["objects"])
            if (o["path"] == path) return o.contains("press") ? o["press"].get<float>() : 1.0f;
        ADD_FAILURE() << path << " not in the dump";
        return 0;
    }

    // The "PressSound" object may not exist before a press has sounded, so a missing one counts as
    // silence.
    bool pressSounded() {
        eng::GameObject* s = w.tryFind("PressSound");
        return s && s->audio().isPlaying();
    }
};

TEST_F(PressFeedbackTest, WhatCanBePressedNowAnswersInThatFrame) {
    enum class Kind { EnabledButton, DisabledButton, Listener, Blocker, SoundingListener };
    // Squash and sound are expected separately, since a press that plays its own sound still
    // squashes.
    struct Case {
        const char* name;
        Kind kind;
        bool squashes, sounds;
    };
    const Case cases[] = {
        {"an enabled button", Kind::EnabledButton, true, true},
        {"a disabled button looks as it did", Kind::DisabledButton, false, false},
        {"a thing whose behaviour hears the finger", Kind::Listener, true, true},
        {"a bare collider that only blocks taps", Kind::Blocker, false, false},
        {"a press that plays its own sound gets no second one", Kind::SoundingListener, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case, so that no sound player or squash is left from the one
        // before, and Thing is object 0 in the dump and item 0 in the draw list.
        TracedWorld fresh;
        eng::World& world = fresh.world;
        world.input().pressFeedback().sound = "tap";
        eng::GameObject* o = world.createObject("Thing");
        o->add<eng::BoxCollider>()->size = {2, 2, 1};
        picture(o, {2, 2});
        if (c.kind == Kind::EnabledButton || c.kind == Kind::DisabledButton) {
            auto* b = o->add<eng::Button>();
            b->method = "Tap";
            b->setEnabled(c.kind == Kind::EnabledButton);
        }
        if (c.kind == Kind::Listener || c.kind == Kind::SoundingListener) {
            Probe* p = addProbe(o);
            if (c.kind == Kind::SoundingListener) {
                o->add<eng::AudioSource>()->sound = "touch";
                // The object's own sound starts while the press is being delivered, and the
                // feedback has to notice it in that same frame.
                p->on["down"] = [o] { o->audio().play(); };
            }
        }
        world.frame(kFrame);
        press(world, {0, 0, 0});
        world.frame(kFrame);

        float drawn = world.drawList().items.at(0).size.x;
        EXPECT_EQ(drawn < 2.0f, c.squashes) << "drawn " << drawn << " wide";
        EXPECT_EQ(world.dump()["objects"][0].contains("press"), c.squashes);
        eng::GameObject* s = world.tryFind("PressSound");
        EXPECT_EQ(s && s->audio().isPlaying(), c.sounds);
        // The transform stays at 1 even where the picture was drawn narrower.
        EXPECT_EQ(o->localScale().x, 1.0f);
    }
}

TEST_F(PressFeedbackTest, TheSquashIsDrawnAboutThePressedThingAndLeavesItsScaleAndTweensAlone) {
    // Two twins run the same scale tween; only one is pressed. A child sits off its centre.
    eng::GameObject* pressed = thing("Pressed", {-3, 0, 0});
    // Twin is the yardstick: whatever the tween does to both cancels out, and what differs is the
    // squash.
    eng::GameObject* twin = thing("Twin", {3, 0, 0});
    eng::GameObject* badge = w.createObject("Badge", pressed);
    badge->setLocalPosition({1, 0, 0});
    picture(badge, {0.5f, 0.5f});
    // The probes make both pressable and own the tweens. Three frames in, the scale is on its way
    // from 1 to 1.5, so the press lands in mid-tween.
    for (eng::GameObject* o : {pressed, twin}) addProbe(o)->scaleTween(o).to({1.5f, 1.5f, 1}).time(1);
    frames(w, 3);
    pressAndFrame({-3, 0, 0});

    EXPECT_LT(dumpedPress("Pressed"), 0.95f);
    EXPECT_EQ(dumpedPress("Twin"), 1.0f);
    EXPECT_TRUE(pressSounded());
    EXPECT_EQ(pressed->localScale().x, twin->localScale().x);  // the tween goes on untouched
    auto items = w.drawList().items;
    ASSERT_EQ(items.size(), 3u);
    // Items follow the hierarchy, not the order of creation: Badge was made last but comes right
    // after its parent and before Twin.
    const eng::DrawItem &p = items[0], &b = items[1], &t = items[2];
    EXPECT_LT(p.size.x, t.size.x);
    EXPECT_FLOAT_EQ(p.center.x, -3);  // squashed about its own centre
    // The badge moves in towards the centre and shrinks by the same factor.
    float k = p.size.x / t.size.x;
    // With a squash of 0.9 and a tweened scale of 1.1, for example, the badge would sit at -3 +
    // 0.9 * 1.1 = -2.01 and be 0.5 * 0.99 = 0.495 wide.
    EXPECT_NEAR(b.center.x, -3 + k * 1 * pressed->localScale().x, 1e-4);
    EXPECT_NEAR(b.size.x, k * 0.5f * pressed->localScale().x, 1e-4);

    // Over: drawn exactly as the twin again, the tween still in step with it.
    seconds(w, eng::PressFeedback::kSeconds + 0.05f);
    EXPECT_EQ(dumpedPress("Pressed"), 1.0f);
    // This replaces the elements that `p`, `b` and `t` refer to, so from here on the items are
    // read by index.
    items = w.drawList().items;
    EXPECT_FLOAT_EQ(items[0].size.x, items[2].size.x);
    EXPECT_EQ(pressed->localScale().x, twin->localScale().x);
}

}  // namespace
