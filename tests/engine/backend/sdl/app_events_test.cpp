/*
 * Feeds hand-built SDL events to eng::sdl::appEventOf and checks which app event, if any, each one
 * becomes. Hiding counts as minimising and showing as restoring, while a size change or mouse
 * motion gives nothing.
 */
#include "engine/backend/sdl/app_events.h"

#include <gtest/gtest.h>

namespace {

using eng::AppEvent;

// Window events all share one type, so the kind of change goes in a second field.
SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

SDL_Event appEvent(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

TEST(AppEvents, WindowAndPhoneEventsSayWhereTheAppIs) {
    const std::pair<SDL_Event, std::optional<AppEvent>> cases[] = {
        {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), AppEvent::FocusLost},
        {windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), AppEvent::FocusGained},
        {windowEvent(SDL_WINDOWEVENT_MINIMIZED), AppEvent::Minimised},
        {windowEvent(SDL_WINDOWEVENT_HIDDEN), AppEvent::Minimised},
        {windowEvent(SDL_WINDOWEVENT_RESTORED), AppEvent::Restored},
        {windowEvent(SDL_WINDOWEVENT_SHOWN), AppEvent::Restored},
        {windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED), std::nullopt},
        {appEvent(SDL_APP_WILLENTERBACKGROUND), AppEvent::Background},
        {appEvent(SDL_APP_DIDENTERFOREGROUND), AppEvent::Foreground},
        {appEvent(SDL_MOUSEMOTION), std::nullopt},
    };
    for (auto& [event, want] : cases) {
        // For the same reason the trace prints that second field for window events; their type
        // would not tell the cases apart.
        SCOPED_TRACE(event.type == SDL_WINDOWEVENT ? int(event.window.event) : int(event.type));
        EXPECT_EQ(eng::sdl::appEventOf(event), want);
    }
}

}  // namespace
