#pragma once

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

#include <array>

namespace engine
{

/// A 4×4 matrix of 32-bit floats stored column-major (m[column * 4 + row]), the layout
/// OpenGL uploads without transposing.
struct Matrix4
{
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; ///< column-major elements

    /// The identity matrix.
    static Matrix4 Identity() { return {}; }
    /// Translation × rotation × scale.
    static Matrix4 TRS(Vector3 t, Quaternion r, Vector3 s);
    /// Right-handed perspective projection to GL clip space; fovY in degrees.
    static Matrix4 Perspective(float fovYDeg, float aspect, float zNear, float zFar);
    /// Orthographic projection to GL clip space.
    static Matrix4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    /// View matrix of an eye at `eye` looking at `target`; the engine's +Z forward maps to the
    /// camera's view direction and +X to the right of the screen.
    static Matrix4 LookAt(Vector3 eye, Vector3 target, Vector3 up);

    /// Element at row r, column c.
    float At(int r, int c) const { return m[static_cast<std::size_t>(c * 4 + r)]; }
    /// Mutable element at row r, column c.
    float& At(int r, int c) { return m[static_cast<std::size_t>(c * 4 + r)]; }

    /// Matrix product this × o.
    Matrix4 operator*(const Matrix4& o) const;
    /// Transforms a point (w = 1, with perspective divide).
    Vector3 MultiplyPoint(Vector3 p) const;
    /// Transforms a point by the affine part only (no divide).
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    /// Transforms a direction (w = 0).
    Vector3 MultiplyVector(Vector3 v) const;
    /// General inverse; the identity when the matrix is singular.
    Matrix4 Inverse() const;
    /// Translation column.
    Vector3 GetTranslation() const { return {m[12], m[13], m[14]}; }
};

} // namespace engine
