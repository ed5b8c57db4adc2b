#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace eng {

// Frame-list animation of the object's SpriteRenderer, run on scaled game time. The
// completion callback gets the animator and the clip's name.
class SpriteAnimation : public Component {
public:
    using PartType = SpriteAnimation;
    static constexpr PartKind kPartKind = PartKind::Animation;
    SpriteAnimation() : Component(kPartKind) {}

    using Completed = std::function<void(SpriteAnimation&, const std::string& clip)>;

    std::string clipName = "default";
    std::vector<std::string> frames;
    float fps = 10;
    bool loop = false;

    void play();
    // Stops on the frame it shows.
    void stop() { playing_ = false; }
    bool playing() const { return playing_; }
    int frame() const { return frame_; }
    // Replaces any callback set before.
    void setCompleted(Completed cb) { completed_ = std::move(cb); }
    void step(float dt);
    // Its values from its part of a scene file.
    void read(PartReader& in);
    std::string_view typeName() const override { return "SpriteAnimation"; }
    unsigned hooks() const override { return Steps; }
    void stepFrame(const Time& t) override;
    void check(CheckContext& ctx) const override;
    bool provides(std::string_view part) const override { return part == "animation"; }

private:
    void showFrame();
    Completed completed_;
    bool playing_ = false;
    int frame_ = 0;
    float clock_ = 0;
};

}  // namespace eng
