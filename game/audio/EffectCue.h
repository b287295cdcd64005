#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

#include <string>

namespace engine
{
class AudioSource;
} // namespace engine

namespace GameFlow
{

/// The sound of a moment of play. A cue that plays on enabling sounds each time its object is
/// enabled — a pooled effect spawned, a loose tile breaking away, a result screen shown; the
/// others sound when their owner calls Play — a pickup, a fuse lit, a countdown tick. Either way
/// the AudioSource on its object (added before the cue) plays `m_Clip` once, and only while the
/// player has effects on (the audio manager's setting; the master volume applies as to every
/// sound). It plays on its own source rather than through the manager's effects player, so
/// blasts overlapping each other or a button click are all heard (within the world's voice
/// limits), and the sound lasts as long as its object stays enabled. Without an audio manager
/// (a bare test scene) it stays quiet. Ownership: a component; the source is a weak handle to a
/// component of the same object.
class EffectCue : public engine::Component
{
public:
    std::string m_Clip;         ///< clip played (a name the audio backend knows)
    float m_VolumeScale = 1.0f; ///< loudness of the cue, 0 to 1
    bool m_PlayOnEnable = true; ///< sound on every enabling (else only when Play is called)

    /// Sounds the cue now (when effects are on); true when it was asked to play.
    bool Play();

    void Awake() override;
    void OnEnable() override;

private:
    engine::Handle<engine::AudioSource> m_Source;
};

} // namespace GameFlow
