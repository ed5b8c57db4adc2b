/*
 * Turns event names into app events and folds the events into one paused state. Each event sets or
 * clears one of four flags, and the paused state is worked out from them rather than stored, so
 * the end of one cause cannot hide another. The mixer and the log hear only of a change in that
 * result.
 */
#include "engine/platform/app_pause.h"

#include <array>
#include <utility>

#include "engine/audio/audio_backend.h"

namespace eng {

std::optional<AppEvent> appEventNamed(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, AppEvent>, 8> kNames = {{
        {"focus-lost", AppEvent::FocusLost},   {"focus-gained", AppEvent::FocusGained},
        {"minimised", AppEvent::Minimised},    {"restored", AppEvent::Restored},
        {"background", AppEvent::Background},  {"foreground", AppEvent::Foreground},
        {"portrait", AppEvent::Portrait},      {"landscape", AppEvent::Landscape},
    }};
    for (auto& [n, e] : kNames)
        if (n == name) return e;
    return std::nullopt;
}

bool AppPause::handle(AppEvent e) {
    const bool was = paused();
    switch (e) {
        case AppEvent::FocusLost: focused_ = false; break;
        case AppEvent::FocusGained: focused_ = true; break;
        case AppEvent::Minimised: minimised_ = true; break;
        case AppEvent::Restored: minimised_ = false; break;
        case AppEvent::Background: background_ = true; break;
        case AppEvent::Foreground: background_ = false; break;
        case AppEvent::Portrait: portrait_ = true; break;
        case AppEvent::Landscape: portrait_ = false; break;
    }
    // Focus lost and then minimised is one pause: the second event returns false here, and so does
    // a restore that comes before the focus is back.
    if (paused() == was) return false;
    if (audio_) {
        if (paused()) audio_->pauseAll();
        else audio_->resumeAll();
    }
    if (log_) log_(paused() ? "game paused" : "game resumed");
    return true;
}

}  // namespace eng
