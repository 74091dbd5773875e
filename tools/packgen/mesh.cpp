// Flat-shaded primitive shapes for the pack's meshes.
#include <cmath>

#include "packgen.h"

namespace dv::packgen {

namespace {

// Appends the triangle unless it is degenerate; when `inside` is given, the
// winding is turned so that the face looks away from that point.
void emit(Mesh& mesh, Vec3 a, Vec3 b, Vec3 c, Vec3 color, const Vec3* inside) {
    // The normal comes from the cross product of two edges, whose length is twice the triangle's
    // area, so slivers and repeated points under 1e-9 are dropped rather than normalised into
    // NaNs; with a equal to b nothing is appended.
    Vec3 n = cross(b - a, c - a);
    float len = length(n);
    if (len < 1e-9f)
        return;
    n = n * (1.0f / len);
    if (inside != nullptr) {
        Vec3 centroid = (a + b + c) * (1.0f / 3.0f);
        // If the normal points toward `inside`, swapping b and c reverses the winding and the
        // normal is negated with it, so vertex order and stored normal stay consistent.
        if (dot(n, centroid - *inside) < 0.0f) {
            std::swap(b, c);
            n = -n;
        }
    }
    // Each triangle gets its own three vertices sharing one normal, which makes the shading flat;
    // the mesh is unindexed.
    mesh.vertices.push_back({a, n, color});
    mesh.vertices.push_back({b, n, color});
    mesh.vertices.push_back({c, n, color});
}

// Both halves are oriented against the same inside point, so the corner order passed in does not
// decide the facing.
void emitQuadOut(Mesh& mesh, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 color, Vec3 inside) {
    emit(mesh, a, b, c, color, &inside);
    emit(mesh, a, c, d, color, &inside);
}

// A point on a circle of the given radius about an axis, at segment i of n.
Vec3 ringPoint(Vec3 centre, int axis, float radius, float along, int i, int n) {
    // i equal to n gives the same point as i equal to 0, which closes each ring without a special
    // case.
    float a = twoPi * float(i) / float(n);
    float u = radius * std::cos(a), v = radius * std::sin(a);
    // The circle lies in the two coordinates other than the axis, and `along` offsets it along the
    // axis.
    if (axis == 0)
        return centre + Vec3{along, u, v};
    if (axis == 1)
        return centre + Vec3{u, along, v};
    return centre + Vec3{u, v, along};
}

}

void addTriangle(Mesh& mesh, Vec3 a, Vec3 b, Vec3 c, Vec3 color) { emit(mesh, a, b, c, color, nullptr); }

void addQuad(Mesh& mesh, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 color) {
    // Split on the a-c diagonal with no inside point, so the caller's order sets the winding; the
    // four points should be coplanar for the quad to look flat.
    emit(mesh, a, b, c, color, nullptr);
    emit(mesh, a, c, d, color, nullptr);
}

void addTaperedBox(Mesh& mesh, Vec3 centre, Vec3 size, float topScaleX, float topScaleZ, Vec3 color) {
    Vec3 h = size * 0.5f;
    Vec3 corner[8];
    for (int i = 0; i < 8; ++i) {
        // Bit 0 of i picks the x side, bit 1 the y side and bit 2 the z side, so corners 2, 3, 6
        // and 7 form the top.
        float sx = (i & 1) ? 1.0f : -1.0f, sy = (i & 2) ? 1.0f : -1.0f, sz = (i & 4) ? 1.0f : -1.0f;
        // Only top corners are scaled: size 2 with topScaleX 0.5 gives a bottom from x -1 to 1 and
        // a top from -0.5 to 0.5.
        float tx = sy > 0 ? topScaleX : 1.0f, tz = sy > 0 ? topScaleZ : 1.0f;
        corner[i] = centre + Vec3{sx * h.x * tx, sy * h.y, sz * h.z * tz};
    }
    // Faces by the corner bits they share: -x, +x, -y, +y, -z, +z.
    static constexpr int faces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                        {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    // Every face is oriented away from the box centre, which lies inside for positive sizes and
    // scales.
    for (const auto& f : faces)
        emitQuadOut(mesh, corner[f[0]], corner[f[1]], corner[f[2]], corner[f[3]], color, centre);
}

void addBox(Mesh& mesh, Vec3 centre, Vec3 size, Vec3 color) { addTaperedBox(mesh, centre, size, 1.0f, 1.0f, color); }

void addCylinder(Mesh& mesh, Vec3 centre, int axis, float radius, float length, int segments, Vec3 color) {
    float h = length * 0.5f;
    Vec3 axisDir = axis == 0 ? Vec3{1, 0, 0} : axis == 1 ? Vec3{0, 1, 0} : Vec3{0, 0, 1};
    for (int i = 0; i < segments; ++i) {
        Vec3 a0 = ringPoint(centre, axis, radius, -h, i, segments);
        Vec3 a1 = ringPoint(centre, axis, radius, -h, i + 1, segments);
        Vec3 b0 = ringPoint(centre, axis, radius, h, i, segments);
        Vec3 b1 = ringPoint(centre, axis, radius, h, i + 1, segments);
        // Each side strip is oriented away from the centre, so it faces outward.
        emitQuadOut(mesh, a0, a1, b1, b0, color, centre);
        // The low cap's reference point lies a quarter of the length from the centre toward the
        // high cap, and the reverse for the high cap, so each cap fan faces outward along the
        // axis.
        Vec3 capInsideLow = centre + axisDir * (h * 0.5f);
        Vec3 capInsideHigh = centre - axisDir * (h * 0.5f);
        emit(mesh, centre - axisDir * h, a0, a1, color, &capInsideLow);
        emit(mesh, centre + axisDir * h, b0, b1, color, &capInsideHigh);
    }
}

void addCone(Mesh& mesh, Vec3 baseCentre, float radius, float height, int segments, Vec3 color) {
    // A point a quarter of the height above the base lies inside the cone, so both the slanted
    // sides and the base fan can be oriented away from it.
    Vec3 inside = baseCentre + Vec3{0.0f, height * 0.25f, 0.0f};
    Vec3 apex = baseCentre + Vec3{0.0f, height, 0.0f};
    for (int i = 0; i < segments; ++i) {
        Vec3 a = ringPoint(baseCentre, 1, radius, 0.0f, i, segments);
        Vec3 b = ringPoint(baseCentre, 1, radius, 0.0f, i + 1, segments);
        emit(mesh, a, b, apex, color, &inside);
        emit(mesh, baseCentre, a, b, color, &inside);
    }
}

void addHull(Mesh& mesh, const std::vector<HullSection>& sections, Vec3 hullColor, Vec3 deckColor) {
    // Corners run keel left, keel right, deck right, deck left, so edges 0 to 3 walk the bottom,
    // the right side, the deck and the left side.
    auto corners = [](const HullSection& s, Vec3 out[4]) {
        out[0] = {-s.keelHalfWidth, s.keelY, s.z};
        out[1] = {s.keelHalfWidth, s.keelY, s.z};
        out[2] = {s.deckHalfWidth, s.deckY, s.z};
        out[3] = {-s.deckHalfWidth, s.deckY, s.z};
    };
    for (std::size_t i = 0; i + 1 < sections.size(); ++i) {
        Vec3 p[4], q[4];
        corners(sections[i], p);
        corners(sections[i + 1], q);
        const HullSection& s0 = sections[i];
        const HullSection& s1 = sections[i + 1];
        // The inside point sits on x = 0 at the mean of both sections' keel and deck heights,
        // midway between them in z.
        Vec3 inside{0.0f, 0.25f * (s0.keelY + s0.deckY + s1.keelY + s1.deckY), 0.5f * (s0.z + s1.z)};
        for (int e = 0; e < 4; ++e) {
            int f = (e + 1) % 4;
            // Edge 2 -> 3 is the deck line.
            emitQuadOut(mesh, p[e], p[f], q[f], q[e], e == 2 ? deckColor : hullColor, inside);
        }
    }
    // Sections must be ordered by increasing z: each end cap's inside point is stepped one unit
    // toward its neighbour, +z at the first end and -z at the last.
    for (std::size_t end : {std::size_t(0), sections.size() - 1}) {
        const HullSection& s = sections[end];
        Vec3 c[4];
        corners(s, c);
        float step = end == 0 ? 1.0f : -1.0f;
        Vec3 inside{0.0f, 0.5f * (s.keelY + s.deckY), s.z + step};
        emitQuadOut(mesh, c[0], c[1], c[2], c[3], hullColor, inside);
    }
}

void addRock(Mesh& mesh, Vec3 centre, Vec3 radii, std::uint32_t seed, Vec3 color) {
    constexpr int rings = 6, segments = 9;
    // Rings 0 and `rings` are single poles, the top one at 0.85 of the y radius, so the rock is
    // flatter above than below.
    auto point = [&](int r, int s) {
        if (r == 0)
            return centre - Vec3{0.0f, radii.y, 0.0f};
        if (r == rings)
            return centre + Vec3{0.0f, radii.y * 0.85f, 0.0f};
        float lat = pi * (float(r) / float(rings) - 0.5f);
        // s is taken modulo segments, so point(r, 9) equals point(r, 0), jitter hash included,
        // which closes the seam.
        float lon = twoPi * float(s % segments) / float(segments);
        std::uint32_t h = mixHash32(seed * 7919U + std::uint32_t(r * segments + s % segments));
        // Each point is scaled to between 0.78 and 1.14 of its ellipsoid radius.
        float jitter = 0.78f + 0.36f * float(h & 0xffffU) / 65535.0f;
        return centre + Vec3{radii.x * std::cos(lat) * std::cos(lon) * jitter, radii.y * std::sin(lat) * jitter,
                             radii.z * std::cos(lat) * std::sin(lon) * jitter};
    };
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            // On the pole rings two corners coincide, so emit drops one triangle of each quad as
            // degenerate and the quad becomes a triangle.
            Vec3 a = point(r, s), b = point(r, s + 1), c = point(r + 1, s + 1), d = point(r + 1, s);
            // Lighter and darker facets so the rock reads as stone.
            float shade = 0.86f + 0.22f * float(mixHash32(seed + std::uint32_t(r * 31 + s)) & 0xffU) / 255.0f;
            emitQuadOut(mesh, a, b, c, d, color * shade, centre);
        }
    }
}

// Only vertices from index `first` onward move, so a part can be added and turned without
// disturbing earlier ones; 0 turns the whole mesh.
static void rotateAbout(Mesh& mesh, std::size_t first, Vec3 pivot, float angle, int axis) {
    float c = std::cos(angle), s = std::sin(angle);
    auto turn = [&](Vec3 v) {
        if (axis == 1)
            return Vec3{c * v.x + s * v.z, v.y, -s * v.x + c * v.z};
        return Vec3{v.x, c * v.y - s * v.z, s * v.y + c * v.z};
    };
    for (std::size_t i = first; i < mesh.vertices.size(); ++i) {
        Vertex& v = mesh.vertices[i];
        v.position = pivot + turn(v.position - pivot);
        // Normals get the same rotation but no pivot offset, and a rotation keeps them unit
        // length.
        v.normal = turn(v.normal);
    }
}

void rotateY(Mesh& mesh, std::size_t first, Vec3 pivot, float angle) { rotateAbout(mesh, first, pivot, angle, 1); }
void rotateX(Mesh& mesh, std::size_t first, Vec3 pivot, float angle) { rotateAbout(mesh, first, pivot, angle, 0); }

Bounds meshBounds(const Mesh& mesh) {
    // An empty mesh yields a default-constructed Bounds.
    if (mesh.vertices.empty())
        return {};
    Bounds b{mesh.vertices[0].position, mesh.vertices[0].position};
    for (const Vertex& v : mesh.vertices) {
        b.min = min(b.min, v.position);
        b.max = max(b.max, v.position);
    }
    return b;
}

}
