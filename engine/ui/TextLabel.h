#pragma once

#include "engine/ui/Graphic.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace engine
{

/// Where text sits in its rectangle.
enum class TextAlignment : std::uint8_t
{
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight,
};

/// A line (or wrapped lines) of text in its object's rectangle. The renderer picks the font;
/// the size is in canvas units, so text scales with the canvas. Not a raycast target by
/// default, so a label on a button does not hide the button from pointers. Ownership: a component.
class TextLabel : public Graphic
{
public:
    TextLabel() : Graphic(false) {}

    /// The text (UTF-8).
    const std::string& GetText() const { return m_Text; }
    /// Replaces the text (reusing the buffer, so a per-frame counter does not allocate).
    void SetText(std::string_view text) { m_Text.assign(text); }
    /// Font size in canvas units (cap height to descender, roughly the line height).
    float GetFontSize() const { return m_FontSize; }
    /// Sets the font size (at least 1).
    void SetFontSize(float size) { m_FontSize = size < 1.0f ? 1.0f : size; }
    /// The alignment.
    TextAlignment GetAlignment() const { return m_Alignment; }
    /// Sets the alignment.
    void SetAlignment(TextAlignment alignment) { m_Alignment = alignment; }
    /// True when long text wraps at the rectangle's width.
    bool GetWrap() const { return m_Wrap; }
    /// Sets wrapping.
    void SetWrap(bool wrap) { m_Wrap = wrap; }

private:
    std::string m_Text;
    float m_FontSize = 36.0f;
    TextAlignment m_Alignment = TextAlignment::Center;
    bool m_Wrap = false;
};

} // namespace engine
