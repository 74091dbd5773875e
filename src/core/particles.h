#pragma once
// Short-lived particles that the game keeps in fixed rings: debris sparks and
// water splashes. A new particle overwrites the slot its ring cursor names.
#include <cstdint>

#include "core/math.h"

namespace dv {

constexpr int sparkRingSize = 112;
constexpr int splashRingSize = 144;

// Spark kinds double as the material code they are drawn with.
constexpr int sparkKindChunk = 4;
constexpr int sparkKindHot = 6;
constexpr int sparkKindLampGlass = 12;

// A debris particle; live while age < life.
struct Spark {
    Vec3 position;
    Vec3 previousPosition;
    Vec3 velocity;
    Vec3 size;
    Vec3 colour;
    float age = 0;  // s
    float life = 0; // s
    float spin = 0; // rad/s
    int32_t kind = sparkKindChunk;
};

// Spray on the water; live while age < lifetime.
struct Splash {
    Vec3 position;
    Vec3 previousPosition;
    Vec3 velocity;
    float age = 0;      // s
    float lifetime = 0; // s
    float size = 0;     // m
};

}
