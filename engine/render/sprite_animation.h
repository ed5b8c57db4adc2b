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
    std::string_view typeName() const override { return "SpriteAnimation"; }

private:
    void showFrame();
    Completed completed_;
    bool playing_ = false;
    int frame_ = 0;
    float clock_ = 0;
};

}  // namespace eng
