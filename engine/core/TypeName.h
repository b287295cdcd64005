#pragma once

#include <string>
#include <typeinfo>

namespace engine
{

/// The readable name of a type without its namespaces ("GameFlow::UIManager" → "UIManager"),
/// as authored files and object names use it. Computed once per type.
std::string ShortTypeName(const std::type_info& type);

/// ShortTypeName of T, computed once.
template <typename T>
const std::string& ShortTypeNameOf()
{
    static const std::string name = ShortTypeName(typeid(T));
    return name;
}

} // namespace engine
