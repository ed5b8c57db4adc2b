#include "engine/backend/sdl/sdl_audio.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/platform/workers.h"

namespace eng::sdl {
namespace {

constexpr int kBufferFrames = 512;  // about 12 ms: a tap's sound follows the finger
constexpr double kFadeSeconds = 0.02;
// A one-shot whose sound is still being made after this long is dropped: it would come too
// late to belong to what caused it. A loop waits as long as it takes.
constexpr uint32_t kLateOneShotMs = 250;

// The device held still while the game thread changes what its thread mixes.
class DeviceLock {
public:
    explicit DeviceLock(SDL_AudioDeviceID device) : device_(device) {
        if (device_) SDL_LockAudioDevice(device_);
    }
    ~DeviceLock() {
        if (device_) SDL_UnlockAudioDevice(device_);
    }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    SDL_AudioDeviceID device_;
};

}  // namespace

SdlAudio::SdlAudio(Log log) : log_(std::move(log)) {
    sum_.resize(kBufferFrames);
    piece_.resize(kBufferFrames);
}

void SdlAudio::open() {
    if (opened_) return;
    opened_ = true;
    subsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (openDevice()) {
        for (const std::string& sound : waiting_) make(sound);
        return;
    }
    if (log_) log_(std::string("audio: no sound device (") + SDL_GetError() + "), playing silently");
    for (Voice& v : voices_) v = {};
    waiting_.clear();
    kept_.clear();
}

SdlAudio::~SdlAudio() {
    {
        std::lock_guard hold(makeLock_);
        quit_ = true;
    }
    makeWake_.notify_all();
    if (maker_.joinable()) maker_.join();
    closeDevice();
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::openDevice() {
    // Mono at one rate, like every sound of the game, whatever the device: SDL converts
    // what the callback mixes, so a clip plays from the bank's own samples and prepared
    // sounds outlive a change of device.
    if (!subsystem_) return false;
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = kBufferFrames;
    want.callback = &SdlAudio::mixInto;
    want.userdata = this;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device_) SDL_PauseAudioDevice(device_, paused_ ? 1 : 0);
    return device_ != 0;
}

void SdlAudio::closeDevice() {
    if (!device_) return;
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    // Loops carry on where the game thinks they play, from where they were, fading in
    // again; one-shots that were cut are not worth replaying late.
    for (Voice& v : voices_) {
        if (!v.waitsFor.empty()) continue;
        if (!v.loop || v.fade.target == 0) v = {};
        else v.fade.gain = 0;
    }
}

void SdlAudio::deviceRemoved() {
    if (!device_) return;
    // Whichever device went, the mix starts again on what is left; with nothing left the
    // game plays on silently until a device comes.
    closeDevice();
    if (!openDevice() && log_) log_("audio: the sound device is gone, playing silently");
}

void SdlAudio::deviceAdded() {
    if (!opened_ || device_ || !openDevice()) return;
    if (log_) log_("audio: a sound device is back");
    // Without a device nothing was prepared: the scene's sounds are made now.
    if (bank_)
        for (const std::string& sound : near_) prepare(sound, *bank_);
}

void SdlAudio::pauseAll() {
    paused_ = true;
    if (device_) SDL_PauseAudioDevice(device_, 1);
}

void SdlAudio::resumeAll() {
    paused_ = false;
    if (device_) SDL_PauseAudioDevice(device_, 0);
}

void SdlAudio::mixInto(void* self, Uint8* stream, int bytes) {
    static_cast<SdlAudio*>(self)->mix(reinterpret_cast<int16_t*>(stream), size_t(bytes) / sizeof(int16_t));
}

void SdlAudio::mix(int16_t* out, size_t frames) {
    for (size_t done = 0; done < frames;) {
        const size_t n = std::min(frames - done, sum_.size());
        std::fill_n(sum_.begin(), n, 0);
        for (Voice& v : voices_) {
            for (size_t p = 0; v.sound && p < n;) {
                const size_t take = std::min(n - p, v.sound->length - v.at);
                std::copy_n(v.sound->samples + v.at, take, piece_.begin());
                v.fade.apply(piece_.data(), take, 1);
                for (size_t i = 0; i < take; ++i) sum_[p + i] += int32_t(float(piece_[i]) * v.volume);
                p += take;
                v.at += take;
                if (v.at == v.sound->length) {
                    v.at = 0;
                    if (!v.loop) v.sound = nullptr;
                }
                if (v.fade.target == 0 && v.fade.gain == 0) v.sound = nullptr;  // stopped, faded out
            }
        }
        for (size_t i = 0; i < n; ++i) out[done + i] = int16_t(std::clamp<int32_t>(sum_[i], INT16_MIN, INT16_MAX));
        done += n;
    }
}

bool SdlAudio::keep(const std::string& sound, std::shared_ptr<const Clip> clip) {
    if (!clip || clip->samples.empty()) return false;
    if (kept_.contains(sound)) return true;
    auto k = std::make_unique<Kept>();
    if (clip->rate == kRate) {
        k->samples = clip->samples.data();
        k->length = clip->samples.size();
        k->clip = std::move(clip);
    } else {
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, clip->rate, AUDIO_S16SYS, 1, kRate) < 0) {
            if (log_) log_("audio: cannot prepare " + sound + " (" + SDL_GetError() + ")");
            return false;
        }
        cvt.len = int(clip->samples.size() * sizeof(int16_t));
        std::vector<int16_t> buffer(size_t(cvt.len) * size_t(cvt.len_mult) / sizeof(int16_t) + 1);
        std::memcpy(buffer.data(), clip->samples.data(), size_t(cvt.len));
        cvt.buf = reinterpret_cast<Uint8*>(buffer.data());
        if (SDL_ConvertAudio(&cvt) < 0) {
            if (log_) log_("audio: cannot prepare " + sound + " (" + SDL_GetError() + ")");
            return false;
        }
        buffer.resize(size_t(cvt.len_cvt) / sizeof(int16_t));
        buffer.shrink_to_fit();
        k->converted = std::move(buffer);
        k->samples = k->converted.data();
        k->length = k->converted.size();
    }
    if (k->length == 0) return false;
    kept_.emplace(sound, std::move(k));
    return true;
}

void SdlAudio::prepare(const std::string& sound, const SoundBank& bank) {
    // Every scene prepares its sounds again; what is kept stays, so music that spans
    // scenes plays on.
    bank_ = &bank;
    if ((opened_ && !device_) || kept_.contains(sound) || isWaiting(sound)) return;
    if (auto clip = bank.shareMade(sound)) {
        keep(sound, std::move(clip));
        return;
    }
    waiting_.push_back(sound);
    if (opened_) make(sound);  // else once the device is open
}

bool SdlAudio::isWaiting(const std::string& sound) const {
    return std::find(waiting_.begin(), waiting_.end(), sound) != waiting_.end();
}

void SdlAudio::make(const std::string& sound) {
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

void SdlAudio::makeOne() {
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

void SdlAudio::update() {
    if (!bank_ || !opened_) return;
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
        if (device_) keep(sound, std::move(clip));
    }
    DeviceLock hold(device_);
    const uint32_t now = SDL_GetTicks();
    for (Voice& v : voices_) {
        if (v.waitsFor.empty()) continue;
        auto it = kept_.find(v.waitsFor);
        if (it != kept_.end() && device_) start(v, *it->second, v.loop, v.volume);
        else if (!isWaiting(v.waitsFor) || (!v.loop && now - v.askedAt > kLateOneShotMs)) v = {};
    }
}

void SdlAudio::start(Voice& v, const Kept& sound, bool loop, float volume) {
    // A loop may start anywhere in its wave, so it fades in; a one-shot starts at silence.
    v = {};
    v.sound = &sound;
    v.loop = loop;
    v.volume = std::clamp(volume, 0.f, 1.f);
    v.fade = {loop ? 0.f : 1.f, 1.f, GainRamp::stepFor(kFadeSeconds, kRate)};
}

int SdlAudio::play(const std::string& sound, bool loop, float volume) {
    if (opened_ && !device_) return -1;
    // A sound no scene prepared (the press sound, the touch answers) is made when first asked for.
    if (bank_ && bank_->seconds(sound)) prepare(sound, *bank_);
    auto it = kept_.find(sound);
    if (it == kept_.end() && !isWaiting(sound)) return -1;
    DeviceLock hold(device_);
    const int channel = freeChannel();
    if (channel < 0) return -1;
    Voice& v = voices_[size_t(channel)];
    if (it != kept_.end()) {
        start(v, *it->second, loop, volume);
    } else {
        // The channel is held for it; update() starts it once the sound is made.
        v = {};
        v.loop = loop;
        v.volume = std::clamp(volume, 0.f, 1.f);
        v.waitsFor = sound;
        v.askedAt = SDL_GetTicks();
    }
    return channel;
}

int SdlAudio::freeChannel() {
    // Round robin: a channel is reused as late as possible, so a stop meant for a sound that
    // already ended rarely finds another sound on its channel.
    for (int i = 1; i <= kChannels; ++i) {
        const int channel = (lastChannel_ + i) % kChannels;
        const Voice& v = voices_[size_t(channel)];
        if (!v.sound && v.waitsFor.empty()) return lastChannel_ = channel;
    }
    // All busy: a voice still fading out after its stop gives its channel up early.
    for (int channel = 0; channel < kChannels; ++channel)
        if (voices_[size_t(channel)].fade.target == 0) return lastChannel_ = channel;
    return -1;
}

void SdlAudio::stop(int voice) {
    if (voice < 0 || voice >= kChannels) return;
    DeviceLock hold(device_);
    Voice& v = voices_[size_t(voice)];
    // Stopped while the device is away (or not open yet), or before its sound was made: it
    // must not sound again when one comes. A playing one fades out on the device's thread,
    // then ends.
    if (!device_ || !v.waitsFor.empty()) v = {};
    else if (v.sound) v.fade.target = 0;
}

bool SdlAudio::sounding(int voice) const {
    if (voice < 0 || voice >= kChannels) return false;
    DeviceLock hold(device_);
    const Voice& v = voices_[size_t(voice)];
    return v.sound || !v.waitsFor.empty();
}

bool SdlAudio::inUse(const std::string& sound, const Kept* kept) const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const Voice& v) { return v.waitsFor == sound || (kept && v.sound == kept); });
}

void SdlAudio::keepOnly(const std::vector<std::string>& near) {
    near_ = near;
    auto isNear = [&](const std::string& sound) { return std::find(near.begin(), near.end(), sound) != near.end(); };
    {
        DeviceLock hold(device_);
        std::erase_if(kept_, [&](const auto& k) { return !isNear(k.first) && !inUse(k.first, k.second.get()); });
        // A sound still being made that no scene near wants is dropped when it comes.
        std::erase_if(waiting_, [&](const std::string& sound) { return !isNear(sound) && !inUse(sound, nullptr); });
    }
    if (!bank_) return;
    for (const std::string& sound : bank_->names())
        if (!isNear(sound) && !kept_.contains(sound) && !isWaiting(sound)) bank_->letGo(sound);
}

}  // namespace eng::sdl
