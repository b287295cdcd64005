/*
 * Builds a graph of states and links from the levels and events, then lets the state machine walk
 * it; the states' actions show screens, switch music, start the match and save wins. The fields
 * must be filled and Awake must have made the machine before Initialize wires the graph. Each
 * level has one entry in m_LevelStates at its own index, and progress, stars and win handling
 * count on that match. A win is gathered in one batch, and the season's end is announced only
 * after its commit.
 */
#include "game/flow/SequenceManager.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/core/FatalError.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/store/StoreBatch.h"
#include "game/audio/AudioManager.h"
#include "game/battle/GameManager.h"
#include "game/data/IntEventChannelSO.h"
#include "game/data/VoidEventChannelSO.h"
#include "game/flow/DelayState.h"
#include "game/flow/EventLink.h"
#include "game/flow/Link.h"
#include "game/flow/LoadFailedLink.h"
#include "game/flow/LoadSceneState.h"
#include "game/flow/PauseState.h"
#include "game/flow/SeasonRecord.h"
#include "game/flow/SceneRef.h"
#include "game/flow/SequenceDataSO.h"
#include "game/flow/State.h"
#include "game/flow/UnloadLastSceneState.h"
#include "engine/store/StoreService.h"
#include "game/level/LevelLoader.h"
#include "game/save/SaveManager.h"
#include "game/ui/GameoverScreen.h"
#include "game/ui/Hud.h"
#include "game/ui/LevelCompleteScreen.h"
#include "game/ui/LevelSelectionScreen.h"
#include "game/ui/MainMenu.h"
#include "game/ui/PauseMenu.h"
#include "game/ui/SplashScreen.h"

#include <algorithm>
#include <numeric>
#include <string>

namespace GameFlow
{

void SequenceManager::Awake()
{
    AbstractSingleton<SequenceManager>::Awake();
    m_StateMachine = std::make_unique<StateMachine>(GetWorld());
}

void SequenceManager::OnDestroy()
{
    // Null when Awake never ran. The machine is stopped while the states it points to still exist.
    if (m_StateMachine)
    {
        m_StateMachine->Stop();
    }
    if (SaveManager* save = SaveManager::Instance(GetWorld()))
    {
        // Undoes the claim OnGamePlayStarted made, since no win state is left to commit the
        // wallet's gold.
        save->SetWinSaver(false);
    }
}

void SequenceManager::Apply(const SequenceDataSO& data)
{
    // The shared pointers are copied, so levels and events stay the same objects the data asset
    // holds. Call this before Initialize, which builds the graph from these levels, events and
    // delay.
    m_PreloadedAssets = data.m_PreloadedAssets;
    m_Levels = data.m_Levels;
    m_LoopLevelIndex = data.m_LoopLevelIndex;
    m_SplashDelay = data.m_SplashDelay;
    m_ContinueEvent = data.m_ContinueEvent;
    m_BackEvent = data.m_BackEvent;
    m_WinEvent = data.m_WinEvent;
    m_LoseEvent = data.m_LoseEvent;
    m_PauseEvent = data.m_PauseEvent;
    m_MainMenuDisplayedEventSO = data.m_MainMenuDisplayedEventSO;
    m_SeasonCompleteEventSO = data.m_SeasonCompleteEventSO;
}

// Builds a state, hands it to m_States and returns a reference. The reference stays valid as the
// vector grows, because only the owning pointers move, so links and callbacks may keep the state's
// address.
template <typename T, typename... Args>
T& SequenceManager::Make(Args&&... args)
{
    auto state = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *state;
    m_States.push_back(std::move(state));
    return ref;
}

void SequenceManager::Link(IState& from, IState& to)
{
    // Qualified, since the member function Link hides the class of the same name here. The link
    // gets a bare pointer, so the target must outlive it, as the states held in m_States do.
    from.AddLink(std::make_shared<GameFlow::Link>(&to));
}

void SequenceManager::Link(IState& from, const std::shared_ptr<AbstractGameEvent>& trigger, IState& to)
{
    from.AddLink(std::make_shared<EventLink>(trigger, &to));
}

// Authored data is checked when it is loaded; fields set in code get the same checks here, as
// logged errors, so a mistake shows at boot rather than as a stuck screen later.
void SequenceManager::ValidateFields()
{
    engine::Log& log = GetWorld().GetLog();
    for (std::size_t i = 0; i < m_Levels.size(); ++i)
    {
        // A bad entry is only logged and stays in the list; CreateLevelSequences then gives it an
        // empty path.
        const auto* scene = dynamic_cast<const SceneRef*>(m_Levels[i].get());
        if (!scene)
        {
            log.Error("SequenceManager: m_Levels[" + std::to_string(i) + "] is not a scene reference");
        }
        else if (scene->m_ScenePath.empty())
        {
            log.Error("SequenceManager: m_Levels[" + std::to_string(i) + "] has no scene path");
        }
    }
    // An empty list is skipped because size() - 1 would wrap around. With 5 levels, an index of 5
    // or -1 becomes 0.
    if (!m_Levels.empty() &&
        (m_LoopLevelIndex < 0 || static_cast<std::size_t>(m_LoopLevelIndex) >= m_Levels.size()))
    {
        log.Error("SequenceManager: m_LoopLevelIndex " + std::to_string(m_LoopLevelIndex) +
                  " is outside the level list (0 to " + std::to_string(m_Levels.size() - 1) + "); using 0");
        m_LoopLevelIndex = 0;
    }
}

void SequenceManager::Initialize()
{
    engine::World& world = GetWorld();
    ValidateFields();
    engine::Scene& current = *world.Scenes().GetActiveScene();
    m_SceneController = std::make_unique<SceneController>(world, current.GetHandle());
    for (const engine::PrefabRef& asset : m_PreloadedAssets)
    {
        const engine::Result<const engine::Prefab*> prefab = asset.Resolve(world);
        if (!prefab)
        {
            world.GetLog().Error("SequenceManager: preloaded asset: " + prefab.Error());
            continue;
        }
        prefab.Value()->Instantiate(current, {}, engine::Quaternion::Identity());
    }
    State& splash = Make<State>([this] { ShowUI<SplashScreen>(); });
    splash.SetName("Splash");
    m_SplashScreenState = &splash;
    // The splash runs before it has a way out; the calls below add the links that lead on.
    m_StateMachine->Run(&splash);
    CreateMenuNavigationSequence();
    CreateLevelSequences();
    // Gives the level select its continue link, which CreateMenuNavigationSequence leaves out
    // because no level state exists yet. With no levels this logs an error and only the back link
    // remains.
    SetStartingLevel(0);
}

void SequenceManager::CreateMenuNavigationSequence()
{
    DelayState& delay = Make<DelayState>(GetWorld(), m_SplashDelay);
    State& mainMenu = Make<State>([this] { OnMainMenuDisplayed(); });
    mainMenu.SetName("MainMenu");
    State& levelSelect = Make<State>([this] { OnLevelSelectionDisplayed(); });
    levelSelect.SetName("LevelSelect");
    m_MainMenuState = &mainMenu;
    m_LevelSelectState = &levelSelect;
    Link(*m_SplashScreenState, delay);
    Link(delay, mainMenu);
    Link(mainMenu, m_ContinueEvent, levelSelect);
    Link(levelSelect, m_BackEvent, mainMenu);
}

void SequenceManager::CreateLevelSequences()
{
    // AddLevelPeripheralStates numbers levels by this list's size, so it must start empty for
    // entry i to match m_Levels[i].
    m_LevelStates.clear();
    IState* previousWin = nullptr;
    for (const auto& level : m_Levels)
    {
        const auto* scene = dynamic_cast<const SceneRef*>(level.get());
        // Even an entry that is no scene gets a load state, since skipping it would shift the
        // index of every level after it.
        LoadSceneState& load =
            Make<LoadSceneState>(*m_SceneController, scene ? scene->m_ScenePath : std::string());
        previousWin = AddLevelPeripheralStates(load, *m_MainMenuState, previousWin);
    }
    UnloadLastSceneState& finalUnload = Make<UnloadLastSceneState>(*m_SceneController);
    finalUnload.SetName("FinalUnload");
    if (previousWin)
    {
        Link(*previousWin, m_ContinueEvent, finalUnload);
    }
    Link(finalUnload, *m_MainMenuState);
}

// Creates the states around one level's load and links them. The win state gets no way out here:
// it is returned so that the next call, or the final unload after the last level, can take its
// continue link. With 3 levels, Win 0 continues to UnloadToMenu 1, Win 1 to UnloadToMenu 2 and Win
// 2 to FinalUnload.
IState* SequenceManager::AddLevelPeripheralStates(LoadSceneState& load, IState& quit, IState* previousWin)
{
    const std::string level = std::to_string(m_LevelStates.size());
    m_LevelStates.push_back(&load);
    IState* const loadState = &load;
    State& gameplay = Make<State>([this, loadState] { OnGamePlayStarted(loadState); });
    gameplay.SetName("Gameplay " + level);
    State& resume = Make<State>([this] { OnGamePlayResumed(); });
    resume.SetName("Resume " + level);
    PauseState& win = Make<PauseState>(GetWorld(), [this, loadState] { OnWinScreenDisplayed(loadState); });
    win.SetName("Win " + level);
    PauseState& lose = Make<PauseState>(GetWorld(), [this] { OnLoseScreenDisplayed(); });
    lose.SetName("Lose " + level);
    PauseState& pause = Make<PauseState>(GetWorld(), [this] { OnPauseDisplayed(); });
    pause.SetName("Pause " + level);
    UnloadLastSceneState& unloadToMenu = Make<UnloadLastSceneState>(*m_SceneController);
    unloadToMenu.SetName("UnloadToMenu " + level);
    UnloadLastSceneState& unloadFromPause = Make<UnloadLastSceneState>(*m_SceneController);
    unloadFromPause.SetName("UnloadFromPause " + level);

    if (previousWin)
    {
        Link(*previousWin, m_ContinueEvent, unloadToMenu);
    }
    // Goes in ahead of the plain link, so a failed load leads to the menu instead of into
    // gameplay.
    load.AddLink(std::make_shared<LoadFailedLink>(load, m_MainMenuState));
    Link(load, gameplay);
    // Resume needs the same ways out as gameplay, or a match that was paused once could not be
    // won, lost or paused again.
    for (IState* playing : {static_cast<IState*>(&gameplay), static_cast<IState*>(&resume)})
    {
        Link(*playing, m_WinEvent, win);
        Link(*playing, m_LoseEvent, lose);
        Link(*playing, m_PauseEvent, pause);
        Link(*playing, m_BackEvent, unloadToMenu);
    }
    // A retry goes back through the load state, so OnGamePlayStarted runs again, unlike after a
    // pause.
    Link(lose, m_ContinueEvent, load);
    Link(lose, m_BackEvent, unloadToMenu);
    Link(unloadToMenu, quit);
    Link(pause, m_ContinueEvent, resume);
    Link(pause, m_BackEvent, unloadFromPause);
    Link(unloadFromPause, *m_MainMenuState);
    return &win;
}

bool SequenceManager::SetStartingLevel(std::int32_t index)
{
    // Checked before any link is removed, so a refused index cannot leave the level select without
    // a way out.
    if (index < 0 || static_cast<std::size_t>(index) >= m_LevelStates.size())
    {
        GetWorld().GetLog().Error("SequenceManager: level " + std::to_string(index) +
                                  " is not in the level list (" + std::to_string(m_LevelStates.size()) +
                                  " levels); the level select keeps its links");
        return false;
    }
    m_LevelSelectState->RemoveAllLinks();
    Link(*m_LevelSelectState, m_ContinueEvent, *m_LevelStates[static_cast<std::size_t>(index)]);
    Link(*m_LevelSelectState, m_BackEvent, *m_MainMenuState);
    // The level select may already be the current state when this is called, so the new links are
    // switched on here.
    m_LevelSelectState->EnableLinks();
    return true;
}

std::int32_t SequenceManager::LevelProgress() const
{
    const SaveManager* save = SaveManager::Instance(GetWorld());
    const std::int32_t saved = save ? save->LevelProgress() : 0;
    // The empty case is kept apart because clamp needs an upper bound no lower than 0. With 5
    // levels, a saved 9 reads as 4 and -2 as 0.
    return m_LevelStates.empty() ? 0 : std::clamp(saved, 0, LevelCount() - 1);
}

void SequenceManager::OnMainMenuDisplayed()
{
    ShowUI<MainMenu>();
    // Back from a match left through the pause menu the battle's loop still plays.
    if (AudioManager* audio = AudioManager::Find(GetWorld()))
    {
        audio->SwitchMusic(SoundID::MenuMusic, true);
    }
    if (m_MainMenuDisplayedEventSO)
    {
        m_MainMenuDisplayedEventSO->RaiseEvent();
    }
}

void SequenceManager::OnLevelSelectionDisplayed()
{
    ShowUI<LevelSelectionScreen>();
    if (AudioManager* audio = AudioManager::Find(GetWorld()))
    {
        audio->SwitchMusic(SoundID::MenuMusic, true);
    }
}

void SequenceManager::OnGamePlayStarted(IState* load)
{
    m_CurrentLevel = load;
    // This match's win is stored by the win state, in one batch with the wallet's gold.
    if (SaveManager* save = SaveManager::Instance(GetWorld()))
    {
        save->SetWinSaver(true);
    }
    ShowUI<Hud>();
    // The menu's loop gives way to the battle's, from its beginning (a retry starts it anew).
    if (AudioManager* audio = AudioManager::Find(GetWorld()))
    {
        audio->StopMusic();
        audio->PlayMusic(SoundID::BattleMusic, true);
    }
    // The resume action has no such call, which is what keeps a paused match going.
    GameManager::Instance(GetWorld()).StartGame();
}

void SequenceManager::OnGamePlayResumed()
{
    ShowUI<Hud>();
}

void SequenceManager::OnPauseDisplayed()
{
    ShowUI<PauseMenu>();
    // Leaving the pause state (either way) sets the clock going again.
    GetWorld().Time().SetTimeScale(0.0f);
}

// The result's jingle is heard alone: the battle's loop ends with the match.
void SequenceManager::StopMatchMusic()
{
    if (AudioManager* audio = AudioManager::Find(GetWorld()))
    {
        audio->StopMusic();
    }
}

void SequenceManager::OnLoseScreenDisplayed()
{
    StopMatchMusic();
    ShowUI<GameoverScreen>();
}

void SequenceManager::OnWinScreenDisplayed(IState* load)
{
    StopMatchMusic();
    ShowUI<LevelCompleteScreen>();
    // The load state's position is the level's index. The search precedes all saving, so an
    // unknown state throws with nothing staged.
    const auto it = std::find(m_LevelStates.begin(), m_LevelStates.end(), load);
    if (it == m_LevelStates.end())
    {
        throw engine::FatalError("currentLevel is invalid!");
    }
    SaveManager* save = SaveManager::Instance(GetWorld());
    if (!save)
    {
        GetWorld().GetLog().Error("SequenceManager: no save manager; the won level is not saved");
        return;
    }
    const auto index = static_cast<std::int32_t>(it - m_LevelStates.begin());
    // One batch for the whole win: the gold the wallet staged, the progress, the number.
    engine::StoreBatch win;
    // A replay of an earlier level (chosen on the level select) leaves the progress alone.
    if (index == LevelProgress())
    {
        // With 5 levels and a loop index of 2, winning level 3 stores 4 and winning level 4 stores
        // 2.
        win.SetInt(SaveManager::kLevelProgress, index < LevelCount() - 1 ? index + 1 : m_LoopLevelIndex);
    }
    // Unlike the progress, this number grows on replays too. A stored value below 1 counts as 1,
    // so 0 gives 2 and 7 gives 8.
    win.SetInt(SaveManager::kDummyLevelNumber, std::max(save->DummyLevelNumber(), 1) + 1);
    const SeasonRecord::Win season =
        SeasonRecord::StageWin(engine::StoreService::Of(GetWorld()).Store(), GetWorld().GetLog(), win, index,
                               LevelCount(), SeasonRecord::StarsOfLastMatch(GetWorld()));
    if (!save->Commit(win, "the won level " + std::to_string(index)))
    {
        return; // the commit said why; a season that was not stored as ended has not ended
    }
    // Set after the commit, so LastWinStars keeps its earlier value when saving fails.
    m_LastWinStars = season.stars;
    if (season.seasonComplete)
    {
        if (LevelCompleteScreen* screen = UIManager::Instance(GetWorld()).GetView<LevelCompleteScreen>())
        {
            // The second argument is the most the season can give: 5 levels make 15.
            screen->ShowSeasonComplete(season.totalStars, LevelCount() * SeasonRecord::kMaxStars);
        }
        if (m_SeasonCompleteEventSO)
        {
            m_SeasonCompleteEventSO->RaiseEvent(season.totalStars);
        }
    }
}

bool SequenceManager::LevelHasCannon(std::int32_t index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_Levels.size())
    {
        return false;
    }
    // The cache is sized on first use and reset whenever the number of levels changes; it is
    // mutable so that this const query can fill it.
    if (m_HasCannon.size() != m_Levels.size())
    {
        m_HasCannon.assign(m_Levels.size(), kCannonUnknown);
    }
    std::int8_t& known = m_HasCannon[static_cast<std::size_t>(index)];
    if (known == kCannonUnknown)
    {
        // Read from the file the level is built from, one level at a time as its button is shown:
        // every world boots into the level select, and reading the whole season there was most of
        // its start. A file that cannot be read has no cannon to mark (its load reports the fault
        // when it is played).
        const auto* scene = dynamic_cast<const SceneRef*>(m_Levels[static_cast<std::size_t>(index)].get());
        const engine::AssetRegistry& registry = engine::AssetRegistry::Of(GetWorld());
        const auto path = scene ? registry.ContentPath(scene->m_ScenePath)
                                : engine::Result<std::filesystem::path>::Fail("not a scene");
        const auto level =
            path ? LevelLoader::LoadFile(path.Value(), registry) : engine::Result<LevelData>::Fail("");
        // A level that could not be read is remembered as 0, so its file is not tried again on the
        // next call.
        known = level && level.Value().HasCannon() ? 1 : 0;
    }
    return known != 0;
}

std::int32_t SequenceManager::LevelStars(std::int32_t index) const
{
    if (index < 0 || index >= LevelCount())
    {
        return 0;
    }
    // ReadStars returns exactly LevelCount() entries whatever the store holds, so the index
    // checked above fits.
    return SeasonRecord::ReadStars(engine::StoreService::Of(GetWorld()).Store(), LevelCount(),
                                   GetWorld().GetLog())[static_cast<std::size_t>(index)];
}

std::int32_t SequenceManager::TotalStars() const
{
    const std::vector<std::int32_t> stars =
        SeasonRecord::ReadStars(engine::StoreService::Of(GetWorld()).Store(), LevelCount(), GetWorld().GetLog());
    // Each entry is already clamped to 0 to 3, so the sum cannot exceed three times the level
    // count; with no levels it is 0.
    return std::accumulate(stars.begin(), stars.end(), 0);
}

} // namespace GameFlow
