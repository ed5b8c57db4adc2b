#pragma once
#include <optional>
#include <string>

#include "engine/scene/component.h"

namespace eng {

// A tappable button: the object's collider catches the tap, and a tap (press and release
// on the collider) calls `method` on the behaviours of `target`, with `arg` for choice
// buttons. A disabled button ignores taps but still covers what lies beneath it.
class Button : public Component {
public:
    using PartType = Button;
    static constexpr PartKind kPartKind = PartKind::Button;
    Button() : Component(kPartKind) {}

    GameObject* target = nullptr;
    std::string method;
    std::optional<int> arg;
    // Its values from its part of a scene file.
    void read(PartReader& in);
    std::string_view typeName() const override { return "Button"; }
    // A button whose target is gone calls nothing (and reports it) rather than reaching
    // freed memory.
    unsigned hooks() const override { return ForgetsDestroyed; }
    void forgetDestroyed() override;
    void describe(ObjectDump& d) const override;
    void check(CheckContext& ctx) const override;
    bool provides(std::string_view part) const override { return part == "button"; }
};

}  // namespace eng
