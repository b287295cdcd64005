#pragma once

#include "engine/serial/JsonEnum.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

/// What kind of carried item an item kind is: bricks build, bombs are weapons. Decides which
/// carrying limit applies and whether a held item can be dropped as a bomb.
enum class ItemType : std::int32_t
{
    BuildMaterial = 0,
    Weapon = 1,
};

template <>
struct engine::JsonEnum<ItemType>
{
    static constexpr std::array<std::pair<std::string_view, ItemType>, 2> kValues{
        {{"BuildMaterial", ItemType::BuildMaterial}, {"Weapon", ItemType::Weapon}}};
};
