#include "engine/backend/sdl/sdl_mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>

namespace eng::sdl {
namespace {

constexpr int kRate = 44100;
constexpr int kBufferSamples = 512;  // about 12 ms: a tap's sound follows the finger

}  // namespace

void SdlMixerAudio::ChunkDeleter::operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }

SdlMixerAudio::SdlMixerAudio(Log log) : log_(std::move(log)) {
    subsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (subsystem_ && Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, kBufferSamples) == 0) {
        open_ = Mix_QuerySpec(&deviceRate_, &deviceFormat_, &deviceChannels_) != 0;
        if (!open_) Mix_CloseAudio();
    }
    if (!open_) {
        if (log_) log_(std::string("audio: no sound device (") + SDL_GetError() + "), playing silently");
        return;
    }
    Mix_AllocateChannels(kChannels);
}

SdlMixerAudio::~SdlMixerAudio() {
    if (open_) {
        Mix_HaltChannel(-1);
        chunks_.clear();
        Mix_CloseAudio();
    }
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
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
    Mix_Volume(channel, int(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME + 0.5f));
    if (Mix_PlayChannel(channel, it->second.get(), loop ? -1 : 0) < 0) return -1;
    started_[size_t(channel)] = it->second.get();
    return channel;
}

int SdlMixerAudio::freeChannel() {
    // Round robin: a channel is reused as late as possible, so a stop meant for a sound that
    // already ended rarely finds another sound on its channel.
    for (int i = 1; i <= kChannels; ++i) {
        int channel = (lastChannel_ + i) % kChannels;
        if (!Mix_Playing(channel)) return lastChannel_ = channel;
    }
    return -1;
}

void SdlMixerAudio::stop(int voice) {
    if (!open_ || voice < 0 || voice >= kChannels) return;
    // A finished voice's channel may already carry another sound; leave that one alone.
    if (Mix_Playing(voice) && Mix_GetChunk(voice) == started_[size_t(voice)]) Mix_HaltChannel(voice);
}

}  // namespace eng::sdl
