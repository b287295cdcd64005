#include "game/flow/FlowPrefabs.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/PrefabLibrary.h"
#include "engine/scene/SceneObject.h"
#include "game/audio/AudioManager.h"
#include "game/audio/QualityManager.h"
#include "game/flow/AppPauseDetector.h"
#include "game/flow/SequenceDataSO.h"
#include "game/flow/SequenceManager.h"
#include "game/save/SaveManager.h"

namespace GameFlow
{

namespace
{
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
          SoundID::BloodSound, SoundID::GlassBreakSound, SoundID::WoodBoxBreakSound})
    {
        audio.m_Sounds.push_back({id, SoundIDName(id)}); // the clips carry the ids' names
    }
}
} // namespace

void FlowPrefabs::Register(engine::World& world, std::shared_ptr<const SequenceDataSO> data, Hooks hooks)
{
    engine::PrefabLibrary& library = engine::PrefabLibrary::Of(world);
    library.Register(kSequenceManager,
                     [data, startGame = hooks.startGame](engine::SceneObject& root)
                     {
                         auto& sequence = root.AddComponent<SequenceManager>();
                         sequence.Apply(*data);
                         sequence.m_StartGame = startGame;
                     });
    library.Register("SaveManager", [](engine::SceneObject& root) { root.AddComponent<SaveManager>(); });
    library.Register("AudioManager", &BuildAudioManager);
    library.Register("QualityManager",
                     [](engine::SceneObject& root) { root.AddComponent<QualityManager>(); });
    library.Register("AppPauseDetector", [data](engine::SceneObject& root)
                     { root.AddComponent<AppPauseDetector>().m_PauseEvent = data->m_PauseEvent; });
    const ScreenEvents events{data->m_ContinueEvent, data->m_BackEvent, data->m_PauseEvent};
    UiRootBuilder::RegisterPrefabs(world, events, std::move(hooks.decorateHud));
}

} // namespace GameFlow
