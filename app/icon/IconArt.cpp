/*
 * Describes the icon as an ordered list of filled shapes on a 64-unit grid with y pointing down,
 * and has the rasteriser turn that list into pixels for a window. The list is built once and
 * shared by its readers.
 */
#include "app/icon/IconArt.h"

#include "app/icon/IconRaster.h"

#include <cmath>
#include <numbers>

namespace app
{

namespace
{

// The sides' colours are the game's own (the UI kit's blue and red), so the icon reads as the
// battle it opens.
constexpr engine::Color kSky{0.86f, 0.92f, 1.0f, 1.0f};
constexpr engine::Color kBlue{0.27f, 0.55f, 1.0f, 1.0f};
constexpr engine::Color kRed{0.98f, 0.36f, 0.33f, 1.0f};
constexpr engine::Color kCrack{0.6f, 0.15f, 0.16f, 1.0f};
constexpr engine::Color kBomb{0.13f, 0.14f, 0.2f, 1.0f};
constexpr engine::Color kCap{0.36f, 0.38f, 0.46f, 1.0f};
constexpr engine::Color kFuse{0.62f, 0.45f, 0.27f, 1.0f};
constexpr engine::Color kSpark{1.0f, 0.8f, 0.18f, 1.0f};
constexpr engine::Color kShine{1.0f, 1.0f, 1.0f, 0.45f};

// Corners alternate between the outer and inner radius at equal angles, 36 degrees apart for 5
// tips. The quarter turn taken off makes the first tip point up, as y grows downwards: centre (41,
// 8) with outer radius 6 starts at (41, 2).
std::vector<IconPoint> Star(IconPoint centre, float outer, float inner, int tips)
{
    std::vector<IconPoint> pts;
    for (int i = 0; i < tips * 2; ++i)
    {
        const float r = i % 2 == 0 ? outer : inner;
        const float a = static_cast<float>(i) * std::numbers::pi_v<float> / static_cast<float>(tips) -
                        0.5f * std::numbers::pi_v<float>;
        pts.push_back({centre.x + r * std::cos(a), centre.y + r * std::sin(a)});
    }
    return pts;
}

// Order decides what covers what. The cap spans y 15 to 21 and follows the bomb, whose top is at
// 33 - 14 = 19, so it hides the bomb's edge there.
std::vector<IconShape> Build()
{
    using S = IconShape;
    return {
        S::RoundedRect({2, 2}, {60, 60}, 14, kSky),
        S::RoundedRect({6, 36}, {25, 22}, 4, kBlue),
        S::RoundedRect({33, 36}, {25, 22}, 4, kRed),
        S::Polygon({{47, 36}, {50, 36}, {47.5f, 44}, {53, 49}, {50, 58}, {47, 58}, {49.5f, 50}, {44, 45}}, kCrack),
        S::Circle({31, 33}, 14, kBomb),
        S::Circle({25.5f, 27.5f}, 4, kShine),
        S::RoundedRect({26, 15}, {10, 6}, 2, kCap),
        S::Polygon({{29.5f, 16}, {32.5f, 16}, {40, 9.5f}, {38, 7.5f}}, kFuse),
        S::Polygon(Star({41, 8}, 6, 2.4f, 5), kSpark),
    };
}

} // namespace

const std::vector<IconShape>& IconArt::Shapes()
{
    // Built on the first call; the reference handed out stays valid afterwards.
    static const std::vector<IconShape> shapes = Build();
    return shapes;
}

engine::WindowIcon IconArt::ForWindow(int size)
{
    engine::Bitmap picture = IconRaster::Render(Shapes(), kGrid, size);
    return {picture.width, picture.height, std::move(picture.rgba)};
}

} // namespace app
