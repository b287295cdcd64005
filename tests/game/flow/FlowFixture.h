/*
 * Boots the game in a headless world and gives tests short ways to step it, press its buttons and
 * read its state. The constructor sets the game up in a temporary data directory and connects a
 * counter to the game-start channel, and the destructor disconnects it. Tests then step the
 * harness until a wanted screen is current, act on it, and check scenes, notices or the number of
 * matches started.
 */
#pragma once

#include "tests/game/ui/PressButton.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/sdk/PublisherSdk.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TempDirectory.h"
#include "game/battle/GameManager.h"
#include "game/battle/PlayedLevel.h"
#include "game/battle/TimerUI.h"
#include "game/data/VoidEventChannelSO.h"
#include "game/events/AbstractGameEvent.h"
#include "game/flow/GameBoot.h"
#include "game/flow/SequenceManager.h"
#include "game/save/SaveManager.h"
#include "game/ui/Hud.h"
#include "game/ui/UIManager.h"

#include <gtest/gtest.h>
#include <string>

namespace gbtest
{

// The shipped game booted in a headless world — the real boot, screens, levels and match —
// and driven through its buttons.
class FlowFixture : public ::testing::Test
{
protected:
    engine::World& World() { return m_Harness.GetWorld(); }

    FlowFixture()
    {
        GameFlow::GameBootOptions options;
        options.dataDirectory = m_Data.Path();
        const engine::Status setup = GameFlow::GameBoot::Setup(World(), options);
        // Googletest's ASSERT macros cannot be used in a constructor, so a failed setup is
        // recorded and the lines below still run.
        EXPECT_TRUE(setup) << setup.Error();
        m_GameStart =
            engine::AssetRegistry::Of(World()).Load<VoidEventChannelSO>("data/channels/GameStart").Value();
        m_GameStart->OnEventRaised.Connect<&FlowFixture::CountGameStart>(this);
    }
    // The channel holds a connection to this object, so it is cut here while both m_GameStart and
    // the fixture still exist.
    ~FlowFixture() override { m_GameStart->OnEventRaised.Disconnect<&FlowFixture::CountGameStart>(this); }

    GameFlow::UIManager& Ui() { return GameFlow::UIManager::Instance(World()); }
    GameFlow::SequenceManager& Sequence() { return GameFlow::SequenceManager::Instance(World()); }
    GameFlow::SaveManager& Save() { return *GameFlow::SaveManager::Instance(World()); }
    GameManager& Match() { return GameManager::Instance(World()); }
    // The index of the level being played, as the battle scene knows it (-1 with none loaded).
    int PlayedIndex()
    {
        const PlayedLevel* level = PlayedLevel::Find(World());
        return level ? level->m_LevelIndex : -1;
    }
    // The battle screen's countdown.
    TimerUI& Countdown() { return *Ui().GetView<GameFlow::Hud>()->GetComponentInChildren<TimerUI>(true); }
    engine::PublisherSdk& Sdk() { return *engine::PublisherSdk::Find(World()); }

    template <typename T>
    T* Current()
    {
        // Null when a screen of another type is up, so the result also serves as a test for the
        // current screen.
        return dynamic_cast<T*>(Ui().CurrentView());
    }
    // Runs frames until screen T is the current one (at most `frames`).
    template <typename T>
    bool WaitFor(int frames = 600)
    {
        // The registration check comes first because Ui() needs a UI manager, which may not exist
        // during the first frames after boot. Returns false if the frames run out.
        return m_Harness.StepUntil([&] { return GameFlow::UIManager::Registered(World()) && Current<T>(); },
                                   frames);
    }
    bool Press(const engine::Handle<GameFlow::MenuButton>& button)
    {
        // An empty handle gives false instead of being dereferenced.
        return button && PressButton(m_Harness, *button);
    }
    int Notices(engine::LevelNotice notice)
    {
        int n = 0;
        for (const auto& e : Sdk().GetEvents())
        {
            n += e.notice == notice ? 1 : 0;
        }
        return n;
    }
    int LoadedLevelScenes()
    {
        int n = 0;
        for (const auto& scene : World().Scenes().GetLoadedScenes())
        {
            // rfind with position 0 matches only at the start, so "levels/level_0" counts and a
            // path that merely contains "levels/" further on does not.
            n += scene->GetPath().rfind("levels/", 0) == 0 ? 1 : 0;
        }
        return n;
    }

    void CountGameStart() { ++m_StartGames; }

    // Declared before the harness so that it is destroyed after it: the world is gone before its
    // data directory is.
    engine::testing::TempDirectory m_Data{"gb-flow"};
    engine::testing::Harness m_Harness;
    std::shared_ptr<VoidEventChannelSO> m_GameStart;
    int m_StartGames = 0; // raises of the game-start channel: matches started
};

} // namespace gbtest
