#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/audio/audio_backend.h"

struct Mix_Chunk;

namespace eng::sdl {

// Plays prepared clips through SDL2_mixer. Without a sound device it says so once through
// `log` and stays silent, so the game plays on.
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
    void prepare(const std::string& sound, const Clip& clip) override;
    int play(const std::string& sound, bool loop, float volume) override;
    void stop(int voice) override;

private:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* c) const;
    };
    using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;

    ChunkPtr convert(const Clip& clip) const;
    int freeChannel();

    Log log_;
    bool subsystem_ = false, open_ = false;
    int deviceRate_ = 0, deviceChannels_ = 0;
    uint16_t deviceFormat_ = 0;
    std::unordered_map<std::string, ChunkPtr> chunks_;
    std::array<const Mix_Chunk*, kChannels> started_{};  // what each voice was last given
    int lastChannel_ = kChannels - 1;
};

}  // namespace eng::sdl
