#pragma once

#include <cctype>
#include <string>

namespace engine::testing
{

/// Names the instances of a value-parameterised test after their case's `name` field, with
/// every character that GoogleTest does not allow in a test name turned into '_':
/// INSTANTIATE_TEST_SUITE_P(Pool, PoolReuse, ::testing::Values(...), engine::testing::CaseName{});
struct CaseName
{
    template <typename Info>
    std::string operator()(const Info& info) const
    {
        std::string n = info.param.name;
        for (char& c : n)
        {
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return n;
    }
};

} // namespace engine::testing
