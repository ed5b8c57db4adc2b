#pragma once
#include <optional>

#include "engine/core/vec.h"
#include "engine/scene/component.h"

namespace eng {

class PartReader;

// Holds a control to an edge or a corner of the real screen. The scene lays the control out
// against its view; on a screen of another shape the control keeps the distance it has
// there to the edges it names, and never comes nearer to them than the screen's safe margin
// (Camera::safeMargin), so nothing sits under a rounded corner or a notch. Its object moves
// by a screen shift on top of its local position, which tweens and homes keep reading and
// writing as the scene gives them. The object's parent must not turn or scale (a root, as
// the game's edge controls are).
class EdgeAnchor : public Component {
public:
    enum Edge : unsigned { Left = 1, Right = 2, Top = 4, Bottom = 8 };

    unsigned edges = 0;
    // Where the control stands while it can be used, as a local position (a toolbar that
    // slides up, a Next button that slides in); the margin is measured there. Unset: where
    // the scene puts it.
    std::optional<Vec3> rest;

    // "left", "bottomRight", ...: the edges of a name, or 0 for a name that is none.
    static unsigned edgesNamed(std::string_view name);
    // The scene's `"anchor": {"edge": "bottomRight", "rest": [x, y]}` (docs/scene-format.md).
    void read(PartReader& in);

    unsigned hooks() const override { return Steps; }
    void stepFrame(const Time&) override;
    std::string_view typeName() const override { return "EdgeAnchor"; }

private:
    // The control's box at rest (its colliders, or its pictures where it has none) against
    // the view it was laid out in: how far each side lies inside the view's edge.
    void measure();

    bool measured_ = false;
    float gapLeft_ = 0, gapRight_ = 0, gapTop_ = 0, gapBottom_ = 0;
};

}  // namespace eng
