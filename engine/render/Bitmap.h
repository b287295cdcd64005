#pragma once

#include "engine/core/Result.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine
{

/// An 8-bit RGBA picture, top row first. Ownership: a value.
struct Bitmap
{
    int width = 0;                   ///< pixels
    int height = 0;                  ///< pixels
    std::vector<std::uint8_t> rgba;  ///< width × height × 4 bytes, rows top to bottom

    /// A width × height picture filled with transparent black.
    static Bitmap Blank(int width, int height);
    /// Reads a PNG file; the message names the file on failure.
    static Result<Bitmap> ReadPng(const std::string& path);
    /// Writes the picture as a PNG file; the message names the file on failure.
    Status WritePng(const std::string& path) const;
    /// Turns the picture upside down (GL reads rows bottom first).
    void FlipVertically();
    /// The pixel at (x, y) packed as 0xRRGGBBAA.
    std::uint32_t Pixel(int x, int y) const;
};

} // namespace engine
