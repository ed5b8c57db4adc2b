/*
 * Flips, saves and applies the two mutes. The platform's mutes are the live state: a toggle copies
 * the pair, changes one flag, stores that flag and applies the whole pair, so the other mute is
 * kept.
 */
#include "game/frontend/mute_toggles.h"

#include "engine/audio/audio_mutes.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/core/state/prefs.h"

namespace game {
namespace {

constexpr const char* kMusicKey = "muteMusic";
constexpr const char* kSoundsKey = "muteSounds";

}  // namespace

void applySavedMutes(eng::World& world) {
    // Any non-zero saved number counts as muted.
    eng::setMutes(world, {Prefs::getInt(world, kMusicKey) != 0, Prefs::getInt(world, kSoundsKey) != 0});
}

void MuteToggles::whenEnabled() { show(); }

void MuteToggles::ToggleMusic() {
    eng::AudioMutes m = world().platform().mutes;
    m.music = !m.music;
    Prefs::setInt(world(), kMusicKey, m.music);
    eng::setMutes(world(), m);
    show();
}

void MuteToggles::ToggleSounds() {
    eng::AudioMutes m = world().platform().mutes;
    m.sounds = !m.sounds;
    Prefs::setInt(world(), kSoundsKey, m.sounds);
    // Comes before show(), which reads the platform's mutes back, and before the sound that
    // confirms an unmute.
    eng::setMutes(world(), m);
    show();
    // A grown-up who turns the sounds back on hears that they are on.
    if (!m.sounds) find("Sound")->audio().play();
}

void MuteToggles::show() {
    const eng::AudioMutes& m = world().platform().mutes;
    find("MusicBtn")->child(0)->setActive(m.music);
    find("SoundsBtn")->child(0)->setActive(m.sounds);
}

}  // namespace game
