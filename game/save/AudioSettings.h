#pragma once

namespace GameFlow
{

/// The player's sound preferences, saved as one line of JSON under "AudioSettings":
/// {"EnableMusic":true,"EnableSfx":true,"MasterVolume":0.5}
struct AudioSettings
{
    bool EnableMusic = false;  ///< background music on
    bool EnableSfx = true;     ///< sound effects on
    float MasterVolume = 1.0f; ///< listener volume, 0 to 1

    /// Names the fields for the JSON readers and writers (authored files use these names).
    template <typename Archive>
    void Serialize(Archive& archive)
    {
        archive.Field("EnableMusic", EnableMusic);
        archive.Field("EnableSfx", EnableSfx);
        archive.Field("MasterVolume", MasterVolume);
    }
};

} // namespace GameFlow
