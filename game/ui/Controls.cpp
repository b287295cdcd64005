/*
 * Holds the controls as one static table and hands it out as a span, whose length follows the
 * number of rows when one is added.
 */
#include "game/ui/Controls.h"

namespace GameFlow
{

namespace
{
constexpr ControlLine kControls[] = {
    {"Run", "WASD / arrows", "stick / d-pad", "drag the stick"},
    {"Drop a bomb", "Space", "A", "tap the field"},
    {"Pause", "P / Esc", "Start", "II button"},
    {"Move in menus", "arrows", "d-pad / stick", ""},
    {"Choose", "Enter / Space", "A", "click / tap"},
    {"Back", "Esc", "B", "< button"},
    {"Fullscreen", "F11", "", "Settings"},
};
} // namespace

std::span<const ControlLine> Controls::Table()
{
    return kControls;
}

} // namespace GameFlow
