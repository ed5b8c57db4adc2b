#include "engine/audio/audio_source.h"

#include "engine/audio/audio_backend.h"
#include "engine/audio/sound_bank.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace eng {

void AudioSource::play() {
    GameObject* o = gameObject();
    if (!o || o->missing() || destroyed()) return;
    World& w = o->world();
    silence();
    const SoundBank* bank = w.platform().sounds;
    std::optional<float> length = bank ? bank->seconds(sound) : std::nullopt;
    if (bank && !length) w.errorOnce(o->path() + ": unknown sound \"" + sound + "\"");
    remaining_ = length.value_or(1.0f);
    playing_ = true;
    if (w.platform().audio && length) voice_ = w.platform().audio->play(sound, loop, volume);
    w.traceEvent("sound", {{"object", o->path()}, {"action", "play"}});
}

void AudioSource::stop() {
    if (!playing_) return;
    silence();
    GameObject* o = gameObject();
    if (o && !o->missing()) o->world().traceEvent("sound", {{"object", o->path()}, {"action", "stop"}});
}

void AudioSource::silence() {
    if (voice_ >= 0 && gameObject()) {
        if (AudioBackend* a = gameObject()->world().platform().audio) a->stop(voice_);
    }
    voice_ = -1;
    playing_ = false;
}

void AudioSource::step(float dt) {
    if (!playing_ || loop) return;
    remaining_ -= dt;
    if (remaining_ <= 0) {
        playing_ = false;
        voice_ = -1;
    }
}

void AudioSource::onDestroyed() { silence(); }

}  // namespace eng
