// The ten meshes every box, block, wheel, plant and rock of the game is
// drawn from: unit-sized, flat-shaded, wound counter-clockwise from outside.
#include <cmath>

#include "render/renderer.h"

namespace dv {

namespace {

constexpr Vec3 white{1.0f, 1.0f, 1.0f};

// All three vertices take the face normal from the two edges leaving a, so the triangle is lit
// flat and faces the side from which a, b, c run counter-clockwise.
void emit(std::vector<MeshVertex>& out, Vec3 a, Vec3 b, Vec3 c) {
    Vec3 n = normalize(cross(b - a, c - a));
    out.push_back({a, n, white});
    out.push_back({b, n, white});
    out.push_back({c, n, white});
}

// A triangle of a closed mesh around the origin, turned to face outwards.
void outward(std::vector<MeshVertex>& out, Vec3 a, Vec3 b, Vec3 c) {
    Vec3 n = cross(b - a, c - a);
    // The raw normal is compared with the centroid's direction from the origin and the winding
    // swapped when they point apart; this relies on the origin lying on the inner side of every
    // face, as it does for the meshes below.
    if (dot(n, (a + b + c) * (1.0f / 3.0f)) < 0.0f)
        emit(out, a, c, b);
    else
        emit(out, a, b, c);
}

// Splits along the diagonal a to c; the corners must run around the quad's edge, in either
// direction, since each half is oriented on its own.
void quad(std::vector<MeshVertex>& out, Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    outward(out, a, b, c);
    outward(out, a, c, d);
}

void cube(std::vector<MeshVertex>& out) {
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-0.5f, 0.5f}) {
            // u and v are the other two axes in cyclic order: axis 0 gives u = y, v = z. The
            // corners circle the face, and outward settles the winding, so both signs share one
            // order; the cube is 12 triangles.
            int u = (axis + 1) % 3, v = (axis + 2) % 3;
            Vec3 corner[4];
            const float su[4] = {-0.5f, 0.5f, 0.5f, -0.5f}, sv[4] = {-0.5f, -0.5f, 0.5f, 0.5f};
            for (int i = 0; i < 4; ++i) {
                float p[3];
                p[axis] = sign;
                p[u] = su[i];
                p[v] = sv[i];
                corner[i] = {p[0], p[1], p[2]};
            }
            quad(out, corner[0], corner[1], corner[2], corner[3]);
        }
    }
}

// One horizontal station of a loft: y, half-width on the -z side, on the +z
// side, half-depth, chamfer.
struct Station {
    float y, wxNeg, wxPos, d, c;
};
using Loft = Station[4];

constexpr Loft loftA = {{-0.5f, 0.44f, 0.44f, 0.46f, 0.1f},
                        {-0.34f, 0.5f, 0.5f, 0.5f, 0.095f},
                        {0.27f, 0.5f, 0.5f, 0.5f, 0.095f},
                        {0.5f, 0.45f, 0.45f, 0.47f, 0.095f}};
// loftB and loftC hold the same stations with the two half-widths swapped, so each is the other
// mirrored across z = 0.
constexpr Loft loftB = {{-0.5f, 0.38f, 0.45f, 0.46f, 0.11f},
                        {-0.2f, 0.44f, 0.5f, 0.5f, 0.12f},
                        {0.29f, 0.43f, 0.5f, 0.5f, 0.12f},
                        {0.5f, 0.36f, 0.46f, 0.47f, 0.12f}};
constexpr Loft loftC = {{-0.5f, 0.45f, 0.38f, 0.46f, 0.11f},
                        {-0.2f, 0.5f, 0.44f, 0.5f, 0.12f},
                        {0.29f, 0.5f, 0.43f, 0.5f, 0.12f},
                        {0.5f, 0.46f, 0.36f, 0.47f, 0.12f}};
constexpr Loft loftD = {{-0.5f, 0.33f, 0.3f, 0.39f, 0.11f},
                        {-0.27f, 0.44f, 0.45f, 0.5f, 0.11f},
                        {0.23f, 0.48f, 0.5f, 0.5f, 0.1f},
                        {0.5f, 0.4f, 0.38f, 0.43f, 0.13f}};

// Walks the rectangle with each corner cut by the chamfer, in order around the ring. For loftA's
// first station p0 is (-0.34, -0.5, -0.46), p1 (0.34, -0.5, -0.46), p2 (0.44, -0.5, -0.36);
// unequal half-widths slant the two x sides.
void octagon(const Station& s, Vec3 p[8]) {
    p[0] = {s.c - s.wxNeg, s.y, -s.d};
    p[1] = {s.wxNeg - s.c, s.y, -s.d};
    p[2] = {s.wxNeg, s.y, s.c - s.d};
    p[3] = {s.wxPos, s.y, s.d - s.c};
    p[4] = {s.wxPos - s.c, s.y, s.d};
    p[5] = {s.c - s.wxPos, s.y, s.d};
    p[6] = {-s.wxPos, s.y, s.d - s.c};
    p[7] = {-s.wxNeg, s.y, s.c - s.d};
}

void loft(std::vector<MeshVertex>& out, const Loft& stations) {
    Vec3 ring[4][8];
    for (int s = 0; s < 4; ++s) octagon(stations[s], ring[s]);
    // Three bands of eight quads join consecutive rings; with the caps each loft is 60 triangles,
    // 180 vertices.
    for (int s = 0; s < 3; ++s)
        for (int i = 0; i < 8; ++i)
            quad(out, ring[s][i], ring[s][(i + 1) % 8], ring[s + 1][(i + 1) % 8], ring[s + 1][i]);
    // Each cap is a fan of six triangles from corner 0 of its end ring.
    for (int end : {0, 3})
        for (int i = 1; i < 7; ++i) outward(out, ring[end][0], ring[end][i], ring[end][i + 1]);
}

// A 16-sided drum along x whose radius drops from 0.5 to 0.4 over the last 0.15 at each end; 128
// triangles in all.
void cylinder(std::vector<MeshVertex>& out) {
    constexpr float ringX[4] = {-0.5f, -0.35f, 0.35f, 0.5f};
    constexpr float ringR[4] = {0.4f, 0.5f, 0.5f, 0.4f};
    Vec3 ring[4][16];
    for (int k = 0; k < 4; ++k)
        for (int j = 0; j < 16; ++j) {
            float a = twoPi * float(j) / 16.0f;
            ring[k][j] = {ringX[k], ringR[k] * std::cos(a), ringR[k] * std::sin(a)};
        }
    for (int k = 0; k < 3; ++k)
        for (int j = 0; j < 16; ++j) quad(out, ring[k][j], ring[k][(j + 1) % 16], ring[k + 1][(j + 1) % 16], ring[k + 1][j]);
    for (int j = 0; j < 16; ++j) {
        outward(out, {-0.5f, 0.0f, 0.0f}, ring[0][j], ring[0][(j + 1) % 16]);
        outward(out, {0.5f, 0.0f, 0.0f}, ring[3][j], ring[3][(j + 1) % 16]);
    }
}

void clump(std::vector<MeshVertex>& out, bool flat) {
    Vec3 lower[7], upper[7];
    for (int i = 0; i < 7; ++i) {
        float a = twoPi * float(i) / 7.0f;
        float d = i % 2 ? 0.44f : 0.5f;
        // The flat variant lies between y -0.47 and -0.28 with a lower ring nearly as wide as the
        // upper; the other narrows its lower ring to 0.64 of the upper and lifts the upper ring to
        // 0.08..0.156.
        float lr = d * (flat ? 0.98f : 0.64f);
        lower[i] = {lr * std::cos(a), flat ? -0.47f : -0.33f, lr * std::sin(a)};
        upper[i] = {d * std::cos(a), flat ? -0.28f : 0.08f + 0.038f * float(i % 3), d * std::sin(a)};
    }
    Vec3 bottom{0.0f, -0.5f, 0.0f};
    Vec3 apex = flat ? Vec3{0.035f, 0.5f, 0.02f} : Vec3{-0.07f, 0.49f, 0.04f};
    for (int i = 0; i < 7; ++i) {
        int n = (i + 1) % 7;
        outward(out, bottom, lower[i], lower[n]);
        quad(out, lower[i], lower[n], upper[n], upper[i]);
        outward(out, upper[i], upper[n], apex);
    }
}

// Five leaves around the golden angle, each seen from both sides.
void plant(std::vector<MeshVertex>& out) {
    for (int i = 0; i < 5; ++i) {
        float a = float(i) * 2.399963f;
        Vec3 dir{std::cos(a), 0.0f, std::sin(a)};
        Vec3 across{-dir.z, 0.0f, dir.x};
        // m runs 0, 1, 2, 0, 1, so leaf 2, for one, has base radius 0.2, tip radius 0.428 and tip
        // height 0.49.
        float m = float(i % 3);
        float baseR = 0.13f + 0.035f * m;
        float tipR = 0.3f + 0.064f * m;
        float tipH = 0.3f + 0.095f * m;
        Vec3 base = dir * baseR + Vec3{0.0f, -0.04f, 0.0f};
        Vec3 mid = dir * (0.5f * (baseR + tipR)) + Vec3{0.0f, 0.55f * tipH, 0.0f};
        Vec3 tip = dir * tipR + Vec3{0.0f, tipH, 0.0f};
        Vec3 bl = base - across * 0.1f, br = base + across * 0.1f;
        Vec3 ml = mid - across * 0.085f, mr = mid + across * 0.085f;
        // A leaf is open, so emit is used rather than outward: the first three triangles cover one
        // side and the last three repeat them with reversed winding for the other.
        emit(out, bl, br, mr);
        emit(out, bl, mr, ml);
        emit(out, ml, mr, tip);
        emit(out, bl, mr, br);
        emit(out, bl, ml, mr);
        emit(out, ml, tip, mr);
    }
}

// Eight columns, turned 0.2 rad, at the tables' irregular radii and heights, closed by a top and a
// bottom point: 48 triangles.
void boulder(std::vector<MeshVertex>& out) {
    constexpr float midR[8] = {0.5f, 0.57f, 0.5f, 0.59f, 0.5f, 0.55f, 0.5f, 0.58f};
    constexpr float midY[8] = {0.02f, -0.08f, 0.14f, 0.24f, 0.05f, -0.03f, 0.18f, 0.09f};
    constexpr float upR[8] = {0.38f, 0.44f, 0.3f, 0.48f, 0.35f, 0.42f, 0.33f, 0.46f};
    constexpr float upY[8] = {0.41f, 0.32f, 0.51f, 0.38f, 0.45f, 0.35f, 0.49f, 0.4f};
    constexpr float lowR[8] = {0.45f, 0.3f, 0.5f, 0.2f, 0.42f, 0.36f, 0.48f, 0.27f};
    constexpr float lowY[8] = {-0.72f, -0.8f, -0.68f, -0.83f, -0.75f, -0.7f, -0.78f, -0.74f};
    auto point = [](float r, float y, int k) {
        float a = twoPi * float(k) / 8.0f + 0.2f;
        // Only x and z are clamped to ±0.5; y is not, so the lower ring reaches -0.68 to -0.83,
        // below the unit box.
        return Vec3{clamp(r * std::cos(a), -0.5f, 0.5f), y, clamp(r * std::sin(a), -0.5f, 0.5f)};
    };
    Vec3 top{0.04f, 0.48f, -0.065f}, bottom{0.0f, -0.78f, 0.0f};
    for (int k = 0; k < 8; ++k) {
        int n = (k + 1) % 8;
        Vec3 u0 = point(upR[k], upY[k], k), u1 = point(upR[n], upY[n], n);
        Vec3 m0 = point(midR[k], midY[k], k), m1 = point(midR[n], midY[n], n);
        Vec3 l0 = point(lowR[k], lowY[k], k), l1 = point(lowR[n], lowY[n], n);
        outward(out, top, u0, u1);
        quad(out, u0, u1, m1, m0);
        quad(out, m0, m1, l1, l0);
        outward(out, bottom, l0, l1);
    }
}

}

void buildProceduralMeshes(std::vector<MeshVertex>& vertices, std::array<MeshSlot, meshSlotCount>& slots) {
    auto record = [&](int slot, auto&& build) {
        // first is taken before building, so each slot holds an absolute offset and count, and
        // whatever vertices held before is kept.
        size_t first = vertices.size();
        build();
        slots[slot] = {uint32_t(first), uint32_t(vertices.size() - first)};
    };
    record(0, [&] { cube(vertices); });
    record(1, [&] { loft(vertices, loftA); });
    record(2, [&] { loft(vertices, loftB); });
    record(3, [&] { loft(vertices, loftC); });
    record(4, [&] { cylinder(vertices); });
    record(5, [&] { clump(vertices, false); });
    record(6, [&] { clump(vertices, true); });
    record(7, [&] { plant(vertices); });
    record(8, [&] { boulder(vertices); });
    record(9, [&] { loft(vertices, loftD); });
}

}
