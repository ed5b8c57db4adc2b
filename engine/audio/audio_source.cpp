/*
 * Runs a source's play state by a game-time countdown and lets the mixer follow it. `playing_` is
 * what the game sees, `audible_` says the play was sounded and traced, and `voice_` is the mixer's
 * id or -1, so a muted source is playing but not audible. play() sets all three, step() ends a
 * one-shot when its length has run out, and silence() is the common way back to rest. Mutes and
 * scene changes alter the sound without ending the play.
 */
#include "engine/audio/audio_source.h"

#include <nlohmann/json.hpp>

#include "engine/core/time.h"
#include "engine/scene/check_context.h"
#include "engine/audio/audio_backend.h"
#include "engine/audio/sound_bank.h"
#include "engine/scene/game_object.h"
#include "engine/scene/part_reader.h"
#include "engine/scene/world.h"

namespace eng {

void AudioSource::play() {
    GameObject* o = gameObject();
    if (!o || o->missing() || destroyed()) return;
    World& w = o->world();
    w.noteSoundStarted();
    // Ends an earlier play first, so a restart leaves no second voice; only the new play is
    // traced. It also clears `playing_`, so it has to come before that is set below.
    silence();
    const SoundBank* bank = w.platform().sounds;
    std::optional<float> length = bank ? bank->seconds(sound) : std::nullopt;
    if (bank && !length) w.errorOnce(o->path() + ": unknown sound \"" + sound + "\"");
    // With no bank, or a sound the bank does not know, the play still lasts one second of game
    // time.
    remaining_ = length.value_or(1.0f);
    playing_ = true;
    if (!w.platform().mutes.mutes(music)) makeAudible(w, length.has_value());
}

void AudioSource::makeAudible(World& w, bool known) {
    if (w.platform().audio && known) voice_ = w.platform().audio->play(sound, loop, volume);
    // Set even when no voice started: a run without a mixer then traces the same events as one
    // with it.
    audible_ = true;
    w.traceEvent("sound", {{"object", gameObject()->path()}, {"action", "play"}});
}

void AudioSource::stop() {
    if (!playing_) return;
    // Read before silence() clears it; a muted play that ends leaves no stop event, as it had no
    // play event.
    const bool traced = audible_;
    silence();
    GameObject* o = gameObject();
    if (traced && o && !o->missing()) o->world().traceEvent("sound", {{"object", o->path()}, {"action", "stop"}});
}

void AudioSource::applyMutes() {
    GameObject* o = gameObject();
    if (!playing_ || !o || o->missing() || destroyed()) return;
    World& w = o->world();
    const bool muted = w.platform().mutes.mutes(music);
    if (muted && audible_) {
        // stop() silences and traces but leaves `remaining_` alone, so a muted one-shot still ends
        // at its proper time.
        stop();
        playing_ = true;  // still playing for the game, only silent
    } else if (!muted && !audible_ && loop) {
        // A loop comes back; a one-shot that was muted stays silent to its end.
        const SoundBank* bank = w.platform().sounds;
        makeAudible(w, bank && bank->seconds(sound).has_value());
    }
}

void AudioSource::followScene(std::string_view scene) {
    auto piece = pieces.find(scene);
    GameObject* o = gameObject();
    if (piece == pieces.end() || piece->second == sound || !o || o->missing() || destroyed()) return;
    // Taken up even when nothing sounds, so the next play() or unmute uses the new piece.
    sound = piece->second;
    if (!audible_) return;
    World& w = o->world();
    const SoundBank* bank = w.platform().sounds;
    const std::optional<float> length = bank ? bank->seconds(sound) : std::nullopt;
    if (bank && !length) w.errorOnce(o->path() + ": unknown sound \"" + sound + "\"");
    // A one-shot starts its countdown afresh with the new piece's length; a loop has none to keep.
    if (!loop) remaining_ = length.value_or(1.0f);
    if (AudioBackend* a = w.platform().audio) {
        if (voice_ >= 0) a->stop(voice_);
        voice_ = -1;
        if (length && bank) {
            // The new piece may not be the sound that arrive() prepared, so it is prepared here
            // before it plays.
            a->prepare(sound, *bank);
            voice_ = a->play(sound, loop, volume);
        }
    }
    w.traceEvent("sound", {{"object", o->path()}, {"action", "piece"}, {"sound", sound}});
}

void AudioSource::silence() {
    if (voice_ >= 0 && gameObject()) {
        if (AudioBackend* a = gameObject()->world().platform().audio) a->stop(voice_);
    }
    voice_ = -1;
    playing_ = false;
    audible_ = false;
}

void AudioSource::step(float dt) {
    // A loop never counts down; it lasts until it is stopped. A one-shot with 0.03 s left and
    // steps of 0.016 s goes to 0.014, then -0.002, and ends on the second step.
    if (!playing_ || loop) return;
    remaining_ -= dt;
    if (remaining_ <= 0) {
        playing_ = false;
        audible_ = false;
        // Forgotten, not stopped: a mixer that started the voice late may still be sounding its
        // end.
        voice_ = -1;
    }
}

void AudioSource::onDestroyed() { silence(); }

void AudioSource::check(CheckContext& ctx) const {
    if (!ctx.soundExists(sound)) ctx.fail(*gameObject(), "sound \"" + sound + "\" is not in sounds.json");
    for (const auto& [scene, piece] : pieces)
        if (!ctx.soundExists(piece))
            ctx.fail(*gameObject(), "sound \"" + piece + "\" for \"" + scene + "\" is not in sounds.json");
}

void AudioSource::arrive(World& w, Arrival round) {
    const Platform& p = w.platform();
    // A sound the bank does not know is passed over here; play() is what reports it.
    if (round == Arrival::Prepare && p.audio && p.sounds && p.sounds->seconds(sound)) p.audio->prepare(sound, *p.sounds);
    if (round == Arrival::Begin && playAtStart && live()) play();
}

void AudioSource::read(PartReader& in) {
    in.keys({"sound", "loop", "volume", "playAtStart", "pieces"});
    sound = in.get<std::string>("sound", "");
    loop = in.get<bool>("loop", false);
    volume = in.real("volume", 1, rules::Fraction);
    playAtStart = in.get<bool>("playAtStart", false);
    if (sound.empty()) in.fail("an audio source needs a \"sound\"");
    const nlohmann::json& j = in.json();
    if (auto list = j.find("pieces"); list != j.end()) {
        if (!list->is_object()) in.fail("\"pieces\" must be an object of scene names and sounds");
        else
            for (auto it = list->begin(); it != list->end(); ++it) {
                if (it->is_string() && !it->get<std::string>().empty()) pieces[it.key()] = it->get<std::string>();
                else in.fail("the piece for \"" + it.key() + "\" must be a sound's name");
            }
    }
}

}  // namespace eng
