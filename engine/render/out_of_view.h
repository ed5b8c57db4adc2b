#pragma once
#include "engine/scene/component.h"

namespace eng {

class PartReader;

// Keeps something parked just beyond the scene's view out of sight on a wider or taller
// screen, which shows more world around the view: its object and everything under it are
// drawn only while their pictures overlap the view. Where it stands, what it does and what
// taps reach stay as they are.
class OutOfView : public Component {
public:
    bool hidden = true;

    // The scene's `"outOfView": {"hidden": true}` (docs/scene-format.md).
    void read(PartReader& in);
    unsigned hooks() const override { return Steps; }
    void stepFrame(const Time&) override;
    std::string_view typeName() const override { return "OutOfView"; }
};

}  // namespace eng
