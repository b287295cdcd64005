#include "game/flow/FlowPrefabs.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/PrefabLibrary.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "game/audio/AudioManager.h"
#include "game/audio/EffectCue.h"
#include "game/audio/QualityManager.h"
#include "game/battle/BattleHudSetup.h"
#include "game/battle/GroundPopUI.h"
#include "game/battle/MatchOutcomeUI.h"
#include "game/battle/TimerUI.h"
#include "game/character/CarriedItemsUI.h"
#include "game/data/SceneObjectEventChannelSO.h"
#include "game/data/VoidEventChannelSO.h"
#include "game/economy/EconomyAssets.h"
#include "game/economy/EconomySetup.h"
#include "game/flow/AppPauseDetector.h"
#include "game/flow/SequenceDataSO.h"
#include "game/flow/SequenceManager.h"
#include "game/save/SaveManager.h"
#include "game/tutorial/TutorialSetup.h"
#include "game/ui/Hud.h"
#include "game/ui/MainMenu.h"
#include "game/ui/UiRootBuilder.h"
#include "game/weapons/WeaponSetup.h"

namespace GameFlow
{

namespace
{
constexpr const char* kTickClip = "CountdownTick"; // a clip the audio backend synthesises

void BuildAudioManager(engine::SceneObject& root)
{
    auto& audio = root.AddComponent<AudioManager>();
    auto& music = root.AddComponent<engine::AudioSource>();
    music.SetVolume(0.6f);
    auto& effects = root.AddComponent<engine::AudioSource>();
    audio.m_MusicSource = &music;
    audio.m_EffectSource = &effects;
    for (SoundID id :
         {SoundID::CoinSound, SoundID::KeySound, SoundID::ButtonSound, SoundID::MenuMusic, SoundID::DrawSound,
          SoundID::BloodSound, SoundID::GlassBreakSound, SoundID::WoodBoxBreakSound, SoundID::BattleMusic})
    {
        audio.m_Sounds.push_back({id, SoundIDName(id)}); // the clips carry the ids' names
    }
}

// What the battle screen tells during a match besides the score: the carried counts, the
// tiles changing sides, the countdown's last seconds.
void AddFeedbackWidgets(const HudWidgets& hud, TimerUI& countdown)
{
    countdown.m_PulseTarget = hud.timerPill;
    engine::SceneObject& screen = hud.hud->GetSceneObject();
    auto& carried = screen.AddComponent<CarriedItemsUI>();
    carried.m_BombText = hud.bombCount;
    carried.m_BrickText = hud.brickCount;
    auto& pops = screen.AddComponent<GroundPopUI>();
    pops.m_Layer = hud.popLayer ? hud.popLayer->GetComponent<engine::RectTransform>() : nullptr;
    for (engine::TextLabel* label : hud.pops)
    {
        pops.m_Labels.emplace_back(label);
    }
}

// A result card tells how the match ended each time it comes up.
void AddOutcome(const ResultWidgets& card)
{
    auto& outcome = card.screen->GetSceneObject().AddComponent<MatchOutcomeUI>();
    outcome.m_PlayerCountText = card.playerCount;
    outcome.m_OpponentCountText = card.opponentCount;
    outcome.m_GoldText = card.gold;
    outcome.m_ReasonText = card.reason;
    outcome.m_ShareText = card.share;
    outcome.m_StarsText = card.stars;
    for (engine::SceneObject* star : card.starShapes)
    {
        if (star)
        {
            outcome.m_Stars.emplace_back(star);
        }
    }
}
} // namespace

engine::Status FlowPrefabs::Register(engine::World& world, std::shared_ptr<const SequenceDataSO> data)
{
    engine::AssetRegistry& registry = engine::AssetRegistry::Of(world);
    auto timeOver = registry.Load<VoidEventChannelSO>("data/channels/TimeOver");
    auto progress = registry.Load<SceneObjectEventChannelSO>("data/channels/BattleProgress");
    for (const std::string* error : {&timeOver.Error(), &progress.Error()})
    {
        if (!error->empty())
        {
            return engine::Status::Fail(*error);
        }
    }
    engine::PrefabLibrary& library = engine::PrefabLibrary::Of(world);
    library.Register(kSequenceManager, [data](engine::SceneObject& root)
                     { root.AddComponent<SequenceManager>().Apply(*data); });
    library.Register("SaveManager", [](engine::SceneObject& root) { root.AddComponent<SaveManager>(); });
    library.Register("AudioManager", &BuildAudioManager);
    library.Register("QualityManager",
                     [](engine::SceneObject& root) { root.AddComponent<QualityManager>(); });
    library.Register("AppPauseDetector", [data](engine::SceneObject& root)
                     { root.AddComponent<AppPauseDetector>().m_PauseEvent = data->m_PauseEvent; });
    // The match widgets go onto the battle screen's attach points. The countdown starts each
    // time the screen is shown, which is why the pause menu is drawn over the screen instead of
    // replacing it.
    // Each level file carries its own match time (the battle scene's PlayedLevel), so the
    // countdown needs no table of times.
    const auto addMatchWidgets =
        [channel = timeOver.Value(), progressChannel = progress.Value()](const HudWidgets& hud)
    {
        engine::SceneObject& timer = hud.timerText->GetSceneObject();
        auto& countdown = timer.AddComponent<TimerUI>();
        countdown.m_TimerText = hud.timerText;
        countdown.m_TimeOverEventSO = channel;
        timer.AddComponent<engine::AudioSource>();
        auto& tick = timer.AddComponent<EffectCue>();
        tick.m_Clip = kTickClip;
        tick.m_PlayOnEnable = false;
        countdown.m_TickCue = &tick;
        BattleHudSetup::AddProgressBar(hud.progressSlider->GetSceneObject(), hud.progressSlider,
                                       hud.progressFill, hud.progressCount, progressChannel,
                                       BattleProgressBarUI::Follow::PlayerSide);
        // The opponent's side tints the bar's background and writes its count; it leaves the
        // slider to the player's side.
        BattleHudSetup::AddProgressBar(hud.progressSlider->GetSceneObject(), nullptr, hud.progressBack,
                                       hud.opponentCount, progressChannel,
                                       BattleProgressBarUI::Follow::OpponentSide);
        BattleHudSetup::AddLevelNumber(*hud.levelNumberText);
        AddFeedbackWidgets(hud, countdown);
        // The aiming mark of the cannon levels, over the whole battle screen; a cannon shows it.
        engine::SceneObject& screen = hud.hud->GetSceneObject();
        if (engine::Canvas* canvas = screen.GetComponentInParent<engine::Canvas>())
        {
            WeaponSetup::AddCrosshair(screen, *canvas);
        }
    };
    // The wallet is one of the boot scene's preloaded objects (after the UI root, whose menu
    // shows its total); the menu carries the upgrade cards and their guide.
    auto economy = EconomyAssets::Load(world);
    if (!economy)
    {
        return engine::Status::Fail(economy.Error());
    }
    library.Register(EconomySetup::kWalletPrefab, [assets = economy.Value()](engine::SceneObject& root)
                     { EconomySetup::BuildWallet(root, assets); });
    const auto addUpgrades = [assets = economy.Value()](MainMenu& menu)
    {
        EconomySetup::AddUpgradeCards(menu, assets);
        TutorialSetup::AddMainMenuTutorial(menu, assets);
    };
    const auto addHudWidgets = [addMatchWidgets](const HudWidgets& hud)
    {
        addMatchWidgets(hud);
        TutorialSetup::AddJoystickHint(hud.hud->GetSceneObject());
    };
    const ScreenEvents events{data->m_ContinueEvent, data->m_BackEvent, data->m_PauseEvent};
    UiRootBuilder::RegisterPrefabs(world, events, addHudWidgets, addUpgrades, &AddOutcome);
    return engine::Status::Ok();
}

} // namespace GameFlow
