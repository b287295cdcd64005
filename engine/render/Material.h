#pragma once

#include "engine/core/Color.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine
{

/// How a surface mixes with what lies behind it.
enum class BlendMode : std::uint8_t
{
    Opaque,      ///< writes depth, casts shadows
    Transparent, ///< alpha blended over the opaque scene, no depth writes, no shadow
    Additive,    ///< added to the scene (glows, sparks), no depth writes, no shadow
};

/// Surface parameters shared by every renderer that uses them. Colours are sRGB as a designer
/// picks them; the backend lights in linear space. Ownership: shared through
/// std::shared_ptr<Material> by the data assets and renderers that use it; a change shows on
/// every renderer that holds it from the next frame.
struct Material
{
    std::string name;                           ///< for logs and tools
    Color baseColor{0.8f, 0.8f, 0.8f, 1.0f};    ///< colour of faces marked base (alpha used when blended)
    Color accentColor{1.0f, 1.0f, 1.0f, 1.0f};  ///< colour of faces marked accent (goggles, fuse)
    Color emission{0.0f, 0.0f, 0.0f, 1.0f};     ///< light the surface gives off itself (rgb)
    float specular = 0.25f;                     ///< strength of the highlight, 0 to 1
    float damage = 0.0f;                        ///< cracks drawn over the top face, 0 (none) to 1
    float checker = 0.0f;                       ///< shade difference of alternate lattice cells, 0 to 1
    BlendMode blend = BlendMode::Opaque;        ///< blending
};

/// A shared material with the given base colour.
inline std::shared_ptr<Material> MakeMaterial(std::string name, Color base)
{
    auto m = std::make_shared<Material>();
    m->name = std::move(name);
    m->baseColor = base;
    return m;
}

} // namespace engine
