#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace gbtest
{

// What a run of the game printed and how it ended.
struct GameRun
{
    int exitCode = -1;  // the exit status, or -1 when it did not exit normally
    std::string out;    // standard output
    std::string err;    // standard error
};

// Runs the groundbreak executable with `args` (and `environment` entries "NAME=value") in
// `directory`, waiting for it to end; its output is captured.
GameRun RunGame(const std::vector<std::string>& args, const std::filesystem::path& directory,
                const std::vector<std::string>& environment = {});

// Writes `text` to `file`.
void WriteFile(const std::filesystem::path& file, const std::string& text);
// The whole of `file` (empty when it cannot be read).
std::string ReadFile(const std::filesystem::path& file);

} // namespace gbtest
