/*
 * Paints the shapes in list order into one float buffer of premultiplied colour, then converts
 * that buffer to straight-alpha bytes. Each shape visits only the pixels its bounding box touches
 * and asks the shape itself about sample points there. Keeping floats until the end means rounding
 * happens once, not once per shape.
 */
#include "app/icon/IconRaster.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace app
{

namespace
{

// Small icons get more samples: an edge there crosses few pixels, and each must be right.
int SamplesPerAxis(int size) { return size <= 48 ? 8 : 4; }

// The fraction of pixel (px, py)'s samples that fall inside the shape.
float Coverage(const IconShape& shape, int px, int py, float unitsPerPixel, int n)
{
    int inside = 0;
    for (int j = 0; j < n; ++j)
    {
        for (int i = 0; i < n; ++i)
        {
            // The half steps put samples at the centres of their cells, so none lies on the
            // pixel's border. On a 64 grid at 32 pixels with 8 samples, pixel 3 starts at (3 +
            // 0.0625) * 2 = 6.125 units.
            const IconPoint p{(static_cast<float>(px) + (static_cast<float>(i) + 0.5f) / static_cast<float>(n)) * unitsPerPixel,
                              (static_cast<float>(py) + (static_cast<float>(j) + 0.5f) / static_cast<float>(n)) * unitsPerPixel};
            inside += shape.Contains(p) ? 1 : 0;
        }
    }
    return static_cast<float>(inside) / static_cast<float>(n * n);
}

// Source-over blending of one shape into premultiplied RGBA floats, inside its bounding box.
void Paint(const IconShape& shape, float unitsPerPixel, int size, std::vector<float>& premul)
{
    const IconPoint lo = shape.BoundsMin();
    const IconPoint hi = shape.BoundsMax();
    // Rounding outwards keeps partly covered edge pixels: units 6 to 31 at 2 units per pixel give
    // columns 3 to 16. The clamps keep the buffer index in range, and a shape wholly outside
    // leaves an empty loop.
    const int x0 = std::max(0, static_cast<int>(std::floor(lo.x / unitsPerPixel)));
    const int y0 = std::max(0, static_cast<int>(std::floor(lo.y / unitsPerPixel)));
    const int x1 = std::min(size - 1, static_cast<int>(std::ceil(hi.x / unitsPerPixel)));
    const int y1 = std::min(size - 1, static_cast<int>(std::ceil(hi.y / unitsPerPixel)));
    const int n = SamplesPerAxis(size);
    const engine::Color c = shape.fill;
    for (int y = y0; y <= y1; ++y)
    {
        for (int x = x0; x <= x1; ++x)
        {
            // Coverage scales the opacity: a fill of alpha 0.45 covering half the pixel blends
            // with 0.225.
            const float a = c.a * Coverage(shape, x, y, unitsPerPixel, n);
            if (a <= 0.0f)
            {
                continue;
            }
            float* px = &premul[(static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 4];
            px[0] = c.r * a + px[0] * (1.0f - a);
            px[1] = c.g * a + px[1] * (1.0f - a);
            px[2] = c.b * a + px[2] * (1.0f - a);
            px[3] = a + px[3] * (1.0f - a);
        }
    }
}

// The clamp comes first, so a quotient slightly above 1 cannot wrap round to a dark byte.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

} // namespace

engine::Bitmap IconRaster::Render(const std::vector<IconShape>& shapes, float grid, int size)
{
    assert(size > 0 && grid > 0.0f);
    // All zeros is a fully transparent start, which the blending relies on.
    std::vector<float> premul(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4, 0.0f);
    const float unitsPerPixel = grid / static_cast<float>(size);
    for (const IconShape& shape : shapes)
    {
        Paint(shape, unitsPerPixel, size, premul);
    }
    // PNG keeps straight alpha: undo the premultiplication where anything was painted.
    engine::Bitmap out = engine::Bitmap::Blank(size, size);
    for (std::size_t i = 0; i < premul.size(); i += 4)
    {
        const float a = premul[i + 3];
        // Avoids dividing by zero; such pixels stay as Blank() made them.
        if (a <= 0.0f)
        {
            continue;
        }
        // An edge pixel half covered by red 0.98 holds 0.49 at alpha 0.5, and dividing restores
        // 0.98, so edges do not darken.
        out.rgba[i + 0] = Byte(premul[i + 0] / a);
        out.rgba[i + 1] = Byte(premul[i + 1] / a);
        out.rgba[i + 2] = Byte(premul[i + 2] / a);
        out.rgba[i + 3] = Byte(a);
    }
    return out;
}

} // namespace app
