// Matrices and culling tests of the frame.
#include <algorithm>
#include <cmath>

#include "render/render_passes.h"

namespace dv {

namespace {

Vec4 row(const Mat4& m, int i) { return {m[i], m[4 + i], m[8 + i], m[12 + i]}; }

Mat4 orthographic(float left, float right, float bottom, float top, float zNear, float zFar) {
    Mat4 o(1.0f);
    o[0] = 2.0f / (right - left);
    o[5] = 2.0f / (top - bottom);
    o[10] = -2.0f / (zFar - zNear);
    o[12] = -(right + left) / (right - left);
    o[13] = -(top + bottom) / (top - bottom);
    o[14] = -(zFar + zNear) / (zFar - zNear);
    return o;
}

}

FrustumPlanes extractFrustumPlanes(const Mat4& m) {
    Vec4 r0 = row(m, 0), r1 = row(m, 1), r2 = row(m, 2), r3 = row(m, 3);
    return {r3 + r0, r3 + r0 * -1.0f, r3 + r1, r3 + r1 * -1.0f, r3 + r2, r3 + r2 * -1.0f};
}

bool boxVisible(const FrustumPlanes& planes, Vec3 lo, Vec3 hi) {
    for (const Vec4& p : planes) {
        float x = p.x > 0 ? hi.x : lo.x;
        float y = p.y > 0 ? hi.y : lo.y;
        float z = p.z > 0 ? hi.z : lo.z;
        if (p.x * x + p.y * y + p.z * z + p.w < 0) return false;
    }
    return true;
}

FrustumPlanes unitPlanes(const FrustumPlanes& planes) {
    FrustumPlanes unit = planes;
    for (Vec4& p : unit) {
        float n = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        if (n > 0.0f) p = p * (1.0f / n);
    }
    return unit;
}

std::array<Vec4, meshSlotCount> meshSpheres(const std::vector<MeshVertex>& vertices,
                                            const std::array<MeshSlot, meshSlotCount>& slots) {
    std::array<Vec4, meshSlotCount> spheres{};
    for (int i = 0; i < meshSlotCount; ++i) {
        const MeshSlot& slot = slots[size_t(i)];
        size_t first = slot.firstVertex, end = std::min(vertices.size(), first + slot.vertexCount);
        if (first >= end) continue;
        Vec3 lo = vertices[first].position, hi = lo;
        for (size_t v = first; v < end; ++v) {
            Vec3 p = vertices[v].position;
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
        Vec3 centre = (lo + hi) * 0.5f;
        float radius2 = 0.0f;
        for (size_t v = first; v < end; ++v) {
            Vec3 d = vertices[v].position - centre;
            radius2 = std::max(radius2, dot(d, d));
        }
        spheres[size_t(i)] = {centre, std::sqrt(radius2)};
    }
    return spheres;
}

Vec4 instanceSphere(const Vec4& meshSphere, const Instance& instance) {
    const float* m = instance.model.m;
    Vec3 c{meshSphere.x, meshSphere.y, meshSphere.z};
    Vec3 centre{m[0] * c.x + m[4] * c.y + m[8] * c.z + m[12], m[1] * c.x + m[5] * c.y + m[9] * c.z + m[13],
                m[2] * c.x + m[6] * c.y + m[10] * c.z + m[14]};
    float scale2 = std::max({m[0] * m[0] + m[1] * m[1] + m[2] * m[2], m[4] * m[4] + m[5] * m[5] + m[6] * m[6],
                             m[8] * m[8] + m[9] * m[9] + m[10] * m[10]});
    // The leaves' wind moves their vertices a few centimetres in the vertex
    // programs; the margin keeps an instance that sways into view.
    return {centre, meshSphere.w * std::sqrt(scale2) + 0.25f};
}

bool instanceVisible(const FrustumPlanes& unit, const Vec4& meshSphere, const Instance& instance) {
    Vec4 s = instanceSphere(meshSphere, instance);
    for (const Vec4& p : unit)
        if (p.x * s.x + p.y * s.y + p.z * s.z + p.w < -s.w) return false;
    return true;
}

Mat4 viewMatrix(Vec3 eye, Vec3 target, Vec3 up) {
    Vec3 forward = target - eye;
    if (dot(forward, forward) < 1e-12f) forward = {0.0f, 0.0f, -1.0f};
    forward = normalize(forward);
    if (dot(up, up) < 1e-12f) up = {0.0f, 1.0f, 0.0f};
    // Looking along the up vector leaves the side axis undefined; the view
    // then takes the world axis least aligned with it as up. Looking straight
    // down, screen-up becomes -z (north), as on a map.
    Vec3 side = cross(forward, normalize(up));
    if (dot(side, side) < 1e-8f) {
        Vec3 f = forward;
        Vec3 fallback = std::fabs(f.y) >= std::fabs(f.x) && std::fabs(f.y) >= std::fabs(f.z)
                            ? Vec3{0.0f, 0.0f, f.y > 0 ? 1.0f : -1.0f}
                            : Vec3{0.0f, 1.0f, 0.0f};
        return lookAt(eye, eye + forward, fallback);
    }
    return lookAt(eye, eye + forward, up);
}

Mat4 projectionMatrix(float fovY, float aspect, float farPlane) {
    float f = 1.0f / std::tan(fovY / 2.0f);
    Mat4 p;
    p[0] = f / aspect;
    p[5] = f;
    p[10] = -(farPlane + nearPlane) / (farPlane - nearPlane);
    p[11] = -1.0f;
    p[14] = -(2.0f * farPlane * nearPlane) / (farPlane - nearPlane);
    return p;
}

Vec3 sunDirection(float timeOfDay) {
    float p = (timeOfDay - 0.25f) * twoPi;
    return normalize(Vec3{0.93f * std::cos(p), std::sin(p), 0.46f * std::cos(p) + 0.16f});
}

Vec3 cascadeCentre(const CameraView& camera, float n, float f) {
    Vec3 forward = camera.target - camera.eye;
    forward = dot(forward, forward) < 1e-12f ? Vec3{0.0f, 0.0f, -1.0f} : normalize(forward);
    return camera.eye + forward * ((n + f) / 2.0f);
}

namespace {

// The light's view of a cascade and the radius of the sphere around its slice.
struct CascadeView {
    Mat4 view;
    float radius;
};

CascadeView cascadeView(const CameraView& camera, float aspect, Vec3 sun, float n, float f, int shadowSize) {
    float t = std::tan(camera.fovY / 2.0f);
    float half = (f - n) / 2.0f;
    // Bounding sphere of the cascade's slice of the view frustum, whole
    // metres with a margin, so the texel size never changes while driving.
    float radius = std::ceil(std::sqrt((t * f) * (t * f) * (aspect * aspect + 1.0f) + half * half) + 3.0f);
    Vec3 centre = cascadeCentre(camera, n, f);
    Vec3 up = std::fabs(sun.y) > 0.97f ? Vec3{0.0f, 0.0f, 1.0f} : Vec3{0.0f, 1.0f, 0.0f};
    // Move the centre in whole texels of the light's view so that shadow
    // edges do not shimmer as the camera moves.
    Mat4 light = lookAt(sun, Vec3{}, up);
    Vec3 c = transformPoint(light, centre);
    float texel = 2.0f * radius / float(shadowSize);
    c.x = std::round(c.x / texel) * texel;
    c.y = std::round(c.y / texel) * texel;
    Vec3 snapped = transformPoint(inverse(light), c);
    return {lookAt(snapped + sun * (radius + 140.0f), snapped, up), radius};
}

}

Mat4 cascadeLightMatrix(const CameraView& camera, float aspect, Vec3 sun, float n, float f, int shadowSize) {
    CascadeView v = cascadeView(camera, aspect, sun, n, f, shadowSize);
    Mat4 projection = orthographic(-v.radius, v.radius, -v.radius, v.radius, 0.1f, 2.0f * (v.radius + 140.0f));
    return projection * v.view;
}

Mat4 cascadeCasterBounds(const CameraView& camera, float aspect, Vec3 sun, float n, float f, int shadowSize) {
    CascadeView v = cascadeView(camera, aspect, sun, n, f, shadowSize);
    // A caster farther from the sun than every point of the sphere shades
    // nothing in it: its depth in the map loses to the receiver's as the
    // cleared depth would. 5 m cover the receivers' normal offset and bias.
    float depth = (v.radius + 140.0f) + v.radius + 5.0f;
    return orthographic(-v.radius, v.radius, -v.radius, v.radius, 0.1f, depth) * v.view;
}

}
