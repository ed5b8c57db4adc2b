#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class SoundBank;

// Mono 16-bit PCM, ready to play.
struct Clip {
    std::vector<int16_t> samples;
    int rate = 44100;
    float seconds() const { return rate > 0 ? float(samples.size()) / float(rate) : 0.f; }
};

// What the engine's audio sources need from a mixer. The engine keeps play state itself
// (in game time), so a silent backend is a valid backend.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Called when a scene loads, for every sound its audio sources use, and in the window
    // for the sounds the next scene may play (nearSounds), so that the first play does
    // not pay for preparation. The backend takes the clip from `bank` when it
    // wants it: a mixer may have it synthesised meanwhile and start its voices late rather
    // than hold up the frame, and may play the bank's samples as they are, so the bank
    // outlives the backend.
    virtual void prepare(const std::string& sound, const SoundBank& bank) = 0;
    // Starts a voice; returns its id, or -1 when nothing could play (no device, no channel).
    virtual int play(const std::string& sound, bool loop, float volume) = 0;
    virtual void stop(int voice) = 0;
    // A scene has shown and `near` names every sound it and the next scene may play: the
    // others are let go once no voice plays them, so the run holds the samples of a scene
    // or two, not of the whole game.
    virtual void keepOnly(const std::vector<std::string>& /*near*/) {}
    // While the app is away (focus lost, minimised, in the background) every voice holds
    // where it is, and goes on from there on return.
    virtual void pauseAll() {}
    virtual void resumeAll() {}
};

class SilentAudio final : public AudioBackend {
public:
    void prepare(const std::string&, const SoundBank&) override {}
    int play(const std::string&, bool, float) override { return -1; }
    void stop(int) override {}
};

}  // namespace eng
