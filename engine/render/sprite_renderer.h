#pragma once
#include <memory>
#include <string>

#include "engine/core/vec.h"
#include "engine/platform/image_decode.h"
#include "engine/scene/component.h"

namespace eng {

// A picture drawn at its object's place. `size` is the world size at scale 1. Disabling
// the component hides the picture (the object stays active and keeps its collider).
// The clip rectangle, in fractions of the picture (x from the left, y from the bottom),
// makes it a clipped sprite: only that part is drawn. A picture given at run time (a
// downloaded advert) is drawn in place of the art, stretched to the same size.
class SpriteRenderer : public Component {
public:
    using PartType = SpriteRenderer;
    static constexpr PartKind kPartKind = PartKind::Sprite;
    SpriteRenderer() : Component(kPartKind) {}

    std::string art;
    std::shared_ptr<const Image> picture;
    Vec2 size{1, 1};
    Color color;
    int sortingOrder = 0;
    Rect clip;
    bool flipX = false;
    std::string material;  // shared material name; its texture offset scrolls the picture
    // Drawn across the whole window, not only inside the view: a backdrop whose art is wider
    // than a narrow view fills the window's sides with the scene's own picture.
    bool beyondView = false;

    void setColor(Color c) { color = c; }
    void setAlpha(float a) { color.a = a; }
    void setClipRect(Rect r) { clip = r; }
    // Its values from its part of a scene file.
    void read(PartReader& in);
    std::string_view typeName() const override { return "SpriteRenderer"; }
    unsigned hooks() const override { return Draws; }
    void draw(DrawContext& ctx) const override;
    void describe(ObjectDump& d) const override;
    void check(CheckContext& ctx) const override;
    bool provides(std::string_view part) const override { return part == "sprite"; }
};

// A line (or lines) of text drawn at its object's place.
class TextLabel : public Component {
public:
    using PartType = TextLabel;
    static constexpr PartKind kPartKind = PartKind::Text;
    TextLabel() : Component(kPartKind) {}

    std::string text;
    float height = 0.4f;  // world height of one line at scale 1
    Color color;
    int sortingOrder = 0;
    // Its values from its part of a scene file.
    void read(PartReader& in);
    std::string_view typeName() const override { return "TextLabel"; }
    unsigned hooks() const override { return Draws; }
    void draw(DrawContext& ctx) const override;
    void describe(ObjectDump& d) const override;
    bool provides(std::string_view part) const override { return part == "text"; }
};

}  // namespace eng
