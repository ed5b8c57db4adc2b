#include "engine/backend/sdl/sdl_mixer_audio.h"

#include "engine/platform/workers.h"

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
// A one-shot whose sound is still being made after this long is dropped: it would come too
// late to belong to what caused it. A loop waits as long as it takes.
constexpr uint32_t kLateOneShotMs = 250;

}  // namespace

void SdlMixerAudio::ChunkDeleter::operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }

SdlMixerAudio::SdlMixerAudio(Log log) : log_(std::move(log)) {
    subsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!openDevice() && log_) log_(std::string("audio: no sound device (") + SDL_GetError() + "), playing silently");
}

SdlMixerAudio::~SdlMixerAudio() {
    {
        std::lock_guard hold(makeLock_);
        quit_ = true;
    }
    makeWake_.notify_all();
    if (maker_.joinable()) maker_.join();
    closeDevice();
    chunks_.clear();
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMixerAudio::openDevice() {
    // The mixer converts to whatever the device wants, so the format stays the same on
    // every device and prepared chunks outlive a change of device. Mono, like every sound
    // of the game: a clip at the mixer's rate then plays from the bank's own samples.
    if (!subsystem_ || Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 1, kBufferSamples, nullptr, 0) != 0) return false;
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
    // Without a device nothing was prepared: the scene's sounds are made now.
    if (bank_)
        for (const std::string& sound : near_) prepare(sound, *bank_);
}

void SdlMixerAudio::restartLoops() {
    // Loops (music, a running tool) carry on where the game thinks they play; one-shots
    // that were cut are not worth replaying late.
    for (int channel = 0; channel < kChannels; ++channel) {
        Voice& v = voices_[size_t(channel)];
        if (!v.waitsFor.empty()) continue;  // starts when its sound is made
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
    if (!cvt.needed) {
        // No copy: the chunk reads the bank's samples (allocated = 0, so freeing the chunk
        // leaves them); the bank outlives the mixer.
        auto* samples = reinterpret_cast<Uint8*>(const_cast<int16_t*>(clip.samples.data()));
        return ChunkPtr(Mix_QuickLoad_RAW(samples, Uint32(clip.samples.size() * sizeof(int16_t))));
    }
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

void SdlMixerAudio::keep(const std::string& sound, std::shared_ptr<const Clip> clip) {
    if (!clip || clip->samples.empty() || chunks_.contains(sound)) return;
    if (ChunkPtr chunk = convert(*clip)) {
        // A converted chunk has its own copy; one that reads the bank's samples keeps them.
        const bool own = chunk->allocated != 0;
        chunks_.emplace(sound, Kept{own ? nullptr : std::move(clip), std::move(chunk)});
    } else if (log_) {
        log_("audio: cannot prepare " + sound + " (" + SDL_GetError() + ")");
    }
}

void SdlMixerAudio::prepare(const std::string& sound, const SoundBank& bank) {
    // Every scene prepares its sounds again; keeping the first chunk lets music that spans
    // scenes play on instead of being cut when its chunk is replaced.
    bank_ = &bank;
    if (!open_ || chunks_.contains(sound)) return;
    if (auto clip = bank.shareMade(sound)) return keep(sound, std::move(clip));
    if (std::find(waiting_.begin(), waiting_.end(), sound) != waiting_.end()) return;
    waiting_.push_back(sound);
    make(sound);
}

void SdlMixerAudio::make(const std::string& sound) {
    {
        std::lock_guard hold(makeLock_);
        toMake_.push_back(sound);
    }
    // Without threads (the browser build) update() makes one a frame.
    if (workerThreads() == 0) return;
    makeWake_.notify_one();
    if (maker_.joinable()) return;
    maker_ = std::thread([this] {
        for (std::unique_lock hold(makeLock_);;) {
            makeWake_.wait(hold, [this] { return quit_ || !toMake_.empty(); });
            if (quit_) return;
            hold.unlock();
            makeOne();
            hold.lock();
        }
    });
}

void SdlMixerAudio::makeOne() {
    std::string next;
    {
        std::lock_guard hold(makeLock_);
        if (toMake_.empty()) return;
        next = std::move(toMake_.front());
        toMake_.pop_front();
    }
    std::shared_ptr<const Clip> clip = bank_->share(next);  // synthesised once, whoever asks first
    std::lock_guard hold(makeLock_);
    made_.emplace_back(std::move(next), std::move(clip));
}

void SdlMixerAudio::update() {
    if (!bank_) return;
    if (workerThreads() == 0) makeOne();
    std::vector<std::pair<std::string, std::shared_ptr<const Clip>>> made;
    {
        std::lock_guard hold(makeLock_);
        made.swap(made_);
    }
    for (auto& [sound, clip] : made) {
        auto it = std::find(waiting_.begin(), waiting_.end(), sound);
        if (it == waiting_.end()) continue;  // let go meanwhile
        waiting_.erase(it);
        if (open_) keep(sound, std::move(clip));
    }
    const uint32_t now = SDL_GetTicks();
    for (int channel = 0; channel < kChannels; ++channel) {
        Voice& v = voices_[size_t(channel)];
        if (v.waitsFor.empty()) continue;
        auto it = chunks_.find(v.waitsFor);
        if (it == chunks_.end()) {
            const bool stillMade = std::find(waiting_.begin(), waiting_.end(), v.waitsFor) != waiting_.end();
            if (!stillMade || (!v.loop && now - v.askedAt > kLateOneShotMs)) v = {};
            continue;
        }
        v.waitsFor.clear();
        v.chunk = it->second.chunk.get();
        Mix_Volume(channel, v.volume);
        if (!open_ || !startVoice(channel, v.chunk, v.loop)) v = {};
        else if (paused_) Mix_Pause(channel);
    }
}

bool SdlMixerAudio::inUse(const std::string& sound, const Mix_Chunk* chunk) const {
    for (int channel = 0; channel < kChannels; ++channel) {
        const Voice& v = voices_[size_t(channel)];
        if (v.waitsFor == sound) return true;
        if (!chunk) continue;
        // Sounding, or a loop that sounds again when a device comes back.
        if (open_ ? Mix_Playing(channel) && Mix_GetChunk(channel) == chunk : v.loop && v.chunk == chunk) return true;
    }
    return false;
}

void SdlMixerAudio::keepOnly(const std::vector<std::string>& near) {
    near_ = near;
    auto isNear = [&](const std::string& sound) { return std::find(near.begin(), near.end(), sound) != near.end(); };
    std::erase_if(chunks_, [&](const auto& kept) {
        const Mix_Chunk* chunk = kept.second.chunk.get();
        if (isNear(kept.first) || inUse(kept.first, chunk)) return false;
        for (Voice& v : voices_)
            if (v.chunk == chunk) v = {};  // a one-shot that has ended
        return true;
    });
    // A sound still being made that no scene near wants is dropped when it comes.
    std::erase_if(waiting_, [&](const std::string& sound) { return !isNear(sound) && !inUse(sound, nullptr); });
    if (!bank_) return;
    for (const std::string& sound : bank_->names())
        if (!isNear(sound) && !chunks_.contains(sound)) bank_->letGo(sound);
}

int SdlMixerAudio::play(const std::string& sound, bool loop, float volume) {
    if (!open_) return -1;
    // A sound no scene prepared (the press sound, the touch answers) is made when first asked for.
    if (bank_ && bank_->seconds(sound) && !chunks_.contains(sound)) prepare(sound, *bank_);
    auto it = chunks_.find(sound);
    const bool beingMade = it == chunks_.end() && std::find(waiting_.begin(), waiting_.end(), sound) != waiting_.end();
    if (it == chunks_.end() && !beingMade) return -1;
    int channel = freeChannel();
    if (channel < 0) return -1;
    const int level = int(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME + 0.5f);
    if (beingMade) {
        // The channel is held for it; update() starts it once the sound is made.
        voices_[size_t(channel)] = {nullptr, loop, level, sound, SDL_GetTicks()};
        return channel;
    }
    // The volume goes on before the sound starts, so the mixer never hears it at the old level.
    Mix_Volume(channel, level);
    if (!startVoice(channel, it->second.chunk.get(), loop)) return -1;
    // A sound started while the app is away waits with the rest.
    if (paused_) Mix_Pause(channel);
    voices_[size_t(channel)] = {it->second.chunk.get(), loop, level, {}, 0};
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
        if (!Mix_Playing(channel) && voices_[size_t(channel)].waitsFor.empty()) {
            voices_[size_t(channel)] = {};
            return lastChannel_ = channel;
        }
    }
    // All busy: a voice still fading out after its stop gives its channel up early.
    for (int channel = 0; channel < kChannels; ++channel) {
        if (!voices_[size_t(channel)].chunk && voices_[size_t(channel)].waitsFor.empty()) {
            Mix_HaltChannel(channel);
            return lastChannel_ = channel;
        }
    }
    return -1;
}

void SdlMixerAudio::stop(int voice) {
    if (voice < 0 || voice >= kChannels) return;
    Voice& v = voices_[size_t(voice)];
    // Stopped while the device is away, or before its sound was made: it must not sound
    // again when one comes.
    if (!open_ || !v.waitsFor.empty()) v = {};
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
