#include "engine/render/sprite_animation.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/check_context.h"
#include "engine/scene/game_object.h"
#include "engine/scene/part_reader.h"

namespace eng {

void SpriteAnimation::play() {
    playing_ = !frames.empty();
    frame_ = 0;
    clock_ = 0;
    showFrame();
}

void SpriteAnimation::showFrame() {
    if (frame_ < int(frames.size())) gameObject()->sprite().art = frames[frame_];
}

void SpriteAnimation::step(float dt) {
    if (!playing_ || fps <= 0) return;
    clock_ += dt;
    float frameTime = 1.0f / fps;
    // One pass through the frames at most per step: past that a loop only comes round
    // again, and a rate far above the frame rate must not spin here.
    for (size_t steps = 0; playing_ && clock_ >= frameTime; ++steps) {
        if (loop && steps > frames.size()) {
            clock_ = std::fmod(clock_, frameTime);
            break;
        }
        clock_ -= frameTime;
        if (frame_ + 1 < int(frames.size())) {
            ++frame_;
        } else if (loop) {
            frame_ = 0;
        } else {
            playing_ = false;
            if (completed_) {
                // The callback may replace itself; call a copy.
                Completed cb = completed_;
                cb(*this, clipName);
            }
            return;
        }
        showFrame();
    }
}

// Frames run while the object is shown, on scaled time.
void SpriteAnimation::stepFrame(const Time& t) {
    if (gameObject()->activeInTree()) step(t.deltaTime);
}

void SpriteAnimation::check(CheckContext& ctx) const {
    if (!gameObject()->has<SpriteRenderer>()) ctx.fail(*gameObject(), "an animation needs a sprite to show its frames");
    for (auto& f : frames) ctx.checkArt(*gameObject(), f);
}

void SpriteAnimation::read(PartReader& in) {
    in.keys({"frames", "fps", "loop", "clip", "play"});
    frames = in.get<std::vector<std::string>>("frames", {});
    for (auto& f : frames) f = in.art(f);
    fps = in.real("fps", 10, rules::AnimationRate);
    loop = in.get<bool>("loop", false);
    clipName = in.get<std::string>("clip", "default");
    if (frames.empty()) in.fail("an animation needs \"frames\"");
    else if (in.get<bool>("play", false)) play();
}

}  // namespace eng
