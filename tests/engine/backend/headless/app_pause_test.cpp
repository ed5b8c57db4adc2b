// The driver's pause, as the window runner has it: focus, minimising, the background and a
// page held in portrait each hold the game, and it plays on only when all of them are over.
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/backend/headless/driver.h"
#include "engine/scene/world.h"

namespace {

using eng::AppEvent;

// Counts calls instead of keeping a paused flag, so pausing twice in a row shows up as 2 rather
// than passing unnoticed.
struct CountingAudio final : eng::AudioBackend {
    int pauses = 0, resumes = 0;
    void prepare(const std::string&, const eng::SoundBank&) override {}
    int play(const std::string&, bool, float) override { return -1; }
    void stop(int) override {}
    void pauseAll() override { ++pauses; }
    void resumeAll() override { ++resumes; }
};

// pauses and resumes are totals over the whole event list, while paused is the state after its
// last event.
struct PauseCase {
    const char* what;
    std::vector<AppEvent> events;
    bool paused;
    int pauses, resumes;
};

// Each way of leaving is a reason of its own, and audio is told only when the first begins or the
// last ends. In the third case FocusLost pauses once, Minimised adds a second reason without
// another call, and Restored clears only that one, so the game stays paused with 1 pause and 0
// resumes.
const PauseCase kCases[] = {
    {"focus lost", {AppEvent::FocusLost}, true, 1, 0},
    {"focus back", {AppEvent::FocusLost, AppEvent::FocusGained}, false, 1, 1},
    {"minimised then restored, focus still away", {AppEvent::FocusLost, AppEvent::Minimised, AppEvent::Restored}, true, 1, 0},
    {"minimised, restored, focused", {AppEvent::Minimised, AppEvent::FocusLost, AppEvent::Restored, AppEvent::FocusGained}, false, 1, 1},
    {"background and back", {AppEvent::Background, AppEvent::Foreground}, false, 1, 1},
    {"held upright, turned back", {AppEvent::Portrait, AppEvent::Landscape}, false, 1, 1},
    {"turned back while the tab is hidden", {AppEvent::Portrait, AppEvent::Minimised, AppEvent::Landscape}, true, 1, 0},
    {"a return without leaving", {AppEvent::FocusGained, AppEvent::Restored, AppEvent::Foreground}, false, 0, 0},
};

TEST(AppPause, HoldsTheGameUntilEveryReasonIsOver) {
    for (const PauseCase& c : kCases) {
        SCOPED_TRACE(c.what);
        // The platform keeps a plain pointer to this, so it is declared first and destroyed last.
        CountingAudio audio;
        eng::Platform platform;
        platform.audio = &audio;
        platform.echoLog = false;
        eng::World world(platform);
        eng::HeadlessDriver drive(world);
        // A time scale the game itself set must come through a pause untouched.
        world.time().timeScale = 0;
        drive.frames(3);
        for (AppEvent e : c.events) drive.appEvent(e);
        // Frames are counted because game time cannot tell running from paused here: with a time
        // scale of 0 it stands still either way.
        const auto framesBefore = world.time().frameCount;
        drive.wait(2);
        EXPECT_EQ(drive.paused(), c.paused);
        EXPECT_EQ(world.time().frameCount - framesBefore, c.paused ? 0 : drive.framesFor(2));
        EXPECT_EQ(audio.pauses, c.pauses);
        EXPECT_EQ(audio.resumes, c.resumes);
        // A pause made by setting the scale to 0 and then back to 1 would leave 1 here after a
        // resume.
        EXPECT_EQ(world.time().timeScale, 0);
    }
}

TEST(AppPause, ScriptNamesEveryEvent) {
    for (const char* name : {"focus-lost", "focus-gained", "minimised", "restored", "background", "foreground",
                             "portrait", "landscape"})
        EXPECT_TRUE(eng::appEventNamed(name)) << name;
    // An unknown name has to give an empty result, not fall back to some event.
    EXPECT_FALSE(eng::appEventNamed("sleep"));
}

}  // namespace
