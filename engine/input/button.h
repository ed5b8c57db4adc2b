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
    GameObject* target = nullptr;
    std::string method;
    std::optional<int> arg;
    std::string_view typeName() const override { return "Button"; }
};

}  // namespace eng
