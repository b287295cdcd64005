#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/VoiceTable.h"
#include "engine/core/StringHash.h"
#include "engine/scene/Component.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace engine
{

/// A sound player on a scene object: one clip (by name) played with Play, looping or once, and
/// any number of overlapping one-shots. Muting silences everything it plays without stopping
/// it, so a muted looping track still counts as playing. Volume and mute apply at once to what
/// is playing. Playing a clip the backend does not know logs an error naming the clip and the
/// object, and nothing plays; a one-shot the world's voice limits turn away (AudioSystem) is
/// simply not heard. Ownership: a component; its voices stop when it is disabled or
/// destroyed.
class AudioSource : public Component
{
public:
    /// Name of the clip Play starts.
    const std::string& GetClip() const { return m_Clip; }
    /// Sets the clip Play starts (a playing voice keeps its clip until the next Play).
    void SetClip(std::string_view name);
    /// True when Play loops the clip.
    bool GetLoop() const { return m_Loop; }
    /// Sets looping for the next Play.
    void SetLoop(bool loop) { m_Loop = loop; }
    /// Volume, 0 to 1.
    float GetVolume() const { return m_Volume; }
    /// Sets the volume (clamped to [0, 1]).
    void SetVolume(float volume);
    /// True while muted.
    bool GetMute() const { return m_Mute; }
    /// Mutes or unmutes.
    void SetMute(bool mute);
    /// Starts the clip when the component is enabled.
    void SetPlayOnEnable(bool play) { m_PlayOnEnable = play; }

    /// Starts the clip from the beginning (stopping it first if it plays).
    void Play();
    /// Stops the clip and every one-shot.
    void Stop();
    /// True while the clip started by Play is playing.
    bool IsPlaying() const;
    /// Plays `clip` once over whatever plays, at volume × `volumeScale`.
    void PlayOneShot(std::string_view clip, float volumeScale = 1.0f);

    void OnEnable() override;
    void OnDisable() override;

private:
    float EffectiveVolume(float scale) const { return m_Mute ? 0.0f : m_Volume * scale; }
    VoiceId StartVoice(std::string_view clip, bool loop, float volume);
    void PushVolumes();

    struct OneShot
    {
        VoiceId voice = 0;
        float scale = 0.0f;
    };

    // A source's shots sounding together are some of the world's voices, so room for all of them
    // is enough: a pooled copy's first shot, deep in a match, must not allocate.
    std::string m_Clip;
    StringHash m_ClipId;
    std::array<OneShot, VoiceTable::kMaxVoices> m_OneShots{};
    std::size_t m_OneShotCount = 0;
    VoiceId m_Voice = 0;
    float m_Volume = 1.0f;
    bool m_Loop = false;
    bool m_Mute = false;
    bool m_PlayOnEnable = false;
};

} // namespace engine
