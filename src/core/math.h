#pragma once
// Value types of the whole system: vectors, column-major matrices, quaternions,
// and the angle and pose helpers every moving thing uses. World space is
// right-handed with y up; a heading h faces (sin h, 0, -cos h).
#include <cmath>
#include <cstdint>
#include <numbers>

namespace dv {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2(int x_, int y_) : x(float(x_)), y(float(y_)) {}
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3(int x_, int y_, int z_) : x(float(x_)), y(float(y_)), z(float(z_)) {}
    constexpr Vec3(int x_, float y_, int z_) : x(float(x_)), y(y_), z(float(z_)) {}
    constexpr Vec3(float x_, int y_, int z_) : x(x_), y(float(y_)), z(float(z_)) {}
    constexpr Vec3(float x_, int y_, float z_) : x(x_), y(float(y_)), z(z_) {}
    constexpr Vec3(int x_, float y_, float z_) : x(float(x_)), y(y_), z(z_) {}
    constexpr Vec3(float x_, float y_, int z_) : x(x_), y(y_), z(float(z_)) {}
    constexpr Vec3(int x_, int y_, float z_) : x(float(x_)), y(float(y_)), z(z_) {}
    constexpr Vec3& operator+=(Vec3 b) {
        x += b.x;
        y += b.y;
        z += b.z;
        return *this;
    }
};
static_assert(sizeof(Vec3) == 12, "records and GPU formats place Vec3 fields back to back");

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vec4() = default;
    constexpr Vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr Vec4(int x_, int y_, int z_, float w_) : x(float(x_)), y(float(y_)), z(float(z_)), w(w_) {}
    constexpr Vec4(Vec3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}
};

// Column-major: element (row r, column c) at index 3c + r.
struct Mat3 {
    float m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    constexpr float& operator[](int i) { return m[i]; }
    constexpr float operator[](int i) const { return m[i]; }
};

// Column-major: element (row r, column c) at index 4c + r; translation in 12..14.
struct Mat4 {
    float m[16] = {};
    constexpr Mat4() = default;
    constexpr explicit Mat4(float d) : m{d, 0, 0, 0, 0, d, 0, 0, 0, 0, d, 0, 0, 0, 0, d} {}
    constexpr float& operator[](int i) { return m[i]; }
    constexpr float operator[](int i) const { return m[i]; }
    constexpr Vec4 column(int c) const { return {m[4 * c], m[4 * c + 1], m[4 * c + 2], m[4 * c + 3]}; }
    constexpr void setColumn(int c, Vec4 v) {
        m[4 * c] = v.x;
        m[4 * c + 1] = v.y;
        m[4 * c + 2] = v.z;
        m[4 * c + 3] = v.w;
    }
};

// Stored vector part first, scalar last; identity (0, 0, 0, 1).
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
};

constexpr float pi = std::numbers::pi_v<float>;
constexpr float twoPi = 2.0f * pi;

// Vectors.
constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vec2 operator+(Vec2 a, float s) { return {a.x + s, a.y + s}; }
constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
constexpr Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
constexpr Vec3 operator*(float s, Vec3 a) { return a * s; }
constexpr Vec3 operator*(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
constexpr Vec3 operator/(Vec3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
constexpr Vec3& operator-=(Vec3& a, Vec3 b) { return a = a - b; }
constexpr Vec3& operator*=(Vec3& a, float s) { return a = a * s; }
constexpr Vec4 operator+(Vec4 a, Vec4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
constexpr Vec4 operator*(Vec4 a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
constexpr bool operator==(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }
constexpr bool operator==(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

constexpr float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr float dot(Vec4 a, Vec4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
constexpr Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline float length(Vec2 a) { return std::sqrt(dot(a, a)); }
inline float length(Vec3 a) { return std::sqrt(dot(a, a)); }
inline float distance(Vec2 a, Vec2 b) { return length(a - b); }
inline float distance(Vec3 a, Vec3 b) { return length(a - b); }
// No guard: a caller that may hold a zero vector tests for it first.
inline Vec2 normalize(Vec2 a) { return a * (1.0f / length(a)); }
inline Vec3 normalize(Vec3 a) { return a * (1.0f / length(a)); }
constexpr Vec3 min(Vec3 a, Vec3 b) { return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z}; }
constexpr Vec3 max(Vec3 a, Vec3 b) { return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z}; }

constexpr float mix(float a, float b, float t) { return (1.0f - t) * a + t * b; }
constexpr Vec2 mix(Vec2 a, Vec2 b, float t) { return a * (1.0f - t) + b * t; }
constexpr Vec3 mix(Vec3 a, Vec3 b, float t) { return a * (1.0f - t) + b * t; }
constexpr float clamp(float x, float lo, float hi) { return x < lo ? lo : (x > hi ? hi : x); }
constexpr int clamp(int x, int lo, int hi) { return x < lo ? lo : (x > hi ? hi : x); }
constexpr float smoothstep(float e0, float e1, float x) {
    float t = clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Matrices.
Mat4 operator*(const Mat4& a, const Mat4& b);
Vec4 operator*(const Mat4& m, Vec4 v);
// The point p transformed by the affine matrix m (w = 1).
Vec3 transformPoint(const Mat4& m, Vec3 p);
Mat4 translate(const Mat4& m, Vec3 v);
Mat4 scale(const Mat4& m, Vec3 s);
Mat4 rotate(const Mat4& m, float angle, Vec3 axis);
Mat4 lookAt(Vec3 eye, Vec3 centre, Vec3 up);
Mat4 inverse(const Mat4& m);
constexpr Vec3 column(const Mat3& m, int c) { return {m[3 * c], m[3 * c + 1], m[3 * c + 2]}; }
// The plain product of column-major 3x3 matrices (the right one applied first).
constexpr Mat3 operator*(const Mat3& a, const Mat3& b) {
    Mat3 r;
    for (int c = 0; c < 3; ++c)
        for (int row = 0; row < 3; ++row)
            r[3 * c + row] = a[row] * b[3 * c] + a[3 + row] * b[3 * c + 1] + a[6 + row] * b[3 * c + 2];
    return r;
}
constexpr Vec3 operator*(const Mat3& m, Vec3 v) { return column(m, 0) * v.x + column(m, 1) * v.y + column(m, 2) * v.z; }
// The transpose times v: v in the frame whose axes are m's columns.
constexpr Vec3 transposeTimes(const Mat3& m, Vec3 v) { return {dot(column(m, 0), v), dot(column(m, 1), v), dot(column(m, 2), v)}; }

// Quaternions.
Quat operator*(Quat p, Quat q);
Vec3 operator*(Quat q, Vec3 v);
Quat inverse(Quat q);
Mat3 toMat3(Quat q);
Mat4 toMat4(Quat q);
// The rotation of the upper 3 x 3 block of a rigid transform; not normalised.
Quat toQuat(const Mat4& m);
Quat slerp(Quat a, Quat b, float t);
// The rotation by angle (rad) about a unit axis.
Quat axisRotation(Vec3 axis, float angle);

// Relaxes v toward t at rate r over dt: v = k v + (1 - k) t with k = exp(-r dt).
inline float relax(float v, float t, float rate, float dt) {
    float k = std::exp(-rate * dt);
    return k * v + (1.0f - k) * t;
}

// Angle and pose helpers.
// Blends two angles the short way round: a + remainder(b - a, 2 pi) * t.
inline float lerpAngle(float a, float b, float t) { return a + std::remainder(b - a, twoPi) * t; }
inline Vec3 yawDirection(float yaw) { return {std::sin(yaw), 0.0f, -std::cos(yaw)}; }

// A fixed 32-bit mixing hash: the same key always gives the same bits, so
// crashes, smoke and fights draw the same "random" values on every run.
constexpr uint32_t mixHash32(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

}
