#pragma once
#include <array>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/audio/audio_backend.h"
#include "engine/audio/gain_ramp.h"
#include "engine/audio/sound_bank.h"

struct Mix_Chunk;

namespace eng::sdl {

// Plays prepared clips through SDL2_mixer. Loops fade in and every stop fades out over a
// few milliseconds, so neither clicks. A sound not synthesised yet when it is prepared (or
// first played) is made on the backend's own thread; a voice asked of it meanwhile starts
// once it is ready (`update`, once a frame), so no frame waits for synthesis. Sounds no
// scene near needs are let go (`keepOnly`). Without a sound device it says so once through
// `log` and stays silent, so the game plays on. A device that goes or comes while playing
// is followed: silence, then the loops sound again.
class SdlMixerAudio final : public AudioBackend {
public:
    using Log = std::function<void(std::string)>;
    static constexpr int kChannels = 32;

    explicit SdlMixerAudio(Log log);
    ~SdlMixerAudio() override;
    SdlMixerAudio(const SdlMixerAudio&) = delete;
    SdlMixerAudio& operator=(const SdlMixerAudio&) = delete;

    static std::unique_ptr<AudioBackend> makeSdlAudio(Log log);

    bool hasDevice() const { return open_; }
    void prepare(const std::string& sound, const SoundBank& bank) override;
    int play(const std::string& sound, bool loop, float volume) override;
    void stop(int voice) override;
    void keepOnly(const std::vector<std::string>& near) override;
    void pauseAll() override;
    void resumeAll() override;
    // Converts the sounds made since, and starts the voices that waited for them.
    void update();
    // The system says an output device went away or came.
    void deviceRemoved();
    void deviceAdded();

private:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* c) const;
    };
    using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;

    struct Voice {
        const Mix_Chunk* chunk = nullptr;  // what the voice was last given
        bool loop = false;
        int volume = 0;
        std::string waitsFor;  // a sound still being made; the voice starts when it is
        uint32_t askedAt = 0;  // SDL ticks when a waiting voice was asked for
    };

    // A channel's fade, applied sample by sample on the mixer's thread.
    struct Fade {
        GainRamp ramp;                 // the mixer thread's once the voice plays
        std::atomic<float> target{1};  // the game thread sets 0 to stop
        int channels = 2;
    };
    static void applyFade(int channel, void* stream, int bytes, void* fade);

    // A prepared sound: the chunk, and the bank's samples it may play as they are.
    struct Kept {
        std::shared_ptr<const Clip> clip;
        ChunkPtr chunk;
    };

    ChunkPtr convert(const Clip& clip) const;
    void keep(const std::string& sound, std::shared_ptr<const Clip> clip);
    void make(const std::string& sound);
    void makeOne();
    bool inUse(const std::string& sound, const Mix_Chunk* chunk) const;
    bool startVoice(int channel, const Mix_Chunk* chunk, bool loop);
    int freeChannel();
    bool openDevice();
    void closeDevice();
    void restartLoops();

    Log log_;
    bool subsystem_ = false, open_ = false, paused_ = false;
    int deviceRate_ = 0, deviceChannels_ = 0;
    uint16_t deviceFormat_ = 0;
    std::unordered_map<std::string, Kept> chunks_;
    std::vector<std::string> near_;  // what the last scene asked to keep, made again for a new device
    std::array<Voice, kChannels> voices_{};
    std::array<Fade, kChannels> fades_{};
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
