#pragma once

#include "engine/core/Result.h"
#include "game/level/LevelData.h"

#include <filesystem>
#include <string>
#include <string_view>

/// Reads level files strictly: every field present, no unknown members, and the values make
/// a playable level (a grid whose lines match its size and hold only '#' and '.', a positive
/// cell size and match time, a reward of 0 or more, a smartness from 0 to 1, boxes of positive
/// size). Every failure reads "file:line:column: field "path": what is wrong".
class LevelLoader
{
public:
    /// Parses and checks `text`; `source` names it in messages.
    static engine::Result<LevelData> Parse(std::string text, std::string source);
    /// Reads and checks a level file.
    static engine::Result<LevelData> LoadFile(const std::filesystem::path& file);
};
