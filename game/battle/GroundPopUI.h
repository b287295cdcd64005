#pragma once

#include "engine/core/Color.h"
#include "engine/core/Handle.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <vector>

namespace engine
{
class RectTransform;
class SceneObject;
class TextLabel;
} // namespace engine

class BattlegroundManager;

/// Short "+N" and "-N" pops on the battle screen where the player's side wins or loses tiles:
/// each change of sides (a rebuild by the other side) shows the count over the tile, rising
/// and fading for kLifetime; changes of the same kind close by within kMergeSeconds add up in
/// one pop ("+3" where three tiles were rebuilt together). The labels are made by the screen's
/// builder and reused in turn, the oldest first when all are showing; each sits under
/// m_Layer, anchored at its middle. Ownership: a HUD component; the labels, the layer and the
/// battleground are weak references.
class GroundPopUI : public engine::Component
{
public:
    engine::Handle<engine::RectTransform> m_Layer;           ///< the pops' parent (its pivot at its centre)
    std::vector<engine::Handle<engine::TextLabel>> m_Labels; ///< the pop labels, hidden until used
    engine::Color m_WonColor{0.45f, 0.95f, 0.45f, 1};        ///< tiles the player won
    engine::Color m_LostColor{1.0f, 0.42f, 0.36f, 1};        ///< tiles the player lost

    static constexpr float kLifetime = 1.1f;      ///< seconds a pop shows
    static constexpr float kMergeSeconds = 0.6f;  ///< how long a pop still takes more of its kind
    static constexpr float kMergeDistance = 1.6f; ///< how far apart merged tiles may lie (world units)
    static constexpr float kRise = 90.0f;         ///< how far a pop rises (its layer's units)

    /// Pops `amount` tiles won (positive) or lost (negative) at world point `at`.
    void ShowChange(engine::Vector3 at, std::int32_t amount);
    /// The pops showing now.
    int ActiveCount() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Pop
    {
        engine::Vector3 at;
        float age = 0.0f;
        std::int32_t amount = 0;
        bool active = false;
    };

    void Connect();
    void OnGroundChangedSides(engine::SceneObject& ground, engine::SceneObject& from,
                              engine::SceneObject& to);
    void Place(std::size_t index);
    void Write(std::size_t index);
    std::size_t FreeSlot() const;

    engine::Handle<BattlegroundManager> m_Battleground;
    std::vector<Pop> m_Pops;
};
