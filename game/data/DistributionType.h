#pragma once

#include "engine/serial/JsonEnum.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

/// How the AI difficulty setter spreads one difficulty level over the AI's upgrade levels.
enum class DistributionType : std::int32_t
{
    Uniform = 0,
    Random = 1,
};

template <>
struct engine::JsonEnum<DistributionType>
{
    static constexpr std::array<std::pair<std::string_view, DistributionType>, 2> kValues{
        {{"Uniform", DistributionType::Uniform}, {"Random", DistributionType::Random}}};
};
