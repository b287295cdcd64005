#pragma once

#include <string>
#include <vector>

namespace engine
{
class World;
} // namespace engine

/// One widget of the shown screen as a script's dump prints it.
struct WidgetLine
{
    std::string screen;        ///< the screen it is on (its object name)
    std::string name;          ///< the widget's object name
    std::string text;          ///< its text, or the text of the first label inside it
    bool shown = false;        ///< it is active and visible
    bool interactable = false; ///< a button, switch or slider that fingers may use now
    bool focused = false;      ///< it holds the keyboard focus
    float x = 0.0f;            ///< left edge in window pixels
    float y = 0.0f;            ///< bottom edge in window pixels (origin bottom-left, as `tap` counts)
    float width = 0.0f;        ///< width in window pixels
    float height = 0.0f;       ///< height in window pixels
};

/// The widgets of the screen shown (and of the screen an overlay covers): every element with a
/// label or a selectable (button, switch, slider, joystick), in hierarchy order, with its
/// rectangle in window pixels (origin bottom-left, y up: the points `tap` takes) and whether it
/// has the keyboard focus. Ownership: nothing.
class WidgetDump
{
public:
    /// The widgets of `world`'s shown screens.
    static std::vector<WidgetLine> Collect(engine::World& world);
    /// One JSON object a line: {"screen":…,"name":…,"text":…,"shown":…,"interactable":…,
    /// "focused":…,"x":…,"y":…,"width":…,"height":…}.
    static std::string ToJsonLines(const std::vector<WidgetLine>& widgets);
};
