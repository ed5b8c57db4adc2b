#pragma once
#include <functional>
#include <map>
#include <string>

#include "engine/core/time.h"
#include "engine/scene/component.h"

namespace eng {

// A sound on an object. Play state is kept in game time (unscaled), so headless runs and
// the window agree on is-playing; the backend only makes it audible.
class AudioSource : public Component {
public:
    using PartType = AudioSource;
    static constexpr PartKind kPartKind = PartKind::Audio;
    AudioSource() : Component(kPartKind) {}

    std::string sound;
    bool loop = false;
    float volume = 1;
    bool playAtStart = false;
    bool music = false;  // muted with the music, not with the other sounds
    // For a source that outlives scene loads (the music): the sound it plays from the load
    // of each scene named here on. Scenes not named keep what it plays.
    std::map<std::string, std::string, std::less<>> pieces;

    void play();
    void stop();
    bool isPlaying() const { return playing_; }
    void step(float unscaledDt);
    // Follows a change of the mutes: a muted voice stops, an unmuted loop sounds again.
    void applyMutes();
    // A scene has loaded: takes up its piece, if it names one. A sounding source moves to
    // it at once and goes on playing; a silent or muted one sounds it when it next plays.
    void followScene(std::string_view scene);
    // Its values from its part of a scene file.
    void read(PartReader& in);
    std::string_view typeName() const override { return "AudioSource"; }
    unsigned hooks() const override { return Steps; }
    // Play state follows real time: a sound goes on while the clock is paused.
    void stepFrame(const Time& t) override { step(t.unscaledDeltaTime); }
    void check(CheckContext& ctx) const override;
    bool provides(std::string_view part) const override { return part == "audio"; }
    // Its sound made ready with the scene, and begun once the scene is awake if it plays at start.
    void arrive(World& w, Arrival round) override;

protected:
    void onDestroyed() override;

private:
    void silence();
    void makeAudible(World& w, bool known);
    bool playing_ = false;
    bool audible_ = false;  // its play was sounded and traced, not muted
    float remaining_ = 0;
    int voice_ = -1;
};

}  // namespace eng
