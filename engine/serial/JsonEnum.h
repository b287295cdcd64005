#pragma once

#include <array>
#include <string_view>
#include <utility>

namespace engine
{

/// Names of an enumeration's values in JSON. Without a specialization an enumeration reads
/// and writes as its integer. A specialization lists every value:
///
///     template <> struct engine::JsonEnum<ItemType>
///     {
///         static constexpr std::array<std::pair<std::string_view, ItemType>, 2> kValues{
///             {{"BuildMaterial", ItemType::BuildMaterial}, {"Weapon", ItemType::Weapon}}};
///     };
///
/// Named enumerations are written by name and read from a name or from one of the listed
/// integers; anything else is an error naming the accepted names.
template <typename E>
struct JsonEnum
{
};

/// True when JsonEnum<E> lists names.
template <typename E>
concept NamedJsonEnum = requires
{
    JsonEnum<E>::kValues;
};

} // namespace engine
