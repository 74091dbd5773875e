// The six road bridges and causeways. The drivable surface is analytic (the
// ground query reads the same bridge table), so every deck box here follows
// the deck profile exactly, segment by segment.
#include "world/bridges.h"

#include <algorithm>
#include <cmath>

#include "core/geography.h"
#include "world/world_build.h"

namespace dv {

namespace {

constexpr Vec3 asphalt{0.072f, 0.083f, 0.094f};
constexpr Vec3 concrete{0.46f, 0.45f, 0.42f};
constexpr Vec3 lightMetal{0.62f, 0.63f, 0.60f};
constexpr Vec3 dashColour{0.65f, 0.40f, 0.13f};
constexpr Vec3 sidewalkColour{0.43f, 0.46f, 0.45f};
constexpr Vec3 handRailColour{0.22f, 0.31f, 0.33f};
constexpr Vec3 poleColour{0.16f, 0.20f, 0.21f};
constexpr Vec3 lampColour{1.0f, 0.58f, 0.22f};

const Mat4 identity(1.0f);

// One bridge's frame: sizes are written with their first component along the
// bridge and turned into world axes by sized().
struct BridgeFrame {
    const Bridge* row = nullptr;
    bool alongX = true;
    Vec3 dir, side, origin;
    float length = 0;

    Vec3 sized(float along, float up, float across) const {
        return alongX ? Vec3{along, up, across} : Vec3{across, up, along};
    }
};

BridgeFrame frameOf(const Bridge& b) {
    BridgeFrame f;
    f.row = &b;
    f.alongX = std::fabs(b.x1 - b.x0) > std::fabs(b.z1 - b.z0);
    f.dir = f.alongX ? Vec3{1, 0, 0} : Vec3{0, 0, 1};
    f.side = f.alongX ? Vec3{0, 0, 1} : Vec3{1, 0, 0};
    f.length = f.alongX ? b.x1 - b.x0 : b.z1 - b.z0;
    f.origin = {b.x0, 0, b.z0};
    return f;
}

// One deck segment from a to b along the centre line.
struct Segment {
    float a = 0, b = 0;
    int k = 0;
    float hA = 0, hB = 0;
    Vec3 mid;
    float segLen = 0;
    Mat4 m;
};

Segment segmentOf(const BridgeFrame& f, float a) {
    Segment s;
    s.a = a;
    s.b = std::min(a + bridgeSegmentLength, f.length);
    s.k = int(a / bridgeSegmentLength);
    s.hA = f.row->deckProfile(s.a);
    s.hB = f.row->deckProfile(s.b);
    s.mid = f.origin + f.dir * ((s.a + s.b) / 2);
    float rise = s.hB - s.hA, run = s.b - s.a;
    float pitch = std::atan2(rise, run);
    // A little overlap closes the seams between tilted segments.
    s.segLen = std::sqrt(rise * rise + run * run) + 0.04f;
    Mat4 base = translate(identity, s.mid + Vec3{0, (s.hA + s.hB) / 2, 0});
    s.m = f.alongX ? rotate(base, pitch, {0, 0, 1}) : rotate(base, -pitch, {1, 0, 0});
    return s;
}

// A rail's collider: the band around the line at offset o beside the segment,
// halfThick across, from below to above the two end heights.
ColliderBox railCollider(const BridgeFrame& f, const Segment& s, Vec3 o, float halfThick, float below, float above) {
    Vec3 p = f.origin + f.dir * s.a + o - f.side * halfThick;
    Vec3 q = f.origin + f.dir * s.b + o + f.side * halfThick;
    return {{std::min(p.x, q.x), std::min(s.hA, s.hB) - below, std::min(p.z, q.z)},
            {std::max(p.x, q.x), std::max(s.hA, s.hB) + above, std::max(p.z, q.z)}};
}

void addSides(StaticWorld& world, const BridgeFrame& f, const Segment& s) {
    const float hw = f.row->halfWidth, top = f.row->deckHeight + 2;
    for (float sg : {-1.0f, 1.0f}) {
        Vec3 o1 = f.side * (sg * (hw + 1.4f));
        Vec3 o2 = f.side * (sg * (hw + 2.75f));
        Vec3 o3 = f.side * (sg * (hw - 0.12f));
        world.addInstanceAt(makeInstance(Vec3{0, -0.124f, 0} + o1, f.sized(s.segLen, 0.25f, 2.85f), sidewalkColour, 0,
                                         s.m),
                            s.mid + o1, false, top);
        world.addInstanceAt(makeInstance(Vec3{0, 0.94f, 0} + o2, f.sized(s.segLen, 0.12f, 0.13f), handRailColour, 4,
                                         s.m),
                            s.mid + o2, false, top);
        world.addInstanceAt(makeInstance(Vec3{0, 0.43f, 0} + o2, f.sized(0.17f, 0.9f, 0.18f), lightMetal, 4, s.m),
                            s.mid + o2, true, top);
        world.addCollider(railCollider(f, s, o2, 0.105f, 0.12f, 1.01f));
        world.addInstanceAt(makeInstance(Vec3{0, 0.78f, 0} + o3, f.sized(s.segLen, 0.16f, 0.16f), lightMetal, 4, s.m),
                            s.mid, false, top);
        world.addInstanceAt(makeInstance(Vec3{0, 0.36f, 0} + o3, f.sized(s.segLen, 0.62f, 0.22f), concrete, 0, s.m),
                            s.mid, true, top);
        world.addCollider(railCollider(f, s, o3, 0.14f, 0.35f, 0.95f));
    }
}

void addPillars(StaticWorld& world, const BridgeFrame& f, const Segment& s) {
    const float hw = f.row->halfWidth;
    for (float sg : {-1.0f, 1.0f}) {
        Vec3 p = s.mid + f.side * (sg * 0.55f * hw);
        // Each pillar reaches the sea floor under itself.
        float top = s.hA - 1.1f, bottom = seaFloorHeight(p) - 1;
        world.addInstanceAt(makeInstance({p.x, (top + bottom) / 2, p.z}, {1.1f, top - bottom, 1.1f}, concrete, 0,
                                         identity),
                            p, true, f.row->deckHeight + 2);
        world.addCollider({{p.x - 0.55f, bottom, p.z - 0.55f}, {p.x + 0.55f, top, p.z + 0.55f}});
    }
}

void addLampPost(StaticWorld& world, const BridgeFrame& f, const Segment& s) {
    const float hw = f.row->halfWidth, top = f.row->deckHeight + 8;
    // The posts change sides every 36 m.
    float g = int(s.a / 36) % 2 == 1 ? 1.0f : -1.0f;
    Vec3 base = s.mid + f.side * (g * (hw - 0.35f)) + Vec3{0, s.hA, 0};
    world.addInstanceAt(makeInstance(base + Vec3{0, 2.9f, 0}, {0.18f, 5.8f, 0.18f}, poleColour, 4, identity), base,
                        true, top);
    // The head reaches 0.8 m in over the roadway.
    world.addInstanceAt(makeInstance(base + Vec3{0, 5.75f, 0} - f.side * (0.8f * g), {0.5f, 0.1f, 0.5f}, lampColour, 6,
                                     identity),
                        base, true, top);
}

void buildBridge(StaticWorld& world, const Bridge& row) {
    BridgeFrame f = frameOf(row);
    const float hw = row.halfWidth, top = row.deckHeight + 2;
    for (float a = 0; a < f.length - 0.01f; a += bridgeSegmentLength) {
        Segment s = segmentOf(f, a);
        world.addInstanceAt(makeInstance({0, -0.15f, 0}, f.sized(s.segLen, 0.3f, 2 * hw), asphalt, 1, s.m), s.mid,
                            false, top);
        if (std::max(s.hA, s.hB) > 0.6f)
            world.addInstanceAt(makeInstance({0, -0.72f, 0}, f.sized(s.segLen, 0.85f, 1.6f * hw), concrete, 3, s.m),
                                s.mid, false, top);
        if (s.k % 2 == 0)
            world.addInstanceAt(makeInstance({0, 0.012f, 0}, f.sized(3, 0.02f, 0.14f), dashColour, 11, s.m), s.mid,
                                true, top);
        addSides(world, f, s);
        if (std::min(s.hA, s.hB) > row.deckHeight - 0.05f) {
            // Wider than one collider may be: cut into pieces so every cell
            // the underside crosses holds its part of it.
            Vec3 lo = f.origin + f.dir * s.a - f.side * (hw + bridgeSidewalk);
            Vec3 hi = f.origin + f.dir * s.b + f.side * (hw + bridgeSidewalk);
            world.addWallColliders({lo.x, row.deckHeight - 1.15f, lo.z}, {hi.x, row.deckHeight - 0.32f, hi.z});
        }
        if (s.k % 2 == 0 && coastDistance(s.mid) > 2) addPillars(world, f, s);
        if (s.k % 6 == 3 && s.hA > 1) addLampPost(world, f, s);
    }
}

}

void buildBridges(WorldBuild& b) {
    for (const Bridge& row : bridgeTable) buildBridge(*b.world, row);
}

}
