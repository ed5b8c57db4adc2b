#pragma once
#include <string>
#include <vector>

#include "engine/core/vec.h"
#include "engine/scene/component.h"

namespace eng {

// A small burst emitter drawn in the world: stars, confetti, water, sparks, foam.
class ParticleSystem : public Component {
public:
    struct Particle { Vec2 pos, vel; float life, age, size, spin, angle; Color color; };

    std::string preset = "stars";
    int count = 24;
    float speed = 3;
    float lifetime = 1.2f;
    float size = 0.25f;
    int sortingOrder = 60;

    void play();
    bool alive() const { return !particles_.empty(); }
    void step(float dt);
    const std::vector<Particle>& particles() const { return particles_; }
    // The art each particle is drawn with ("star.svg"...), or empty for plain dots.
    std::string art() const;
    static bool knownPreset(std::string_view name);
    std::string_view typeName() const override { return "ParticleSystem"; }

private:
    std::vector<Particle> particles_;
};

}  // namespace eng
