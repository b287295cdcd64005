#pragma once

#include <cstdint>
#include <string_view>

namespace engine
{
class StoreBatch;
class World;
} // namespace engine

/// How the wallet and the upgrade buttons reach the saved values: through the save manager
/// when the world has one, else straight from the world's store (the same store either way),
/// and batches applied all together with a failure logged. Ownership: stateless.
class EconomyStore
{
public:
    /// The saved level progress ("LevelProgress"; 0 when absent).
    static std::int32_t LevelProgress(engine::World& world);
    /// The saved gold total ("Currency"; 0 when absent).
    static std::int32_t Currency(engine::World& world);
    /// The integer stored under `key`, or `absent`.
    static std::int32_t ReadInt(engine::World& world, std::string_view key, std::int32_t absent);
    /// Applies `batch` to the world's store (with whatever the save manager has staged); a
    /// refusal is logged as an error naming `what`.
    static void Apply(engine::World& world, const engine::StoreBatch& batch, std::string_view what);
    /// The first part of a won match: staged with the save manager when the flow will store
    /// the win (one batch with the progress), else applied at once.
    static void ApplyWin(engine::World& world, const engine::StoreBatch& batch, std::string_view what);
};
