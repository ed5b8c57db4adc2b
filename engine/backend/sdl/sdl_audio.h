#pragma once
#include <SDL_audio.h>

#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/gain_ramp.h"
#include "engine/audio/sound_bank.h"

namespace eng::sdl {

// Mixes the game's mono clips itself on SDL's own audio device (a callback on SDL's audio
// thread), which converts to whatever the device wants: no mixing or decoding library.
// Loops fade in and every stop fades out over a few milliseconds, so neither clicks. A
// sound not synthesised yet when it is prepared (or first played) is made on the backend's
// own thread; a voice asked of it meanwhile holds its channel and starts once it is ready
// (`update`, once a frame), so no frame waits for synthesis. Sounds no scene near needs
// are let go (`keepOnly`). The device is opened by `open`, after the first frame, since
// finding one (the sound servers and ALSA tried in turn) costs the start several
// milliseconds: until then sounds and voices asked for wait for it, and nothing is
// synthesised. Without a sound device it says so once through `log`, lets go of what
// waited and stays silent, so the game plays on. A device that goes or comes while
// playing is followed: silence, then the loops sound again.
class SdlAudio final : public AudioBackend {
public:
    using Log = std::function<void(std::string)>;
    static constexpr int kChannels = 32;
    static constexpr int kRate = 44100;

    explicit SdlAudio(Log log);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Opens the sound device; once, later calls do nothing.
    void open();
    bool hasDevice() const { return device_ != 0; }
    void prepare(const std::string& sound, const SoundBank& bank) override;
    int play(const std::string& sound, bool loop, float volume) override;
    void stop(int voice) override;
    void keepOnly(const std::vector<std::string>& near) override;
    void pauseAll() override;
    void resumeAll() override;
    // Takes the sounds made since, and starts the voices that waited for them.
    void update();
    // The system says an output device went away or came.
    void deviceRemoved();
    void deviceAdded();
    // Whether the voice sounds (its fade-out included) or waits for its sound.
    bool sounding(int voice) const;

private:
    // A prepared sound at the device's rate: the bank's own samples, or a converted copy.
    struct Kept {
        std::shared_ptr<const Clip> clip;
        std::vector<int16_t> converted;
        const int16_t* samples = nullptr;
        size_t length = 0;
    };

    // One channel. The mixing fields are the audio thread's while the device runs; the
    // game thread changes them only with the device locked.
    struct Voice {
        const Kept* sound = nullptr;
        size_t at = 0;
        bool loop = false;
        float volume = 1;
        GainRamp fade;
        std::string waitsFor;  // a sound still being made; the voice starts when it is
        uint32_t askedAt = 0;  // SDL ticks when a waiting voice was asked for
    };

    static void mixInto(void* self, Uint8* stream, int bytes);
    void mix(int16_t* out, size_t frames);
    bool keep(const std::string& sound, std::shared_ptr<const Clip> clip);
    void start(Voice& v, const Kept& sound, bool loop, float volume);
    void make(const std::string& sound);
    void makeOne();
    bool inUse(const std::string& sound, const Kept* kept) const;
    bool isWaiting(const std::string& sound) const;
    int freeChannel();
    bool openDevice();
    void closeDevice();

    Log log_;
    bool opened_ = false, subsystem_ = false, paused_ = false;
    SDL_AudioDeviceID device_ = 0;
    std::unordered_map<std::string, std::unique_ptr<Kept>> kept_;
    std::vector<std::string> near_;  // what the last scene asked to keep, made again for a new device
    std::array<Voice, kChannels> voices_{};
    std::vector<int32_t> sum_;  // the audio thread's
    std::vector<int16_t> piece_;
    int lastChannel_ = kChannels - 1;

    // Sounds prepared before they were synthesised, and the thread that makes them (one a
    // frame in `update` without threads).
    const SoundBank* bank_ = nullptr;
    std::vector<std::string> waiting_;
    std::mutex makeLock_;
    std::condition_variable makeWake_;
    std::deque<std::string> toMake_;
    std::vector<std::pair<std::string, std::shared_ptr<const Clip>>> made_;
    bool quit_ = false;
    std::thread maker_;
};

}  // namespace eng::sdl
