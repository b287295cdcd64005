/*
 * Checks a loaded skin catalog rule by rule and returns at the first failure, so a file with
 * several mistakes reports one at a time.
 */
#include "game/data/SkinCatalogSO.h"

#include <string>

engine::Status SkinCatalogSO::Validate(std::string_view source) const
{
    const std::string where = std::string(source) + ": ";
    if (m_Skins.empty())
    {
        return engine::Status::Fail(where + "m_Skins holds no skin");
    }
    for (std::size_t i = 0; i < m_Skins.size(); ++i)
    {
        const SkinData& skin = m_Skins[i];
        const std::string field = where + "m_Skins[" + std::to_string(i) + "]";
        if (skin.id.empty())
        {
            return engine::Status::Fail(field + ".id is empty");
        }
        if (skin.price < 0)
        {
            return engine::Status::Fail(field + ".price is below 0");
        }
        // Comparing with earlier entries only is enough, and blames the later one: ids a, b, a
        // fail at m_Skins[2].
        for (std::size_t j = 0; j < i; ++j)
        {
            if (m_Skins[j].id == skin.id)
            {
                return engine::Status::Fail(field + ".id \"" + skin.id + "\" is given twice");
            }
        }
    }
    // Uses Find because Default() would hide an unknown id behind the first skin. An empty default
    // fails too, since empty ids were refused above.
    const SkinData* fallback = Find(m_DefaultSkin);
    if (!fallback)
    {
        return engine::Status::Fail(where + "m_DefaultSkin \"" + m_DefaultSkin + "\" names no skin");
    }
    if (fallback->price != 0)
    {
        return engine::Status::Fail(where + "the default skin \"" + m_DefaultSkin + "\" must be free");
    }
    return engine::Status::Ok();
}
