/*
 * Holds the picture operations that need more than plain data: allocating, loading and saving
 * through the stb libraries, flipping, and reading one pixel. They all share one layout, tightly
 * packed rows of four bytes per pixel, and address it by width and height. Blank sets up that
 * layout, and ReadPng builds on it.
 */
#include "engine/render/Bitmap.h"

#include "engine/core/AtomicFile.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace engine
{

Bitmap Bitmap::Blank(int width, int height)
{
    Bitmap img;
    img.width = width;
    img.height = height;
    // Widened before multiplying, since the product can exceed an int: 30000 by 30000 pixels need
    // 3,600,000,000 bytes.
    img.rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    return img;
}

Result<Bitmap> Bitmap::ReadPng(const std::string& path)
{
    int w = 0;
    int h = 0;
    int channels = 0;
    // The final 4 makes stb expand the file to RGBA whatever it stores, so the copy below can rely
    // on four bytes per pixel. The channels value receives the file's own count.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data)
    {
        return Result<Bitmap>::Fail("cannot read image '" + path + "': " + stbi_failure_reason());
    }
    Bitmap img = Blank(w, h);
    std::memcpy(img.rgba.data(), data, img.rgba.size());
    stbi_image_free(data);
    return Result<Bitmap>::Ok(std::move(img));
}

Status Bitmap::WritePng(const std::string& path) const
{
    // The size check also guards the loops below, which index the bytes by width and height.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
    {
        return Status::Fail("cannot write image '" + path + "': the picture is empty");
    }
    // An opaque picture (every screenshot) goes out without its alpha channel: a quarter
    // fewer bytes to compress and a smaller file.
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    bool opaque = true;
    for (std::size_t i = 0; i < pixels && opaque; ++i)
    {
        opaque = rgba[i * 4 + 3] == 255;
    }
    // Encoded in memory and written whole through a temporary file: a full disk or a kill
    // never leaves half a picture in place of the old one.
    std::string png;
    // The encoder hands its output to this callback, and the context pointer carries the string
    // that collects it.
    auto append = [](void* out, void* data, int size)
    { static_cast<std::string*>(out)->append(static_cast<const char*>(data), static_cast<std::size_t>(size)); };
    int encoded = 0;
    if (opaque)
    {
        std::vector<std::uint8_t> rgb(pixels * 3);
        for (std::size_t i = 0; i < pixels; ++i)
        {
            // Drops each fourth byte: pixel 2 moves from bytes 8 to 10 into bytes 6 to 8.
            std::memcpy(&rgb[i * 3], &rgba[i * 4], 3);
        }
        encoded = stbi_write_png_to_func(append, &png, width, height, 3, rgb.data(), width * 3);
    }
    else
    {
        encoded = stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4);
    }
    if (encoded == 0)
    {
        return Status::Fail("cannot write image '" + path + "': the picture could not be encoded");
    }
    return AtomicFile::Write(path, png, "image");
}

// Swaps rows from the outside in. With 5 rows, 0 trades with 4 and 1 with 3, while the middle row
// stays.
void Bitmap::FlipVertically()
{
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height / 2; ++y)
    {
        std::uint8_t* a = rgba.data() + static_cast<std::size_t>(y) * row;
        std::uint8_t* b = rgba.data() + static_cast<std::size_t>(height - 1 - y) * row;
        std::swap_ranges(a, a + row, b);
    }
}

// The coordinates must lie inside the picture. At width 10, pixel (3, 2) starts at byte (2 × 10 +
// 3) × 4 = 92, and the bytes 255, 128, 0, 255 give 0xFF8000FF.
std::uint32_t Bitmap::Pixel(int x, int y) const
{
    const std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

} // namespace engine
