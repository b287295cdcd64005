/*
 * Turns tile ownership changes into floating counts on the screen. The battleground's signal
 * reaches ShowChange, which either adds to a recent pop nearby or takes a slot from FreeSlot;
 * Update then ages each active pop, moves it and hides it once its time is up. Entry i of m_Pops
 * describes label i of m_Labels, so both lists must stay the same length. Connect is polled from
 * Update, because the manager can be replaced while this component stays enabled.
 */
#include "game/battle/GroundPopUI.h"

#include "engine/camera/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/GameTime.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/battle/BattlegroundManager.h"

#include <cstdio>
#include <string_view>

void GroundPopUI::OnEnable()
{
    m_Pops.assign(m_Labels.size(), Pop{});
    for (const auto& label : m_Labels)
    {
        if (label)
        {
            label->GetSceneObject().SetActive(false);
        }
    }
    Connect();
}

void GroundPopUI::OnDisable()
{
    if (BattlegroundManager* battleground = m_Battleground.Get())
    {
        battleground->GroundChangedSides.Disconnect<&GroundPopUI::OnGroundChangedSides>(this);
    }
    // Cleared so that the next Connect sees a difference and subscribes again; with the old handle
    // kept, it would return early and no pops would come.
    m_Battleground = nullptr;
}

// The battle screen outlives each battle: a new field brings a new manager to listen to.
void GroundPopUI::Connect()
{
    BattlegroundManager* battleground = BattlegroundManager::Instance(GetWorld());
    if (battleground == m_Battleground.Get())
    {
        return;
    }
    if (BattlegroundManager* old = m_Battleground.Get())
    {
        old->GroundChangedSides.Disconnect<&GroundPopUI::OnGroundChangedSides>(this);
    }
    m_Battleground = battleground;
    if (battleground)
    {
        battleground->GroundChangedSides.Connect<&GroundPopUI::OnGroundChangedSides>(this);
    }
}

void GroundPopUI::OnGroundChangedSides(engine::SceneObject& ground, engine::SceneObject& from,
                                       engine::SceneObject& to)
{
    const BattlegroundManager* battleground = m_Battleground.Get();
    const engine::SceneObject* player = battleground ? battleground->Player() : nullptr;
    if (!player || (&to != player && &from != player))
    {
        return;
    }
    ShowChange(ground.GetTransform().GetPosition(), &to == player ? 1 : -1);
}

void GroundPopUI::ShowChange(engine::Vector3 at, std::int32_t amount)
{
    if (m_Pops.size() != m_Labels.size())
    {
        m_Pops.assign(m_Labels.size(), Pop{});
    }
    for (std::size_t i = 0; i < m_Pops.size(); ++i)
    {
        Pop& pop = m_Pops[i];
        const bool sameKind = (pop.amount > 0) == (amount > 0);
        // The distance is measured to the first tile's point, which stays put, while the age
        // restarts: changes 0.5 s apart and within 1.6 units keep feeding one pop, each sending it
        // back to full opacity and the start of its rise.
        if (pop.active && sameKind && pop.age < kMergeSeconds &&
            (pop.at - at).LengthSquared() <= kMergeDistance * kMergeDistance)
        {
            pop.amount += amount;
            pop.age = 0.0f;
            Write(i);
            Place(i);
            return;
        }
    }
    const std::size_t slot = FreeSlot();
    if (slot >= m_Pops.size())
    {
        return;
    }
    m_Pops[slot] = Pop{at, 0.0f, amount, true};
    Write(slot);
    Place(slot);
}

int GroundPopUI::ActiveCount() const
{
    int n = 0;
    for (const Pop& pop : m_Pops)
    {
        n += pop.active ? 1 : 0;
    }
    return n;
}

// Takes the first idle slot, else the one with the greatest age: with all three showing at 0.3,
// 0.9 and 0.5 s, index 1 is reused and its old count is lost. The list's size comes back only when
// there are no slots.
std::size_t GroundPopUI::FreeSlot() const
{
    std::size_t oldest = m_Pops.size();
    for (std::size_t i = 0; i < m_Pops.size(); ++i)
    {
        if (!m_Pops[i].active)
        {
            return i;
        }
        if (oldest == m_Pops.size() || m_Pops[i].age > m_Pops[oldest].age)
        {
            oldest = i;
        }
    }
    return oldest;
}

void GroundPopUI::Update()
{
    Connect();
    const float dt = Time().DeltaTime();
    for (std::size_t i = 0; i < m_Pops.size(); ++i)
    {
        Pop& pop = m_Pops[i];
        if (!pop.active)
        {
            continue;
        }
        pop.age += dt;
        if (pop.age >= kLifetime)
        {
            pop.active = false;
            if (engine::TextLabel* label = m_Labels[i].Get())
            {
                label->GetSceneObject().SetActive(false);
            }
            continue;
        }
        Place(i);
    }
}

void GroundPopUI::Write(std::size_t index)
{
    engine::TextLabel* label = m_Labels[index].Get();
    if (!label)
    {
        return;
    }
    const Pop& pop = m_Pops[index];
    char text[16];
    // The plus flag writes the sign of gains too, so 3 becomes "+3"; the longest 32-bit value
    // takes 11 characters and a terminator, which fits in 16.
    const int length = std::snprintf(text, sizeof text, "%+d", static_cast<int>(pop.amount));
    label->SetText(std::string_view(text, static_cast<std::size_t>(length)));
    label->GetSceneObject().SetActive(true);
}

// Over the tile as the camera sees it now, risen and faded by the pop's age; a tile behind
// the camera hides its pop.
void GroundPopUI::Place(std::size_t index)
{
    engine::TextLabel* label = m_Labels[index].Get();
    const engine::RectTransform* layer = m_Layer.Get();
    engine::Camera* camera = engine::Camera::Main(GetWorld());
    if (!label || !layer || !camera)
    {
        return;
    }
    const Pop& pop = m_Pops[index];
    const engine::Vector3 screen = camera->WorldToScreenPoint(pop.at);
    const float t = pop.age / kLifetime;
    engine::Color color = pop.amount > 0 ? m_WonColor : m_LostColor;
    // Opaque for the first 60% of the lifetime, then linear to zero: at t = 0.8 the alpha is 1 -
    // 0.2 / 0.4 = 0.5.
    color.a = screen.z > 0.0f ? (t < 0.6f ? 1.0f : 1.0f - (t - 0.6f) / 0.4f) : 0.0f;
    label->SetColor(color);
    if (engine::RectTransform* rect = label->GetSceneObject().GetComponent<engine::RectTransform>())
    {
        const engine::Vector2 local = layer->ScreenToLocal({screen.x, screen.y});
        // The rise slows toward its end: at t = 0.5 the factor is 1 - 0.25 = 0.75, so the label is
        // already 67.5 of the 90 units up.
        rect->SetAnchoredPosition({local.x, local.y + kRise * (1.0f - (1.0f - t) * (1.0f - t))});
    }
}
