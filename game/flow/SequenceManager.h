#pragma once

#include "engine/assets/PrefabRef.h"
#include "game/data/AbstractSingleton.h"
#include "game/flow/AbstractLevelData.h"
#include "game/flow/AbstractState.h"
#include "game/flow/SceneController.h"
#include "game/flow/StateMachine.h"
#include "game/ui/ILevelSequence.h"
#include "game/ui/UIManager.h"

#include <cstdint>
#include <memory>
#include <vector>

class IntEventChannelSO;
class VoidEventChannelSO;

namespace GameFlow
{

class AbstractGameEvent;
class IState;
class LoadSceneState;
class SequenceDataSO;

/// Builds the game's flow on the state machine and runs it for the rest of the run: splash,
/// a short delay, main menu, level select, and for every level its load, gameplay, win, lose
/// and pause states with the way back to the menu. Keeps the saved level progress moving
/// after each win and starts the match when gameplay begins.
///
/// Per level i (links in order): load → the main menu when the level could not be loaded,
/// → gameplay; gameplay: win → Win i, lose → Lose i,
/// pause → Pause i, back → unload to the menu; Lose i: continue → load i again, back → unload;
/// Pause i: continue → Resume i, back → unload; Resume i has gameplay's links; Win i: continue
/// → the next level's unload to the menu (the final unload after the last level). Pausing
/// stops the game clock and resuming picks the same match up where it stood: the match is not
/// started again and the level-started notice is not sent again.
///
/// Saved values are input: the level progress is clamped into the level list wherever it is
/// read, and winning a level other than the progress level (a replay) leaves the progress
/// where it is. Ownership: a component of the boot scene (scene singleton); owns its states,
/// their links, the state machine and the scene controller.
class SequenceManager : public AbstractSingleton<SequenceManager>, public ILevelSequence
{
public:
    std::vector<engine::PrefabRef> m_PreloadedAssets;         ///< copied into the boot scene at start
    std::vector<std::shared_ptr<AbstractLevelData>> m_Levels; ///< the levels, in play order
    std::vector<engine::PrefabRef> m_LevelManagers;     ///< for level entries that are not scenes (none here)
    std::shared_ptr<AbstractGameEvent> m_ContinueEvent; ///< drives the graph forward
    std::shared_ptr<AbstractGameEvent> m_BackEvent;     ///< back to the menu
    std::shared_ptr<AbstractGameEvent> m_WinEvent;      ///< a match was won
    std::shared_ptr<AbstractGameEvent> m_LoseEvent;     ///< a match was lost
    std::shared_ptr<AbstractGameEvent> m_PauseEvent;    ///< pause a match
    std::shared_ptr<VoidEventChannelSO> m_MainMenuDisplayedEventSO; ///< raised each time the menu is shown
    std::shared_ptr<IntEventChannelSO>
        m_SeasonCompleteEventSO; ///< raised with the season's stars on the first win of the last level
    float m_SplashDelay = 2.0f;                                     ///< seconds between splash and menu
    std::int32_t m_LoopLevelIndex = 0;                              ///< progress after the last level
    std::function<void()> m_StartGame; ///< starts the match (the match controller's StartGame)

    /// Takes every authored field from `data`.
    void Apply(const SequenceDataSO& data);

    /// The levels in play order.
    const std::vector<std::shared_ptr<AbstractLevelData>>& Levels() const { return m_Levels; }
    /// Creates the scene controller over the active (boot) scene, copies the preloaded assets
    /// into it, starts the machine on the splash state and builds the whole graph.
    void Initialize();
    /// Points the level select's continue at level `index` (listening at once); an index
    /// outside the level list is refused with an error logged, leaving the links as they were.
    bool SetStartingLevel(std::int32_t index) override;
    std::int32_t LevelCount() const override { return static_cast<std::int32_t>(m_LevelStates.size()); }
    std::int32_t LevelProgress() const override;
    bool LevelHasCannon(std::int32_t index) const override;
    std::int32_t LevelStars(std::int32_t index) const override;
    std::int32_t TotalStars() const override;
    /// Stars of the last won match (0 before the first win).
    std::int32_t LastWinStars() const { return m_LastWinStars; }

    /// Shows screen T through the UI manager, remembered in the history.
    template <typename T>
    void ShowUI()
    {
        UIManager::Instance(GetWorld()).Show<T>(true);
    }

    /// The main menu state's action: menu, the menu's music, the menu-displayed notice.
    void OnMainMenuDisplayed();
    /// The level select state's action: level select, the menu's music.
    void OnLevelSelectionDisplayed();
    /// Gameplay of the level loaded by `load` begins: battle screen, the battle's music from its
    /// start, the match starts.
    void OnGamePlayStarted(IState* load);
    /// The match resumes after the pause menu: the battle screen is uncovered, nothing restarts.
    void OnGamePlayResumed();
    /// The pause state's action: the pause menu over the battle screen, the game clock stopped.
    void OnPauseDisplayed();
    /// The win state's action for the level loaded by `load`: the level-complete screen and
    /// the advanced progress and level number, the level's best stars and, the first time the
    /// last level is won, the season's end (SeasonRecord), stored in one batch with the gold
    /// the wallet staged for this win; then the season-complete channel hears the season's
    /// stars. A state that is no level's load state throws engine::FatalError "currentLevel
    /// is invalid!" and saves nothing.
    void OnWinScreenDisplayed(IState* load);
    /// The lose state's action: the music stops and the game-over screen shows.
    void OnLoseScreenDisplayed();

    /// The state machine.
    StateMachine& GetStateMachine() { return *m_StateMachine; }
    /// The scene controller (null before Initialize).
    SceneController* GetSceneController() const { return m_SceneController.get(); }
    /// The splash state.
    IState* SplashScreenState() const { return m_SplashScreenState; }
    /// The main menu state.
    IState* MainMenuState() const { return m_MainMenuState; }
    /// The level select state.
    IState* LevelSelectState() const { return m_LevelSelectState; }
    /// The load state of each level, in level order.
    const std::vector<IState*>& LevelStates() const { return m_LevelStates; }
    /// The load state of the level played last (null before the first).
    IState* CurrentLevel() const { return m_CurrentLevel; }

    void Awake() override;
    void OnDestroy() override;

private:
    template <typename T, typename... Args>
    T& Make(Args&&... args);
    void Link(IState& from, IState& to);
    void Link(IState& from, const std::shared_ptr<AbstractGameEvent>& trigger, IState& to);
    void CreateMenuNavigationSequence();
    void CreateLevelSequences();
    IState* AddLevelPeripheralStates(LoadSceneState& load, IState& quit, IState* previousWin);
    void ValidateFields();
    void StopMatchMusic();

    std::vector<std::unique_ptr<AbstractState>> m_States; // declared before the machine, destroyed after it
    std::unique_ptr<StateMachine> m_StateMachine;
    std::unique_ptr<SceneController> m_SceneController;
    IState* m_SplashScreenState = nullptr;
    IState* m_MainMenuState = nullptr;
    IState* m_LevelSelectState = nullptr;
    std::vector<IState*> m_LevelStates;
    IState* m_CurrentLevel = nullptr;
    static constexpr std::int8_t kCannonUnknown = -1;
    mutable std::vector<std::int8_t> m_HasCannon; // per level: 1, 0 or kCannonUnknown (its file not read yet)
    std::int32_t m_LastWinStars = 0;
};

} // namespace GameFlow
