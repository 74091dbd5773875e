#pragma once
// The pack generator: builds the model pack, the material pack and the model
// catalogue from parametric meshes and procedural textures. A build tool that
// links none of the game's libraries; it uses only header-only types.
#include <cstdint>
#include <string>
#include <vector>

#include "core/math.h"

namespace dv::packgen {

// Same layout as the game's mesh vertex: position, normal, linear colour.
struct Vertex {
    Vec3 position;
    Vec3 normal;
    Vec3 color;
};
static_assert(sizeof(Vertex) == 36);

struct Mesh {
    std::string name;
    std::vector<Vertex> vertices;
};

// Car paint: a negative red marks the vertex as paint, the green is its shade.
constexpr Vec3 paint(float shade) { return {-1.0f, shade, 0.0f}; }

// Flat-shaded primitives. Triangles are wound counter-clockwise seen from outside.
void addTriangle(Mesh& mesh, Vec3 a, Vec3 b, Vec3 c, Vec3 color);
void addQuad(Mesh& mesh, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 color);
void addBox(Mesh& mesh, Vec3 centre, Vec3 size, Vec3 color);
// A box whose top face is narrowed to topScale of the bottom on x and z.
void addTaperedBox(Mesh& mesh, Vec3 centre, Vec3 size, float topScaleX, float topScaleZ, Vec3 color);
// A closed cylinder along x (axis 0), y (1) or z (2).
void addCylinder(Mesh& mesh, Vec3 centre, int axis, float radius, float length, int segments, Vec3 color);
// A cone standing on y from its base centre.
void addCone(Mesh& mesh, Vec3 baseCentre, float radius, float height, int segments, Vec3 color);

// A hull section across z: half widths at the keel and at the deck line.
struct HullSection {
    float z;
    float keelHalfWidth;
    float deckHalfWidth;
    float keelY;
    float deckY;
};
// A lofted hull through the sections (ordered by z), closed at both ends and on deck.
void addHull(Mesh& mesh, const std::vector<HullSection>& sections, Vec3 hullColor, Vec3 deckColor);

// A lumpy rock: a deformed sphere, deterministic from the seed, resting on y = 0.
void addRock(Mesh& mesh, Vec3 centre, Vec3 radii, std::uint32_t seed, Vec3 color);

// Rotates the vertices added since `first` about y through the point.
void rotateY(Mesh& mesh, std::size_t first, Vec3 pivot, float angle);
// Rotates the vertices added since `first` about x through the point.
void rotateX(Mesh& mesh, std::size_t first, Vec3 pivot, float angle);

struct Bounds {
    Vec3 min;
    Vec3 max;
};
Bounds meshBounds(const Mesh& mesh);

// The 24 world models, in pack order.
std::vector<Mesh> buildWorldModels();
// The 16 car sets of 13 parts, in pack order.
std::vector<Mesh> buildCarSets();

// One material layer: RGBA8 colour (alpha = roughness) and RG8 normal, S x S.
struct MaterialImage {
    int size = 0;
    std::vector<std::uint8_t> color;
    std::vector<std::uint8_t> normal;
};
constexpr int materialLayerCount = 5;
constexpr int materialSize = 512;
constexpr int materialLevels = 8;
constexpr Vec3 materialMeans[materialLayerCount] = {
    {0.0280f, 0.0275f, 0.0236f}, {0.346f, 0.266f, 0.205f}, {0.490f, 0.490f, 0.490f},
    {0.118f, 0.154f, 0.0262f}, {0.608f, 0.488f, 0.299f}};
// The full mip chain of one layer: level 0 is materialSize across.
std::vector<MaterialImage> buildMaterialLayer(int layer);

// BC3 and BC5 blocks of a level, rows of 4 x 4 blocks from the top.
void encodeBc3(const MaterialImage& image, std::vector<std::uint8_t>& out);
void encodeBc5(const MaterialImage& image, std::vector<std::uint8_t>& out);

// Writers.
std::vector<std::uint8_t> modelPackBytes(const std::vector<Mesh>& models);
std::vector<std::uint8_t> materialPackBytes();
std::string catalogueSource(const std::vector<Mesh>& models);

}
