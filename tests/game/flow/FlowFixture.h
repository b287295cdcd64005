#pragma once

#include "tests/game/ui/PressButton.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/sdk/PublisherSdk.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TempDirectory.h"
#include "game/events/AbstractGameEvent.h"
#include "game/flow/GameBoot.h"
#include "game/flow/SequenceManager.h"
#include "game/save/SaveManager.h"
#include "game/ui/UIManager.h"

#include <gtest/gtest.h>
#include <string>

namespace gbtest
{

// Stands in for a battle scene's match: counts down from its match time while running, sends
// the publisher's level notices and ends the match by raising the flow's win or lose event.
class StandInMatch : public engine::Component
{
public:
    std::int32_t levelIndex = 0;
    float remaining = 30.0f;
    bool running = false;

    void StartGame()
    {
        running = true;
        engine::PublisherSdk::Find(GetWorld())->LevelStarted(engine::LevelType::Regular, levelIndex);
    }
    void Update() override
    {
        if (running)
        {
            remaining -= Time().DeltaTime();
        }
    }
    void End(const char* event)
    {
        running = false;
        engine::AssetRegistry::Of(GetWorld()).Load<GameFlow::AbstractGameEvent>(event).Value()->Raise();
    }
    void Win() { End("events/LevelCompleted"); }
    void Lose() { End("events/LevelLost"); }
};

// The shipped flow booted in a headless world, with the levels built by a stand-in builder
// (one StandInMatch per level scene), driven through its buttons.
class FlowFixture : public ::testing::Test
{
protected:
    FlowFixture()
    {
        engine::World& world = m_Harness.GetWorld();
        for (int i = 0; i < 5; ++i)
        {
            world.Scenes().RegisterBuilder(
                "levels/level_" + std::to_string(i),
                [i](engine::Scene& scene)
                {
                    scene.CreateObject("Match").AddComponent<StandInMatch>().levelIndex = i;
                    return engine::Status::Ok();
                });
        }
        GameFlow::GameBootOptions options;
        options.dataDirectory = m_Data.Path();
        options.startGame = [this]
        {
            ++m_StartGames;
            if (StandInMatch* match = Match())
            {
                match->StartGame();
            }
        };
        const engine::Status setup = GameFlow::GameBoot::Setup(world, options);
        EXPECT_TRUE(setup) << setup.Error();
    }

    engine::World& World() { return m_Harness.GetWorld(); }
    GameFlow::UIManager& Ui() { return GameFlow::UIManager::Instance(World()); }
    GameFlow::SequenceManager& Sequence() { return GameFlow::SequenceManager::Instance(World()); }
    GameFlow::SaveManager& Save() { return *GameFlow::SaveManager::Instance(World()); }
    StandInMatch* Match() { return World().FindComponent<StandInMatch>(); }
    engine::PublisherSdk& Sdk() { return *engine::PublisherSdk::Find(World()); }

    template <typename T>
    T* Current()
    {
        return dynamic_cast<T*>(Ui().CurrentView());
    }
    // Runs frames until screen T is the current one (at most `frames`).
    template <typename T>
    bool WaitFor(int frames = 600)
    {
        return m_Harness.StepUntil([&] { return GameFlow::UIManager::Registered(World()) && Current<T>(); },
                                   frames);
    }
    bool Press(const engine::Handle<GameFlow::MenuButton>& button)
    {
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
            n += scene->GetPath().rfind("levels/", 0) == 0 ? 1 : 0;
        }
        return n;
    }

    engine::testing::TempDirectory m_Data{"gb-flow"};
    engine::testing::Harness m_Harness;
    int m_StartGames = 0;
};

} // namespace gbtest
