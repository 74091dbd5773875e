/*
 * Implements the matrix and quaternion operations that math.h declares but does not define, all on
 * column-major arrays where element (row r, column c) sits at 4c + r. translate, scale and rotate
 * each return m times a new transform, so the new transform acts on a point before m does.
 * Quaternions keep the vector part first and the scalar last; toMat3, toMat4 and toQuat convert
 * between the two forms, and slerp blends two rotations. Nothing here keeps state, so any thread
 * may call these functions.
 */
#include "core/math.h"

namespace dv {

Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            // Entry (row, c) is the sum over k of a(row, k) times b(k, c), with a(row, k) at 4k +
            // row and b(k, c) at 4c + k.
            for (int k = 0; k < 4; ++k) s += a[4 * k + row] * b[4 * c + k];
            r[4 * c + row] = s;
        }
    return r;
}

Vec4 operator*(const Mat4& m, Vec4 v) {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
            m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
            m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

Vec3 transformPoint(const Mat4& m, Vec3 p) {
    // With w = 1 the translation in 12..14 is added. The resulting w is dropped without a divide,
    // which is right only for an affine m.
    Vec4 r = m * Vec4(p, 1.0f);
    return {r.x, r.y, r.z};
}

Mat4 translate(const Mat4& m, Vec3 v) {
    Mat4 r = m;
    // Only column 3 changes, to m times (v, 1), which gives m * T(v). For example, an identity m
    // with v = (1, 2, 3) gets column 3 = (1, 2, 3, 1).
    r.setColumn(3, m.column(0) * v.x + m.column(1) * v.y + m.column(2) * v.z + m.column(3));
    return r;
}

Mat4 scale(const Mat4& m, Vec3 s) {
    Mat4 r = m;
    // Scaling column j of m by s_j gives m * diag(s), so the scale acts on the point before m.
    r.setColumn(0, m.column(0) * s.x);
    r.setColumn(1, m.column(1) * s.y);
    r.setColumn(2, m.column(2) * s.z);
    return r;
}

Mat4 rotate(const Mat4& m, float angle, Vec3 axis) {
    // axis need not be unit length, but it must not be zero, because normalize divides by its
    // length.
    Vec3 n = normalize(axis);
    float c = std::cos(angle), s = std::sin(angle), k = 1.0f - c;
    // R[row][col] of the rotation about n.
    float rot[3][3] = {
        {c + k * n.x * n.x, k * n.x * n.y - s * n.z, k * n.x * n.z + s * n.y},
        {k * n.x * n.y + s * n.z, c + k * n.y * n.y, k * n.y * n.z - s * n.x},
        {k * n.x * n.z - s * n.y, k * n.y * n.z + s * n.x, c + k * n.z * n.z},
    };
    Mat4 r = m;
    // Column j of m * R is the sum over i of m's column i times R[i][j]. Column 3, the
    // translation, is kept from m.
    for (int j = 0; j < 3; ++j)
        r.setColumn(j, m.column(0) * rot[0][j] + m.column(1) * rot[1][j] + m.column(2) * rot[2][j]);
    return r;
}

Mat4 lookAt(Vec3 eye, Vec3 centre, Vec3 up) {
    Vec3 f = normalize(centre - eye);
    // up must not be parallel to the view direction, or the cross product is zero and normalize
    // divides by zero.
    Vec3 s = normalize(cross(f, up));
    Vec3 u = cross(s, f);
    Mat4 r(1.0f);
    // Rows 0 to 2 of the upper block take s, u and -f, so the view looks down -z with u as up.
    // Column 3 holds minus that rotation applied to eye, which moves eye to the origin.
    r[0] = s.x;
    r[4] = s.y;
    r[8] = s.z;
    r[1] = u.x;
    r[5] = u.y;
    r[9] = u.z;
    r[2] = -f.x;
    r[6] = -f.y;
    r[10] = -f.z;
    r[12] = -dot(s, eye);
    r[13] = -dot(u, eye);
    r[14] = dot(f, eye);
    return r;
}

Mat4 inverse(const Mat4& a) {
    const float* m = a.m;
    Mat4 inv;
    float* o = inv.m;
    o[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
           m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    o[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
           m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    o[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
           m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    o[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
            m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    o[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
           m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    o[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
           m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    o[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
           m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    o[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
            m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    o[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
           m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    o[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
           m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    o[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
            m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    o[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
            m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    o[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
           m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    o[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
           m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    o[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
            m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    o[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
            m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    // Expands the determinant along m's first column, reusing the four cofactors already stored in
    // o[0], o[4], o[8] and o[12]. o holds the adjugate, so scaling it by 1/det gives the inverse.
    float det = m[0] * o[0] + m[1] * o[4] + m[2] * o[8] + m[3] * o[12];
    float invDet = 1.0f / det;
    for (float& v : inv.m) v *= invDet;
    return inv;
}

Quat operator*(Quat p, Quat q) {
    // Hamilton product. Applied to a vector, p * q rotates by q first and then by p.
    return {p.w * q.x + p.x * q.w + p.y * q.z - p.z * q.y,
            p.w * q.y + p.y * q.w + p.z * q.x - p.x * q.z,
            p.w * q.z + p.z * q.w + p.x * q.y - p.y * q.x,
            p.w * q.w - p.x * q.x - p.y * q.y - p.z * q.z};
}

Vec3 operator*(Quat q, Vec3 v) {
    Vec3 u{q.x, q.y, q.z};
    Vec3 uv = cross(u, v);
    Vec3 uuv = cross(u, uv);
    // Expands q v q* for a unit q as v + 2w(u x v) + 2u x (u x v), which avoids two full
    // quaternion products.
    return v + (uv * q.w + uuv) * 2.0f;
}

Quat inverse(Quat q) {
    float n = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    // Divides the conjugate by the squared norm, so non-unit quaternions invert too. For a unit q
    // this is just the conjugate.
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Mat3 toMat3(Quat q) {
    float x = q.x, y = q.y, z = q.z, w = q.w;
    Mat3 r;
    // Each group of three is one column: m[0..2] is the image of the x axis. The formula assumes a
    // unit q.
    r.m[0] = 1 - 2 * (y * y + z * z);
    r.m[1] = 2 * (x * y + w * z);
    r.m[2] = 2 * (x * z - w * y);
    r.m[3] = 2 * (x * y - w * z);
    r.m[4] = 1 - 2 * (x * x + z * z);
    r.m[5] = 2 * (y * z + w * x);
    r.m[6] = 2 * (x * z + w * y);
    r.m[7] = 2 * (y * z - w * x);
    r.m[8] = 1 - 2 * (x * x + y * y);
    return r;
}

Mat4 toMat4(Quat q) {
    Mat3 r = toMat3(q);
    // Mat4(1.0f) supplies zero translation and a bottom row of (0, 0, 0, 1). Both types are
    // column-major, so the block is copied index for index.
    Mat4 m(1.0f);
    for (int c = 0; c < 3; ++c)
        for (int row = 0; row < 3; ++row) m[4 * c + row] = r.m[3 * c + row];
    return m;
}

Quat toQuat(const Mat4& m) {
    // Element (row r, column c) at 4c + r. The largest of the four candidate
    // components is taken from the diagonal first, so no division comes near 0.
    const float m00 = m[0], m11 = m[5], m22 = m[10];
    const float trace = m00 + m11 + m22;
    if (trace > 0.0f) {
        // For a unit rotation, trace + 1 = 4w², so s = 4w. For example, the identity has trace 3,
        // so s = 4 and the result is (0, 0, 0, 1).
        float s = 2.0f * std::sqrt(trace + 1.0f);
        return {(m[6] - m[9]) / s, (m[8] - m[2]) / s, (m[1] - m[4]) / s, 0.25f * s};
    }
    if (m00 > m11 && m00 > m22) {
        float s = 2.0f * std::sqrt(1.0f + m00 - m11 - m22);
        return {0.25f * s, (m[4] + m[1]) / s, (m[8] + m[2]) / s, (m[6] - m[9]) / s};
    }
    if (m11 > m22) {
        float s = 2.0f * std::sqrt(1.0f + m11 - m00 - m22);
        return {(m[4] + m[1]) / s, 0.25f * s, (m[9] + m[6]) / s, (m[8] - m[2]) / s};
    }
    float s = 2.0f * std::sqrt(1.0f + m22 - m00 - m11);
    return {(m[8] + m[2]) / s, (m[9] + m[6]) / s, 0.25f * s, (m[1] - m[4]) / s};
}

Quat slerp(Quat a, Quat b, float t) {
    float cosTheta = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation. Flipping b keeps the blend on the shorter arc.
    if (cosTheta < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosTheta = -cosTheta;
    }
    // Within one float epsilon of parallel, sin(theta) is near zero, so a plain linear blend is
    // used instead. Its result is not renormalised.
    if (cosTheta > 1.0f - 1.1920929e-7f) {
        float s = 1.0f - t;
        return {s * a.x + t * b.x, s * a.y + t * b.y, s * a.z + t * b.z, s * a.w + t * b.w};
    }
    float theta = std::acos(cosTheta);
    float st = std::sin(theta);
    // Weights first, so that t = 0 and t = 1 give the end rotations exactly.
    float wa = std::sin((1.0f - t) * theta) / st, wb = std::sin(t * theta) / st;
    return {wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w};
}

Quat axisRotation(Vec3 axis, float angle) {
    float s = std::sin(0.5f * angle);
    // The half angle is needed because q rotates by twice its own angle. For example, angle pi
    // about (0, 1, 0) gives (0, 1, 0, 0). axis is not normalised here.
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(0.5f * angle)};
}

}
