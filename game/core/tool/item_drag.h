#pragma once
#include "game/core/tool/tool_drag.h"

namespace game {

// A piece of the item-matching game: "Item1" to "Item6" each belong on the silhouette
// "Pitem" with the same number. It wobbles while it waits, shows its silhouette while held,
// and snaps into the group "Done" when it comes within 0.3 of it in x and y. A piece with
// any other name can be dragged but never matches.
class Drag : public ToolDrag {
protected:
    bool usesMovementDetector() const override { return false; }
    void pressStep() override;
    void dragStep() override;
    void releaseStep() override;
    void pickUp() override;
    void putDown() override;

private:
    // The piece's number 1 to 6, or 0 when its name is not "Item" + a number.
    int number() const;
    void setSilhouetteAlpha(float alpha) const;
};

}  // namespace game
