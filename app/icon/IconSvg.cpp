/*
 * Builds the SVG text by plain string joining, with no state kept between calls and no file
 * touched. Write puts out the header, asks Element for one tag per shape and closes the document.
 * Element picks the tag from the shape's kind and passes its numbers through Number and its colour
 * through Fill.
 */
#include "app/icon/IconSvg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace app
{

namespace
{

std::string Number(float v)
{
    char text[32];
    // Four significant digits without trailing zeros: 12.50 becomes 12.5 and 123.456 becomes
    // 123.5. A value that rounds to 10000 or more takes exponent form, 1e+04.
    std::snprintf(text, sizeof text, "%.4g", static_cast<double>(v));
    return text;
}

std::string Fill(const engine::Color& c)
{
    // Clamping first keeps a channel to two hex digits: 0.5 gives 127.5, rounded to 128 (80), and
    // 1.2 gives ff.
    auto channel = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    char text[64];
    std::snprintf(text, sizeof text, "fill=\"#%02x%02x%02x\"", channel(c.r), channel(c.g), channel(c.b));
    std::string out = text;
    // SVG fills are opaque unless told otherwise, so full alpha needs no attribute.
    if (c.a < 1.0f)
    {
        out += " fill-opacity=\"" + Number(c.a) + "\"";
    }
    return out;
}

std::string Element(const IconShape& s)
{
    switch (s.kind)
    {
    case IconShape::Kind::RoundedRect:
        return "<rect x=\"" + Number(s.origin.x) + "\" y=\"" + Number(s.origin.y) + "\" width=\"" +
               Number(s.size.x) + "\" height=\"" + Number(s.size.y) + "\" rx=\"" + Number(s.radius) + "\" " +
               Fill(s.fill) + "/>";
    case IconShape::Kind::Circle:
        return "<circle cx=\"" + Number(s.origin.x) + "\" cy=\"" + Number(s.origin.y) + "\" r=\"" +
               Number(s.radius) + "\" " + Fill(s.fill) + "/>";
    case IconShape::Kind::Polygon:
    {
        std::string points;
        for (const IconPoint& p : s.points)
        {
            if (!points.empty())
            {
                points += ' ';
            }
            points += Number(p.x);
            points += ',';
            points += Number(p.y);
        }
        return "<polygon points=\"" + points + "\" fill-rule=\"evenodd\" " + Fill(s.fill) + "/>";
    }
    }
    return {};
}

} // namespace

std::string IconSvg::Write(const std::vector<IconShape>& shapes, float grid)
{
    const std::string g = Number(grid);
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + g + "\" height=\"" + g +
                      "\" viewBox=\"0 0 " + g + " " + g + "\">\n";
    for (const IconShape& s : shapes)
    {
        out += "  " + Element(s) + "\n";
    }
    out += "</svg>\n";
    return out;
}

} // namespace app
