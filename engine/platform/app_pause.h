#pragma once
#include <optional>
#include <string_view>

#include "engine/platform/log_text.h"

namespace eng {

class AudioBackend;

// What the system tells an app about its place on screen. Portrait and Landscape come from
// a browser's page, which cannot lock a phone held upright: it shows the picture asking to
// turn the device instead of the game.
enum class AppEvent { FocusLost, FocusGained, Minimised, Restored, Background, Foreground, Portrait, Landscape };

// The names scripts use: "focus-lost", "focus-gained", "minimised", "restored",
// "background", "foreground", "portrait", "landscape".
std::optional<AppEvent> appEventNamed(std::string_view name);

// Like a phone app, the game stands still while the player is not looking at it: while its
// window has lost focus, is minimised, the app is in the background, or the screen is held
// in portrait. It plays on once all of them are over. Runners stop stepping the world while
// paused, so game time, tweens, sequences and the game's own time scale are left exactly as
// they were; the voices of the mixer hold too.
class AppPause {
public:
    explicit AppPause(AudioBackend* audio = nullptr, LogSink log = {}) : audio_(audio), log_(std::move(log)) {}

    // True when the event paused or resumed the game.
    bool handle(AppEvent e);
    bool paused() const { return !focused_ || minimised_ || background_ || portrait_; }

private:
    AudioBackend* audio_;
    LogSink log_;
    bool focused_ = true, minimised_ = false, background_ = false, portrait_ = false;
};

}  // namespace eng
