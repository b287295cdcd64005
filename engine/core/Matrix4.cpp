/*
 * Builds transform matrices, multiplies and inverts them, and applies them to points and
 * directions. Elements are written in column-major order, so each run of four values in the
 * initialiser lists is one column, and vectors stand to the right of the matrix. In a product the
 * rightmost matrix therefore acts first: projection * view * model takes a point through TRS, then
 * LookAt, then Perspective or Ortho.
 */
#include "engine/core/Matrix4.h"

#include "engine/core/MathUtil.h"

#include <cmath>

namespace engine
{

Matrix4 Matrix4::TRS(Vector3 t, Quaternion r, Vector3 s)
{
    // These products give a pure rotation only when r has unit length; another length mixes extra
    // scale into the columns.
    const float xx = r.x * r.x, yy = r.y * r.y, zz = r.z * r.z;
    const float xy = r.x * r.y, xz = r.x * r.z, yz = r.y * r.z;
    const float wx = r.w * r.x, wy = r.w * r.y, wz = r.w * r.z;
    Matrix4 out;
    // The first three columns are the rotated axes, each times its own scale, so scale acts before
    // rotation and translation comes last. For 90 degrees about Y, yy and wy are both 0.5, which
    // makes the first column (0, 0, -1) * s.x: +X turns to -Z.
    out.m = {(1 - 2 * (yy + zz)) * s.x, (2 * (xy + wz)) * s.x,     (2 * (xz - wy)) * s.x,     0,
             (2 * (xy - wz)) * s.y,     (1 - 2 * (xx + zz)) * s.y, (2 * (yz + wx)) * s.y,     0,
             (2 * (xz + wy)) * s.z,     (2 * (yz - wx)) * s.z,     (1 - 2 * (xx + yy)) * s.z, 0,
             t.x,                       t.y,                       t.z,                       1};
    return out;
}

Matrix4 Matrix4::Perspective(float fovYDeg, float aspect, float zNear, float zFar)
{
    const float f = 1.0f / std::tan(fovYDeg * math::kDegToRad * 0.5f);
    Matrix4 out;
    // The -1 copies -z into w, so the divide in MultiplyPoint shrinks distant points. With zNear 1
    // and zFar 3 the depth terms are -2 and -3: z = -1 gives -1 / 1 = -1, and z = -3 gives 3 / 3 =
    // 1. The two planes must differ and aspect must not be zero.
    out.m = {f / aspect, 0, 0, 0, 0, f, 0, 0, 0, 0, (zFar + zNear) / (zNear - zFar), -1,
             0,          0, (2 * zFar * zNear) / (zNear - zFar), 0};
    return out;
}

Matrix4 Matrix4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar)
{
    Matrix4 out;
    // Maps each pair of bounds to -1 and 1, so the bounds of a pair must differ. With left 0 and
    // right 800, x = 800 gives 800 * 0.0025 - 1 = 1. The z scale is negative because the eye looks
    // down -Z.
    out.m = {2 / (right - left),
             0,
             0,
             0,
             0,
             2 / (top - bottom),
             0,
             0,
             0,
             0,
             -2 / (zFar - zNear),
             0,
             -(right + left) / (right - left),
             -(top + bottom) / (top - bottom),
             -(zFar + zNear) / (zFar - zNear),
             1};
    return out;
}

Matrix4 Matrix4::LookAt(Vector3 eye, Vector3 target, Vector3 up)
{
    // The camera looks down its -Z in GL eye space. The world's +X must appear on the right of
    // the screen while the camera looks along the world's +Z, so the eye-space x axis is
    // up × forward rather than forward × up.
    const Vector3 f = (target - eye).Normalized();
    // up must not be parallel to f, or the cross product is zero and there is no right axis. With
    // this order r, u and -f form a left-handed set, so the view mirrors space and triangle
    // winding flips.
    const Vector3 r = Vector3::Cross(up, f).Normalized();
    const Vector3 u = Vector3::Cross(f, r);
    Matrix4 out;
    // The axes form the rows, and the dot products move the eye to the origin. With the eye at (0,
    // 0, -10) looking at the world origin, that origin lands at z = -10, in front of the camera.
    out.m = {r.x, u.x, -f.x, 0, r.y, u.y, -f.y, 0, r.z, u.z, -f.z, 0,
             -Vector3::Dot(r, eye), -Vector3::Dot(u, eye), Vector3::Dot(f, eye), 1};
    return out;
}

Matrix4 Matrix4::operator*(const Matrix4& o) const
{
    Matrix4 out;
    for (int c = 0; c < 4; ++c)
    {
        for (int r = 0; r < 4; ++r)
        {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
            {
                sum += At(r, k) * o.At(k, c);
            }
            out.At(r, c) = sum;
        }
    }
    return out;
}

Vector3 Matrix4::MultiplyPoint(Vector3 p) const
{
    const float x = At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3);
    const float y = At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3);
    const float z = At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3);
    const float w = At(3, 0) * p.x + At(3, 1) * p.y + At(3, 2) * p.z + At(3, 3);
    // A w near zero skips the divide and returns the plain x, y, z. A negative w, as for points
    // behind a perspective eye, is still divided, so the result alone does not tell front from
    // back.
    const float inv = std::fabs(w) > 1e-12f ? 1.0f / w : 1.0f;
    return {x * inv, y * inv, z * inv};
}

// Ignores the bottom row, so it agrees with MultiplyPoint only when that row is 0, 0, 0, 1, as
// TRS, Ortho and LookAt leave it.
Vector3 Matrix4::MultiplyPoint3x4(Vector3 p) const
{
    return {At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3),
            At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3),
            At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3)};
}

// Leaves out the translation column but keeps the scale, so a unit direction may come back with
// another length.
Vector3 Matrix4::MultiplyVector(Vector3 v) const
{
    return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z, At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z,
            At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z};
}

Matrix4 Matrix4::Inverse() const
{
    const auto& a = m;
    std::array<float, 16> inv{};
    // inv collects the adjugate, the transposed cofactors, which becomes the inverse once divided
    // by the determinant.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Reuses the four cofactors that belong to the first stored column instead of computing the
    // determinant afresh.
    const float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // The limit is absolute, so tiny scales count as singular too: a uniform scale of 1e-7 has a
    // determinant of about 1e-21 and yields the identity.
    if (std::fabs(det) < 1e-20f)
    {
        return Identity();
    }
    const float invDet = 1.0f / det;
    Matrix4 out;
    for (std::size_t i = 0; i < 16; ++i)
    {
        out.m[i] = inv[i] * invDet;
    }
    return out;
}

} // namespace engine
