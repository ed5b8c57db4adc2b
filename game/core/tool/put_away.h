#pragma once
#include <string_view>

#include "engine/core/vec.h"
#include "engine/scene/component.h"

namespace eng { class GameObject; }

namespace game {

// A used tool leaving the picture: it goes to its parking spot at once, as the game has it,
// but hidden, so it never lies in view where a taller screen shows the spot, and where its
// work ended a picture of it fades out. The picture is drawn only: it has no collider and
// is not in the dump. The tool shows again when a tool button slides it in for another use
// (`bringBack`).
class PutAway : public eng::Component {
public:
    static constexpr float kFadeTime = 0.3f;  // seconds of game time

    std::string_view typeName() const override { return "PutAway"; }
    unsigned hooks() const override { return Steps | Draws; }
    void stepFrame(const eng::Time& t) override;
    void draw(eng::DrawContext& ctx) const override;

private:
    friend void putAway(eng::GameObject* tool, eng::Vec3 parking);
    friend void bringBack(eng::GameObject* tool);

    eng::Vec3 from_;       // world position where the work ended
    float restAlpha_ = 1;  // the sprite's alpha before it was hidden
    float left_ = 0;       // seconds of the fade still to go
};

// Puts a used `tool` at local `parking`, hidden, with its fading picture where it was.
void putAway(eng::GameObject* tool, eng::Vec3 parking);
// A tool put away shows again with its own alpha; any other is left as it is.
void bringBack(eng::GameObject* tool);

}  // namespace game
