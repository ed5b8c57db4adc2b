#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/vec.h"
#include "engine/platform/image_decode.h"

namespace eng {

// One thing to draw this frame, in world units. The engine fills a DrawList from the
// active scene; a backend (SDL window, software screenshot) turns it into pixels.
struct DrawItem {
    enum class Kind { Sprite, Text, Rect, Dot };
    Kind kind = Kind::Sprite;
    std::string art;      // Sprite: art file name under content/art, e.g. "car_red.svg"
    std::shared_ptr<const Image> picture;  // Sprite: pixels drawn instead of the art
    std::string text;     // Text: UTF-8 string
    Vec2 center;          // world position of the item's centre
    Vec2 size{1, 1};      // world width and height (already scaled); Text: size.y is the line height
    float rotation = 0;   // degrees, counter-clockwise, about the centre
    bool flipX = false;
    Color color;          // multiplies the art; alpha 0 draws nothing
    Rect clip;            // the part of the art shown, in fractions (x from left, y from bottom)
    float scrollX = 0;    // shared material's texture offset: the art shifts left by this
                          // fraction of its width and wraps round (scrolling backgrounds)
    int sortingOrder = 0;
    float z = 0;          // within one sorting order, larger z is drawn first (further away)
    bool beyondView = false;  // Sprite: also drawn outside a view narrower than the window
};

struct DrawList {
    Color background{0.55f, 0.8f, 0.95f, 1};
    std::vector<DrawItem> items;  // already in draw order: first item is drawn first
};

}  // namespace eng
