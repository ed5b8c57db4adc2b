#include "engine/backend/sdl/sdl_mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>

namespace eng::sdl {
namespace {

constexpr int kRate = 44100;
constexpr int kBufferSamples = 512;  // about 12 ms: a tap's sound follows the finger
constexpr double kFadeSeconds = 0.02;
// A stopped voice's channel is freed once its fade has surely been mixed: the fade and two
// buffers of the mixer.
constexpr int kStopMs = 20 + 2 * 12;

}  // namespace

void SdlMixerAudio::ChunkDeleter::operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }

SdlMixerAudio::SdlMixerAudio(Log log) : log_(std::move(log)) {
    subsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!openDevice() && log_) log_(std::string("audio: no sound device (") + SDL_GetError() + "), playing silently");
}

SdlMixerAudio::~SdlMixerAudio() {
    closeDevice();
    chunks_.clear();
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMixerAudio::openDevice() {
    // The mixer converts to whatever the device wants, so the format stays the same on
    // every device and prepared chunks outlive a change of device.
    if (!subsystem_ || Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 2, kBufferSamples, nullptr, 0) != 0) return false;
    open_ = Mix_QuerySpec(&deviceRate_, &deviceFormat_, &deviceChannels_) != 0;
    if (!open_) {
        Mix_CloseAudio();
        return false;
    }
    Mix_AllocateChannels(kChannels);
    return true;
}

void SdlMixerAudio::closeDevice() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    open_ = false;
}

void SdlMixerAudio::deviceRemoved() {
    if (!open_) return;
    // Whichever device went, the mixer starts again on what is left; with nothing left the
    // game plays on silently until a device comes.
    closeDevice();
    if (openDevice()) restartLoops();
    else if (log_) log_("audio: the sound device is gone, playing silently");
}

void SdlMixerAudio::deviceAdded() {
    if (open_ || !openDevice()) return;
    if (log_) log_("audio: a sound device is back");
    restartLoops();
}

void SdlMixerAudio::restartLoops() {
    // Loops (music, a running tool) carry on where the game thinks they play; one-shots
    // that were cut are not worth replaying late.
    for (int channel = 0; channel < kChannels; ++channel) {
        Voice& v = voices_[size_t(channel)];
        if (!v.chunk || !v.loop) {
            v = {};
            continue;
        }
        Mix_Volume(channel, v.volume);
        if (!startVoice(channel, v.chunk, true)) v = {};
    }
    if (paused_) Mix_Pause(-1);
}

void SdlMixerAudio::pauseAll() {
    paused_ = true;
    if (open_) Mix_Pause(-1);
}

void SdlMixerAudio::resumeAll() {
    paused_ = false;
    if (open_) Mix_Resume(-1);
}

std::unique_ptr<AudioBackend> SdlMixerAudio::makeSdlAudio(Log log) {
    return std::make_unique<SdlMixerAudio>(std::move(log));
}

SdlMixerAudio::ChunkPtr SdlMixerAudio::convert(const Clip& clip) const {
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, clip.rate, deviceFormat_, Uint8(deviceChannels_), deviceRate_) < 0)
        return nullptr;
    cvt.len = int(clip.samples.size() * sizeof(int16_t));
    // The chunk owns this buffer (allocated = 1), so Mix_FreeChunk releases it.
    cvt.buf = static_cast<Uint8*>(SDL_malloc(size_t(cvt.len) * size_t(cvt.len_mult)));
    if (!cvt.buf) return nullptr;
    std::memcpy(cvt.buf, clip.samples.data(), size_t(cvt.len));
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        SDL_free(cvt.buf);
        return nullptr;
    }
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(cvt.buf, Uint32(cvt.needed ? cvt.len_cvt : cvt.len));
    if (!chunk) {
        SDL_free(cvt.buf);
        return nullptr;
    }
    chunk->allocated = 1;
    return ChunkPtr(chunk);
}

void SdlMixerAudio::prepare(const std::string& sound, const Clip& clip) {
    // Every scene prepares its sounds again; keeping the first chunk lets music that spans
    // scenes play on instead of being cut when its chunk is replaced.
    if (!open_ || clip.samples.empty() || chunks_.contains(sound)) return;
    if (ChunkPtr chunk = convert(clip)) chunks_.emplace(sound, std::move(chunk));
    else if (log_) log_("audio: cannot prepare " + sound + " (" + SDL_GetError() + ")");
}

int SdlMixerAudio::play(const std::string& sound, bool loop, float volume) {
    if (!open_) return -1;
    auto it = chunks_.find(sound);
    if (it == chunks_.end()) return -1;
    int channel = freeChannel();
    if (channel < 0) return -1;
    // The volume goes on before the sound starts, so the mixer never hears it at the old level.
    const int level = int(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME + 0.5f);
    Mix_Volume(channel, level);
    if (!startVoice(channel, it->second.get(), loop)) return -1;
    // A sound started while the app is away waits with the rest.
    if (paused_) Mix_Pause(channel);
    voices_[size_t(channel)] = {it->second.get(), loop, level};
    return channel;
}

bool SdlMixerAudio::startVoice(int channel, const Mix_Chunk* chunk, bool loop) {
    // A loop may start anywhere in its wave, so it fades in; a one-shot starts at silence.
    Fade& f = fades_[size_t(channel)];
    f.ramp = {loop ? 0.f : 1.f, 1.f, GainRamp::stepFor(kFadeSeconds, deviceRate_)};
    f.target = 1;
    f.channels = deviceChannels_;
    Mix_UnregisterAllEffects(channel);
    if (deviceFormat_ == AUDIO_S16SYS) Mix_RegisterEffect(channel, &SdlMixerAudio::applyFade, nullptr, &f);
    return Mix_PlayChannel(channel, const_cast<Mix_Chunk*>(chunk), loop ? -1 : 0) >= 0;
}

void SdlMixerAudio::applyFade(int, void* stream, int bytes, void* fade) {
    Fade& f = *static_cast<Fade*>(fade);
    f.ramp.target = f.target.load(std::memory_order_relaxed);
    f.ramp.apply(static_cast<int16_t*>(stream), size_t(bytes) / sizeof(int16_t) / size_t(f.channels), f.channels);
}

int SdlMixerAudio::freeChannel() {
    // Round robin: a channel is reused as late as possible, so a stop meant for a sound that
    // already ended rarely finds another sound on its channel.
    for (int i = 1; i <= kChannels; ++i) {
        int channel = (lastChannel_ + i) % kChannels;
        if (!Mix_Playing(channel)) {
            voices_[size_t(channel)] = {};
            return lastChannel_ = channel;
        }
    }
    // All busy: a voice still fading out after its stop gives its channel up early.
    for (int channel = 0; channel < kChannels; ++channel) {
        if (!voices_[size_t(channel)].chunk) {
            Mix_HaltChannel(channel);
            return lastChannel_ = channel;
        }
    }
    return -1;
}

void SdlMixerAudio::stop(int voice) {
    if (voice < 0 || voice >= kChannels) return;
    Voice& v = voices_[size_t(voice)];
    // Stopped while the device is away: it must not sound again when one comes.
    if (!open_) v = {};
    // A finished voice's channel may already carry another sound; leave that one alone.
    if (open_ && Mix_Playing(voice) && Mix_GetChunk(voice) == v.chunk) {
        // The fade runs on the mixer's thread; the channel ends once it is silent.
        fades_[size_t(voice)].target = 0;
        if (deviceFormat_ == AUDIO_S16SYS) Mix_ExpireChannel(voice, kStopMs);
        else Mix_HaltChannel(voice);
        v = {};
    }
}

}  // namespace eng::sdl
