#pragma once
// The vertex of every mesh in the game and the mesh slots that index the one
// mesh vertex buffer. Plain data, shared by the mesh builders and the packs.
#include <cstdint>

#include "core/math.h"

namespace dv {

// 36 bytes, uploaded as is: position (location 0), normal (1), linear colour (7).
struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Vec3 color;
};
static_assert(sizeof(MeshVertex) == 36, "MeshVertex is a GPU format");

// The range of one mesh inside the mesh vertex buffer; a count of 0 draws nothing.
struct MeshSlot {
    std::uint32_t firstVertex = 0;
    std::uint32_t vertexCount = 0;
};

// Slots 0..9 are the procedural meshes, slot 10 + i is model i of the model pack.
constexpr int meshSlotCount = 242;
constexpr int modelPackFirstSlot = 10;
constexpr int modelPackMaxModels = meshSlotCount - modelPackFirstSlot;

}
