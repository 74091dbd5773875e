// A prop drawn as a handful of coloured boxes, between its last two ticks.
#include "props/destruction.h"

namespace dv {

namespace {

// Near-black shared by the cone's rubber foot, the drum rims, the bin lid and the skip's rim and
// handles, so these trims read as one dark material.
constexpr Vec3 dark{0.075f, 0.085f, 0.09f};
// Material numbers for boxes that differ from their kind's own row; each equals a value the prop
// table uses, e.g. darkMetal is the drum's 4 and rubber the tyre's 7.
constexpr int darkMetal = 4;
constexpr int rubber = 7;
constexpr int paint = 3;
constexpr int foliage = 13;
// Mesh slots other than the unit cube, used only by the tree crowns; birch and oak share one slot
// and the pine uses the other.
constexpr uint8_t crownMesh = 5;
constexpr uint8_t pineCrownMesh = 6;

// Full box size from the table's half extents, e.g. the crate's 0.42 m gives 0.84 m; constexpr, so
// propBoxes is built at compile time.
constexpr Vec3 full(uint8_t kind) { return propKindTable[kind].halfExtents * 2.0f; }
constexpr Vec3 colour(uint8_t kind) { return propKindTable[kind].colour; }
constexpr int material(uint8_t kind) { return propKindTable[kind].material; }

// One box in the prop's own frame: centre and full size in metres, turned by
// turn (rad) about the prop's y axis, drawn with a mesh slot (0 the unit cube).
struct PropBox {
    // The only lookup key: emitPropInstances draws every row whose kind equals the prop's, so a
    // kind's rows need not be adjacent.
    uint8_t kind;
    Vec3 centre;
    // Full size, not half: rows derived from the table go through full().
    Vec3 size;
    Vec3 colour;
    int material;
    // Zero keeps the prop's frame; the drum and tyre repeat their body at pi/4, so the two
    // overlapping squares show an octagonal outline.
    float turn;
    uint8_t mesh;
};

// In the order they are pushed, kind by kind.
constexpr PropBox propBoxes[] = {
    {PropCone, {0, -0.305f, 0}, {0.4f, 0.05f, 0.4f}, dark, rubber, 0, 0},
    {PropCone, {0, -0.1f, 0}, {0.25f, 0.36f, 0.25f}, colour(PropCone), material(PropCone), 0, 0},
    {PropCone, {0, 0.19f, 0}, {0.14f, 0.28f, 0.14f}, colour(PropCone), material(PropCone), 0, 0},
    {PropCone, {0, 0.03f, 0}, {0.21f, 0.08f, 0.21f}, {0.82f, 0.84f, 0.8f}, paint, 0, 0},
    {PropCrate, {}, full(PropCrate), colour(PropCrate), material(PropCrate), 0, 0},
    {PropCrate, {0, -0.27f, 0}, {full(PropCrate).x + 0.03f, 0.09f, full(PropCrate).z + 0.03f},
     colour(PropCrate) * 0.62f, material(PropCrate), 0, 0},
    {PropCrate, {0, 0.27f, 0}, {full(PropCrate).x + 0.03f, 0.09f, full(PropCrate).z + 0.03f},
     colour(PropCrate) * 0.62f, material(PropCrate), 0, 0},
    {PropDrum, {}, {0.52f, full(PropDrum).y, 0.52f}, colour(PropDrum), material(PropDrum), 0, 0},
    {PropDrum, {}, {0.52f, full(PropDrum).y, 0.52f}, colour(PropDrum), material(PropDrum), pi / 4, 0},
    {PropDrum, {0, -0.27f, 0}, {0.6f, 0.05f, 0.6f}, dark, darkMetal, 0, 0},
    {PropDrum, {0, 0.27f, 0}, {0.6f, 0.05f, 0.6f}, dark, darkMetal, 0, 0},
    {PropLitterBin, {0, -0.03f, 0}, full(PropLitterBin) - Vec3{0, 0.06f, 0}, colour(PropLitterBin),
     material(PropLitterBin), 0, 0},
    {PropLitterBin, {0, 0.43f, 0}, {full(PropLitterBin).x + 0.07f, 0.07f, full(PropLitterBin).z + 0.07f}, dark,
     darkMetal, 0, 0},
    {PropTyre, {}, {0.58f, full(PropTyre).y, 0.58f}, colour(PropTyre), material(PropTyre), 0, 0},
    {PropTyre, {}, {0.58f, full(PropTyre).y, 0.58f}, colour(PropTyre), material(PropTyre), pi / 4, 0},
    {PropSkip, {0, -0.05f, 0}, full(PropSkip) - Vec3{0, 0.1f, 0}, colour(PropSkip), material(PropSkip), 0, 0},
    {PropSkip, {0, 0.56f, 0}, {full(PropSkip).x + 0.05f, 0.1f, full(PropSkip).z + 0.05f}, dark, darkMetal, 0, 0},
    {PropSkip, {-0.97f, 0.22f, 0}, {0.07f, 0.12f, 0.5f}, dark, darkMetal, 0, 0},
    {PropSkip, {0.97f, 0.22f, 0}, {0.07f, 0.12f, 0.5f}, dark, darkMetal, 0, 0},
    {PropBarrier, {0, -0.27f, 0}, {full(PropBarrier).x, 0.3f, full(PropBarrier).z}, colour(PropBarrier),
     material(PropBarrier), 0, 0},
    {PropBarrier, {0, 0.14f, 0}, {full(PropBarrier).x, 0.56f, 0.24f}, colour(PropBarrier) * 0.94f,
     material(PropBarrier), 0, 0},
    {PropBarrier, {-1.05f, 0.2f, 0}, {0.34f, 0.26f, 0.25f}, {0.74f, 0.28f, 0.026f}, paint, 0, 0},
    {PropBarrier, {-0.35f, 0.2f, 0}, {0.34f, 0.26f, 0.25f}, {0.74f, 0.28f, 0.026f}, paint, 0, 0},
    {PropBarrier, {0.35f, 0.2f, 0}, {0.34f, 0.26f, 0.25f}, {0.74f, 0.28f, 0.026f}, paint, 0, 0},
    {PropBarrier, {1.05f, 0.2f, 0}, {0.34f, 0.26f, 0.25f}, {0.74f, 0.28f, 0.026f}, paint, 0, 0},
    {PropLampPost, {}, full(PropLampPost), colour(PropLampPost), material(PropLampPost), 0, 0},
    {PropLampPost, {0, 2.6f, -0.75f}, {0.22f, 0.16f, 1.65f}, {0.18f, 0.21f, 0.22f}, darkMetal, 0, 0},
    {PropLampPost, {0, 2.54f, -1.45f}, {0.59f, 0.1f, 0.4f}, {0.3f, 0.22f, 0.12f}, paint, 0, 0},
    {PropBirch, {}, full(PropBirch), colour(PropBirch), material(PropBirch), 0, 0},
    {PropBirch, {0, 1.3f, 0}, {2.35f, 2.9f, 2.24f}, {0.13f, 0.25f, 0.065f}, foliage, 0, crownMesh},
    {PropBirch, {0.3f, 2.5f, 0.2f}, {1.55f, 1.6f, 1.46f}, {0.15f, 0.28f, 0.08f}, foliage, 0.6f, crownMesh},
    {PropPine, {}, full(PropPine), colour(PropPine), material(PropPine), 0, 0},
    {PropPine, {0, -0.6f, 0}, {3.7f, 4.9f, 3.7f}, {0.04f, 0.105f, 0.06f}, foliage, 0, pineCrownMesh},
    {PropPine, {0, 1.2f, 0}, {2.9f, 4.6f, 2.8f}, {0.045f, 0.12f, 0.069f}, foliage, 0.42f, pineCrownMesh},
    {PropPine, {0, 3.05f, 0}, {1.9f, 4.8f, 1.9f}, {0.053f, 0.132f, 0.074f}, foliage, 0, pineCrownMesh},
    {PropOak, {}, full(PropOak), colour(PropOak), material(PropOak), 0, 0},
    {PropOak, {-0.74f, 0.9f, 0.2f}, {3.8f, 3.1f, 4.4f}, {0.065f, 0.16f, 0.055f}, foliage, 0, crownMesh},
    {PropOak, {0.7f, 1.7f, -0.12f}, {3.9f, 3.4f, 3.7f}, {0.075f, 0.18f, 0.061f}, foliage, 0.6f, crownMesh},
    {PropOak, {0.06f, 2.83f, -0.5f}, {3.3f, 2.0f, 3.0f}, {0.083f, 0.2f, 0.071f}, foliage, 0.4f, crownMesh},
};

// A turned box turns with its offset about the prop's centre line.
void pushPropBox(InstanceList& list, const Mat4& frame, const PropBox& box) {
    const Mat4 placed = box.turn != 0 ? rotate(frame, box.turn, {0, 1, 0}) : frame;
    Instance instance = makeInstance(box.centre, box.size, box.colour, box.material, placed);
    // Set after makeInstance so the box's own slot is the one the instance keeps.
    instance.meshSlot = box.mesh;
    list.push_back(instance);
}

}

// Blends the last two ticks: alpha 0 draws the previous pose and 1 the current; with alpha 0.25 a
// prop that moved from x 10 to x 14 is drawn at x 11.
void emitPropInstances(InstanceList& list, const Prop& prop, float alpha) {
    // A kind past the table draws nothing.
    if (prop.kind >= propKindCount) return;
    // The orientation is slerped, then turned into the rotation part of the frame.
    Mat4 frame = toMat4(slerp(prop.previousOrientation, prop.orientation, alpha));
    // Column 3 with w = 1 makes the frame carry the blended position as its translation.
    frame.setColumn(3, Vec4(mix(prop.previousPosition, prop.position, alpha), 1.0f));
    // The whole table is scanned for each prop, and its boxes are pushed in table order.
    for (const PropBox& box : propBoxes)
        if (box.kind == prop.kind) pushPropBox(list, frame, box);
}

}
