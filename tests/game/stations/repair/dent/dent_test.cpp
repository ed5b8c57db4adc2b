// The dent repair station on the real content: the welding and its strokes, the hammer's
// drop, the hammering's timing at both frame times, and the rate-us rule.
#include "tests/game/game_world.h"

#include "engine/audio/audio_source.h"
#include "engine/physics/box_collider.h"
#include "engine/platform/prefs.h"
#include "engine/render/sprite_renderer.h"
#include "game/core/state/game_manager.h"
#include "game/core/station/pulse.h"
#include "game/stations/repair/dent/dent_repair_drag.h"
#include "game/stations/repair/dent/dent_repair_obj.h"
#include "game/stations/repair/dent/welder_col.h"

namespace {

using namespace gametest;
using eng::Vec3;

// Both are local positions: the first is where a handed-out tool lies and returns to after a miss,
// the second where the hammer goes once it has been accepted.
const Vec3 kWorking{3.45675f, -2.1715f, 0};
const Vec3 kParking{3.80809f, -4.4181f, 0};

float alphaOf(eng::GameObject* o) { return o->sprite().color.a; }

// Counts the pulse effects still alive on the object. Destroyed ones are left out because the walk
// may still visit them.
int pulses(eng::GameObject* o) {
    int n = 0;
    eng::forEachBehaviour(*o, [&](eng::Behaviour& b) { n += b.typeName() == "ScaleBtnEffect" && !b.destroyed(); });
    return n;
}

class DentStation : public GameWorld {
public:
    explicit DentStation(float frameTime = 1.0f / 60) : GameWorld(kContent, frameTime) {
        // The prefs member is already built when the constructor body runs. Store and network
        // state are set before the scene loads, so its start sees them and the result does not
        // hang on the machine's connection.
        world->platform().prefs = &prefs;
        world->platform().internetOverride = true;
        if (!world->loadSceneNow("4DentRepairing")) ADD_FAILURE() << "4DentRepairing did not load";
    }
    void startTask() {
        drive->wait(3.6);
        drive->tap("Board");
        drive->wait(0.4);
    }
    void handOut(std::string_view button) {
        drive->tap(button);
        drive->wait(1.1);
    }
    // The welder held on the seam's spot until the hammer button lights up.
    void weld() {
        // Needs startTask first. A full weld takes 5 s, and the 600 frames allow 10 s at 1/60 or
        // 20 s at 1/30. Running out of frames is not reported here but shows in the caller's next
        // checks.
        handOut("WelderBtn");
        drive->press(drive->centre(obj("Welder")));
        drive->move(obj("Seam")->position(), 0.2);
        for (int i = 0; i < 600 && !enabled("HammerBtn"); ++i) drive->frames(1);
        drive->release();
    }
    // Needs weld first, since the hammer button lights up only when the seam is done.
    void placeHammer() {
        handOut("HammerBtn");
        drive->press(obj("Hammer")->position());
        drive->move(obj("PHammer")->position(), 0.3);
        drive->release();
    }
    eng::PrefStore prefs{(dataDir() / "prefs.txt").string(), [](const std::string&) {}};
};

TEST(DentRepair, WeldingStopsOffTheSeamKeepsItsProgressAndEndsOnce) {
    DentStation w;
    w.startTask();
    w.handOut("WelderBtn");
    eng::GameObject* welder = w.obj("Welder");
    auto* col = welder->get<game::welderCol>();
    EXPECT_TRUE(near(welder->localPosition(), kWorking));

    w.drive->press(w.drive->centre(welder));
    w.drive->move(w.obj("Seam")->position(), 0.2);
    w.drive->wait(2.0);
    EXPECT_TRUE(welder->child(0)->activeSelf());
    EXPECT_TRUE(w.obj("SparkSound")->audio().isPlaying());
    w.drive->move({3.0f, 1.5f, 0});
    w.drive->frames(2);  // the leave is told on the next physics step
    EXPECT_FALSE(welder->child(0)->activeSelf());
    EXPECT_FALSE(w.obj("SparkSound")->audio().isPlaying());
    float kept = col->val;
    // The value falls from 1 by 0.2 a second, so 2 s of welding leave 0.6. The tolerance equals
    // 0.15 s of welding and covers the frames around entering and leaving the seam.
    EXPECT_NEAR(kept, 1 - 0.2f * 2.0f, 0.03f);
    w.drive->wait(1.0);
    EXPECT_FLOAT_EQ(col->val, kept);
    EXPECT_FLOAT_EQ(alphaOf(w.obj("Seam")), kept);
    w.drive->release();

    w.drive->press(w.drive->centre(welder));
    w.drive->move(w.obj("Seam")->position(), 0.2);
    // The remaining 0.6 needs 3 s, so 3.5 s finish it. Had the progress started over, 5 s would be
    // needed and the checks below would fail.
    w.drive->wait(3.5);
    EXPECT_FALSE(welder->activeSelf());
    EXPECT_EQ(w.world->tryFind("Seam"), nullptr);
    EXPECT_FALSE(w.obj("SparkSound")->audio().isPlaying());
    EXPECT_TRUE(w.enabled("HammerBtn"));
    // The welder was held past the end of the weld, yet the button carries a single pulse, so the
    // ending ran once.
    EXPECT_EQ(pulses(w.obj("HammerBtn")), 1);
    w.drive->release();
}

TEST(DentRepair, HammerDroppedAwayGoesHomeAndDroppedOnItsHintLiesOnTheFirstDent) {
    DentStation w;
    w.startTask();
    w.weld();
    w.handOut("HammerBtn");
    eng::GameObject* hammer = w.obj("Hammer");
    eng::GameObject* hint = w.obj("PHammer");
    const Vec3 dent0 = w.obj("Dents")->child(0)->position();
    EXPECT_TRUE(near(hint->position(), dent0));

    w.drive->press(hammer->position());
    EXPECT_FLOAT_EQ(alphaOf(hint), 0.5f);
    // A drop 0.6 to the side is refused, while the later one at 0.3 across and 0.2 up, about 0.36
    // away, is accepted.
    w.drive->move(dent0 + Vec3{0.6f, 0, 0}, 0.3);
    w.drive->release();
    EXPECT_TRUE(near(hammer->localPosition(), kWorking));
    EXPECT_FLOAT_EQ(alphaOf(hint), 0);
    EXPECT_NE(hammer->get<game::DentRepairDrag>(), nullptr);

    w.drive->press(hammer->position());
    w.drive->move(dent0 + Vec3{0.3f, 0.2f, 0}, 0.3);
    // The button is still held here: the hammer arrives during the drag, not on release. Losing
    // its drag behaviour and collider keeps it from being picked up again.
    EXPECT_EQ(hammer->get<game::DentRepairDrag>(), nullptr);
    EXPECT_FALSE(hammer->has<eng::BoxCollider>());
    EXPECT_TRUE(near(hammer->localPosition(), kParking));
    EXPECT_FLOAT_EQ(alphaOf(hint), 1);
    EXPECT_TRUE(w.enabled("PHammer"));
    EXPECT_EQ(pulses(hint), 1);
    w.drive->release();
    // The earlier release hid the hint. After an arrival the release must leave it visible,
    // because it is now the hammer to tap.
    EXPECT_FLOAT_EQ(alphaOf(hint), 1);
}

// One dent per tap, in 5 s of the tap's 6.94 s, at any frame rate; the hammer cannot be
// tapped again meanwhile and then moves on to the next dent.
TEST(DentRepair, EachTapFadesOneDentInFiveSecondsAndLastsSixPointNineFour) {
    for (float frameTime : {1.0f / 60, 1.0f / 30}) {
        SCOPED_TRACE(frameTime);
        DentStation w(frameTime);
        w.startTask();
        w.weld();
        w.placeHammer();
        eng::GameObject* hint = w.obj("PHammer");
        const double slack = frameTime + 1e-4;
        // Where the hint moves after the first and second dent. The third has no successor, hence
        // the dent < 2 conditions below.
        const Vec3 next[] = {{0.25019f, -0.2775f, 0}, {-1.7f, -0.2214f, 0}};
        for (int dent = 0; dent < 3; ++dent) {
            ASSERT_TRUE(w.drive->tap("PHammer"));
            const double tapped = w.world->time().time;
            double raised = -1, lowered = -1, rearmed = -1;
            // The 8 s window outlasts the slowest allowed cycle, 6.941 s plus seven frames, which
            // is about 7.17 s at 1/30.
            while (w.world->time().time - tapped < 8) {
                w.drive->frames(1);
                double now = w.world->time().time - tapped;
                // The flag is sampled once a frame, so both edges are known only to the frame.
                // That is why the 5 s check below allows two frames of error.
                if (raised < 0 && game::DentRepairObj::hammerCheck) raised = now;
                if (raised >= 0 && lowered < 0 && !game::DentRepairObj::hammerCheck) lowered = now;
                if (dent < 2 && rearmed < 0 && hint->button().enabled()) rearmed = now;
                // The limit sits just under 6.941 s, so a button that lights up on time is not
                // reported.
                if (now < 6.9 && hint->button().enabled()) ADD_FAILURE() << "tappable at " << now;
            }
            EXPECT_NEAR(lowered - raised, 5.0, slack + frameTime) << "dent " << dent;
            EXPECT_LE(alphaOf(w.obj("Dents")->child(dent)), 0);
            if (dent < 2) {
                // Seven waits, each ending on the first frame at or after its time.
                EXPECT_GE(rearmed, 6.941 - 1e-4) << "dent " << dent;
                // Each of the seven waits can overrun by up to a frame and the delays add up: at
                // 1/60 the limit is 6.941 + 0.117 = 7.058 s.
                EXPECT_LE(rearmed, 6.941 + 7 * frameTime) << "dent " << dent;
                EXPECT_TRUE(near(hint->localPosition(), next[dent]));
                EXPECT_FLOAT_EQ(alphaOf(w.obj("Dents")->child(dent + 1)), 1);
            }
        }
        EXPECT_FALSE(hint->activeSelf());
        EXPECT_TRUE(near(w.obj("NextBtn")->localPosition(), {3.83f, -1.05f, 0}));
    }
}

// A fade of one dent, raised by hand.
class DentFade : public testing::TestWithParam<float> {};

// Raising the flag by hand, without board, weld or hammer, shows that the fade depends on the flag
// and not on the steps that normally lead to it.
TEST_P(DentFade, TakesFiveSecondsAtAnyFrameRateAndAdvancesOneDent) {
    DentStation w(GetParam());
    w.drive->frames(1);
    auto* station = w.obj("Controller")->get<game::DentRepairObj>();
    game::DentRepairObj::hammerCheck = true;
    w.drive->wait(4.9);
    EXPECT_TRUE(game::DentRepairObj::hammerCheck);
    // After 4.9 s the alpha is 1 - 0.2 * 4.9 = 0.02. One frame at 1/20 changes it by 0.01, so the
    // tolerance is just over one frame at the slowest rate.
    EXPECT_NEAR(alphaOf(w.obj("Dents")->child(0)), 0.02f, 0.011f);
    w.drive->wait(0.2);
    EXPECT_FALSE(game::DentRepairObj::hammerCheck);
    // When a fade ends, h moves on to the next dent and val returns to 1, ready for the next
    // raise.
    EXPECT_EQ(station->h, 1);
    EXPECT_FLOAT_EQ(station->val, 1);
    EXPECT_LE(alphaOf(w.obj("Dents")->child(0)), 0.0f);
    EXPECT_FLOAT_EQ(alphaOf(w.obj("Dents")->child(1)), 1);
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, DentFade, testing::Values(1.0f / 60, 1.0f / 30, 1.0f / 20));

TEST(DentRepair, ARaiseWithNoDentLeftFadesNothingAndIsUsedUp) {
    DentStation w;
    w.drive->frames(1);
    auto* station = w.obj("Controller")->get<game::DentRepairObj>();
    // The dents are numbered from 0 to 2, so 3 is the first index past the end.
    station->h = 3;
    game::DentRepairObj::hammerCheck = true;
    w.drive->frames(1);
    // The flag must drop even with nothing to fade, and h must stay where it is. One frame is
    // enough, and it reports a single error.
    EXPECT_FALSE(game::DentRepairObj::hammerCheck);
    EXPECT_EQ(station->h, 3);
    for (eng::GameObject* dent : w.obj("Dents")->children()) EXPECT_FLOAT_EQ(alphaOf(dent), 1);
    auto errors = w.traced("error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0]["text"].get<std::string>().find("no dent 3"), std::string::npos);
}

// The rate-us rule at the station's finish, as it meets a device's stored state.
TEST(DentRepair, RateUsCheckOpensTheDialogOnOddCountsWhileOnlineAndUnrated) {
    // While unrated, each finish raises the count, online or not. The dialog needs a connection
    // and an odd new count: 0 becomes 1 and opens it, 1 becomes 2 and does not, and 2 becomes 3
    // opens it only online. Once rated, the count stays put.
    struct Case {
        int rated, countBefore;
        bool online;
        bool dialog, nextEnabled;
        int countAfter;
        const char* log;
    } cases[] = {
        {0, 0, true, true, false, 1, "Network is ok!"},
        {0, 1, true, false, true, 2, "Network is ok!"},
        {0, 2, true, true, false, 3, "Network is ok!"},
        {0, 2, false, false, true, 3, "Error. Check internet connection!"},
        {1, 3, true, false, true, 3, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rated " << c.rated << " count " << c.countBefore << " online " << c.online);
        DentStation w;
        w.prefs.setInt("rated", c.rated);
        w.prefs.setInt("rateUsCheck", c.countBefore);
        w.world->platform().internetOverride = c.online;
        // The constructor has already loaded the scene with the default state, so it is loaded
        // again to start from the values just stored.
        ASSERT_TRUE(w.world->loadSceneNow("4DentRepairing"));
        w.drive->wait(3.6);
        EXPECT_EQ(game::GameManager::Instance().currentaddnumber, c.countBefore);
        w.obj("Controller")->get<game::DentRepairObj>()->finish();
        w.drive->frames(1);
        EXPECT_EQ(w.world->tryFind("RateUsBox") != nullptr, c.dialog);
        EXPECT_EQ(w.enabled("NextBtn"), c.nextEnabled);
        EXPECT_EQ(w.prefs.getInt("rateUsCheck"), c.countAfter);
        bool logged = false;
        // The test of c.log comes first so that a row without a message never compares the text
        // with a null pointer.
        for (auto& e : w.traced("log")) logged |= c.log && e["text"] == c.log;
        EXPECT_EQ(logged, c.log != nullptr);
    }
}

TEST(DentRepair, YesRemembersTheRatingOpensTheStoreOnceAndFreesTheNextButton) {
    DentStation w;
    w.drive->wait(3.6);
    // The count goes from 0 to 1, which is odd, and the fixture is online and unrated, so the
    // dialog opens.
    w.obj("Controller")->get<game::DentRepairObj>()->finish();
    w.drive->frames(1);
    ASSERT_NE(w.world->tryFind("RateUsBox"), nullptr);
    // Passes if the tap is refused or if it lands without asking for a scene. Either way the
    // dialog blocks the way on.
    EXPECT_FALSE(w.drive->tap("NextBtn") && w.world->sceneRequested());
    ASSERT_TRUE(w.drive->tap("BtnYes"));
    w.drive->frames(1);
    EXPECT_EQ(w.prefs.getInt("rated"), 1);
    EXPECT_EQ(w.world->tryFind("RateUsBox"), nullptr);
    EXPECT_TRUE(w.enabled("NextBtn"));
    auto urls = w.traced("url");
    ASSERT_EQ(urls.size(), 1u);
    // rfind with position 0 can match only at the start, so this is a prefix test and the id after
    // it is not compared.
    EXPECT_EQ(urls[0]["url"].get<std::string>().rfind("market://details?id=", 0), 0u);
}

// Each pair replaces a piece of the scene's text: one drops a tag, one a sprite and one renames a
// sound. All three faults must appear in a single report.
TEST(DentRepair, ContentCheckHoldsTheSceneToTheSeamTheDentsAndTheSounds) {
    std::string faults = checkChangedScene("4DentRepairing", {
        {R"("name": "Seam", "tag": "light")", R"("name": "Seam")"},
        {R"({"name": "Dent3", "position": [-1.7, -0.2214], "sprite": {"art": "dent.svg", "size": [0.62, 0.48], "order": 6}})",
         R"({"name": "Dent3", "position": [-1.7, -0.2214]})"},
        {R"("name": "HammerSound")", R"("name": "Hammering")"},
    });
    for (const char* fault : {"needs an object tagged \"light\" (for welderCol)",
                              "Dents/Dent3: needs a sprite (for DentRepairObj)",
                              "needs an object \"HammerSound\" (for DentRepairObj)"})
        EXPECT_NE(faults.find(fault), std::string::npos) << fault << "\n" << faults;
    // With no replacements the report is empty, so the faults above come from the edits and not
    // from the content itself.
    EXPECT_EQ(checkChangedScene("4DentRepairing", {}), "");
}

}  // namespace
