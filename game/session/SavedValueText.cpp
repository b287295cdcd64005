/*
 * Turns a saved value into one line of text and back. Encode writes a kind word, a space and the
 * value; Decode splits at the first space, parses the rest by its kind and reports anything else
 * as a failure naming the key.
 */
#include "game/session/SavedValueText.h"

#include "engine/serial/JsonDocument.h"

#include <charconv>

std::string SavedValueText::Encode(const engine::StoreValue& value)
{
    if (const auto* i = std::get_if<std::int32_t>(&value))
    {
        return "int " + std::to_string(*i);
    }
    if (const auto* f = std::get_if<float>(&value))
    {
        char text[32];
        // to_chars writes the shortest digits that read back as the same float and ignores the
        // locale, so the decimal point is always a dot.
        const auto end = std::to_chars(text, text + sizeof text, *f).ptr;
        return "float " + std::string(text, end);
    }
    // JSON escapes line breaks, which keeps the value on one line. Bytes that are not valid UTF-8
    // become the replacement character; the default handler would throw.
    return "text " + engine::Json(std::get<std::string>(value))
                         .dump(-1, ' ', false, engine::Json::error_handler_t::replace);
}

engine::Result<engine::StoreValue> SavedValueText::Decode(const std::string& key, const std::string& text)
{
    using R = engine::Result<engine::StoreValue>;
    // "int 3" splits into "int" and "3". Without a space the whole text is the kind and the rest
    // is empty, which no kind accepts.
    const std::size_t space = text.find(' ');
    const std::string kind = text.substr(0, space);
    const std::string rest = space == std::string::npos ? std::string() : text.substr(space + 1);
    if (kind == "int" || kind == "float")
    {
        std::int32_t i = 0;
        float f = 0.0f;
        const char* end = rest.data() + rest.size();
        const auto r =
            kind == "int" ? std::from_chars(rest.data(), end, i) : std::from_chars(rest.data(), end, f);
        // The number must use up the rest: "int 3x" stops at the x and fails, as does a value out
        // of range.
        if (r.ec == std::errc() && r.ptr == end && !rest.empty())
        {
            return kind == "int" ? R::Ok(engine::StoreValue(i)) : R::Ok(engine::StoreValue(f));
        }
    }
    else if (kind == "text")
    {
        // Through the bounded reader: a line of the file is input like any other.
        const engine::Result<engine::JsonDocument> json = engine::JsonDocument::Parse(rest, "the text");
        // Valid JSON that is not a string, as in "text 5", falls through to the general message;
        // broken JSON returns the parser's own error.
        if (json && json.Value().Root().is_string())
        {
            return R::Ok(engine::StoreValue(json.Value().Root().get<std::string>()));
        }
        if (!json)
        {
            return R::Fail("saved value \"" + key + "\": " + json.Error());
        }
    }
    // The value can be as long as its line: enough of it to recognise it.
    constexpr std::size_t kShown = 60;
    const std::string shown = text.size() > kShown ? text.substr(0, kShown) + "..." : text;
    return R::Fail("saved value \"" + key + "\": '" + shown + "' is not an int, float or text value");
}
