#pragma once

#include "engine/core/Result.h"
#include "engine/input/InputRecord.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine
{

/// One recorded injection call and the frame it landed in (frames count from 1).
struct InputLogEvent
{
    std::int64_t frame = 0; ///< the frame whose input phase saw it
    InputRecord record;     ///< the call

    bool operator==(const InputLogEvent&) const = default;
};

/// A frame that covered another delta than the log's usual one (a desktop frame).
struct InputLogDelta
{
    std::int64_t frame = 0; ///< the frame
    float delta = 0.0f;     ///< its real seconds, as the world took them (clamped)

    bool operator==(const InputLogDelta&) const = default;
};

/// Everything a world needs to run a session again: seed, frame and fixed step, the
/// application's own settings (what it booted: level, options; free-form key and value), every
/// injection call in order with its frame, the frames that covered another delta, and the state
/// hash after every frame. As text (ToText/Parse, Save/Load) it is one item a line:
///
///     groundbreak-replay 1
///     seed 7
///     frame-delta 0.016666668
///     fixed-delta 0.02
///     set level 0
///     frames 3600
///     frame 12 stick 0.5 -1
///     frame 40 pointer-down 1 270 300
///     frame 41 delta 0.033
///     hash 41 5be0cd19137e2179
///
/// Floats are written in their shortest exact form, so a log read back is the same log.
/// Ownership: a value.
struct InputLog
{
    static constexpr int kVersion = 1;                          ///< format version written
    static constexpr std::size_t kMaxFileBytes = 256u << 20;    ///< largest file Load reads
    std::uint64_t seed = 1;                                     ///< the world's random seed
    float frameDelta = 1.0f / 60.0f;                            ///< real seconds per frame, usually
    float fixedDelta = 0.02f;                                   ///< seconds per fixed step
    std::vector<std::pair<std::string, std::string>> settings;  ///< the application's own, in order
    std::int64_t frames = 0;                                    ///< frames the session ran
    std::vector<InputLogEvent> events;                          ///< injection calls, by frame, in call order
    std::vector<InputLogDelta> deltas;                          ///< frames of another delta, by frame
    std::vector<std::uint64_t> hashes;                          ///< hashes[i]: state after frame i + 1

    /// The value of setting `key`, or null.
    const std::string* Setting(std::string_view key) const;
    /// Sets (or replaces) setting `key`.
    void SetSetting(std::string_view key, std::string value);
    /// Real seconds that frame `frame` covers.
    float DeltaOf(std::int64_t frame) const;

    /// The log as text.
    std::string ToText() const;
    /// Reads a log from `text`; `source` names it in messages ("file:line: what").
    static Result<InputLog> Parse(std::string_view text, const std::string& source);
    /// Writes the log to `file` (a temporary file renamed into place: never half written).
    Status Save(const std::filesystem::path& file) const;
    /// Reads a log from `file`: a regular file of at most kMaxFileBytes, checked before reading.
    static Result<InputLog> Load(const std::filesystem::path& file);

    bool operator==(const InputLog&) const = default;
};

} // namespace engine
