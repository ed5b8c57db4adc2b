#pragma once
#include "engine/scene/component.h"

namespace eng {

// Puts the world's view where its object stands, every frame after the tweens have moved
// things, so the view rides on whatever the object hangs from (the showcase hangs its
// camera object on the car).
class ViewCamera : public Component {
public:
    unsigned hooks() const override { return Steps; }
    void stepFrame(const Time&) override;
    std::string_view typeName() const override { return "ViewCamera"; }
};

}  // namespace eng
