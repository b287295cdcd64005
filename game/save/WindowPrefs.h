#pragma once

#include "engine/core/Result.h"

#include <optional>
#include <string_view>

namespace engine
{
class KeyValueStore;
} // namespace engine

namespace GameFlow
{

/// Where the desktop window was and how large, as stored ("WindowWidth", "WindowHeight",
/// "WindowX", "WindowY" in screen points) with the fullscreen setting ("Fullscreen", also the
/// SaveManager's). The window is read before the game boots, so this reads the store itself.
/// A size outside [kMinimumSide, kMaximumSide] or a position beyond ±kMaximumPosition reads as
/// absent. Ownership: a value.
struct WindowPrefs
{
    std::optional<int> width;  ///< client width in points
    std::optional<int> height; ///< client height in points
    std::optional<int> x;      ///< left edge in desktop points
    std::optional<int> y;      ///< top edge in desktop points
    bool fullscreen = false;   ///< fills the screen

    static constexpr int kMinimumSide = 200;                  ///< the smallest side taken from the store
    static constexpr int kMaximumSide = 16384;                ///< the largest side taken from the store
    static constexpr int kMaximumPosition = 100000;           ///< the farthest position taken from the store
    static constexpr std::string_view kWidth = "WindowWidth"; ///< key of the width
    static constexpr std::string_view kHeight = "WindowHeight"; ///< key of the height
    static constexpr std::string_view kX = "WindowX";           ///< key of the left edge
    static constexpr std::string_view kY = "WindowY";           ///< key of the top edge

    /// The stored window (absent values where nothing usable is stored).
    static WindowPrefs Read(const engine::KeyValueStore& store);
    /// Stores the size, position and fullscreen flag in one batch.
    engine::Status Write(engine::KeyValueStore& store) const;
};

} // namespace GameFlow
