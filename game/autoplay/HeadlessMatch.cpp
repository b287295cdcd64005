#include "game/autoplay/HeadlessMatch.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/input/InputSystem.h"
#include "engine/replay/InputRecorder.h"
#include "engine/replay/InputReplayer.h"
#include "engine/scene/ConstructionScope.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/sdk/PublisherSdk.h"
#include "engine/store/StoreService.h"
#include "engine/ui/TextLabel.h"
#include "game/battle/GameManager.h"
#include "game/battle/TimerUI.h"
#include "game/data/TimerSO.h"
#include "game/data/VoidEventChannelSO.h"
#include "game/level/LevelBuilder.h"
#include "game/save/SaveManager.h"

namespace
{

template <typename T>
engine::Result<std::shared_ptr<T>> Asset(engine::World& world, const char* name)
{
    return engine::AssetRegistry::Of(world).Load<T>(name);
}

} // namespace

HeadlessMatch::HeadlessMatch(HeadlessMatchOptions options) : m_Options(std::move(options)) {}

HeadlessMatch::~HeadlessMatch()
{
    if (m_Stats)
    {
        m_Stats->Detach();
    }
    m_Recorder.reset();
    if (m_World)
    {
        m_World->Shutdown();
    }
}

engine::Status HeadlessMatch::Start()
{
    if (m_Options.replay)
    {
        m_Options.seed = m_Options.replay->seed;
        m_Options.frameDelta = m_Options.replay->frameDelta;
        m_Options.autoplay = false;
    }
    engine::WorldSettings settings;
    settings.seed = m_Options.seed;
    settings.echoLog = m_Options.echoLog;
    m_World = std::make_unique<engine::World>(settings);
    engine::World& world = *m_World;
    // Services in a fixed order, whoever drives the match (a bot, a replay): their frame hooks
    // run in this order.
    engine::InputSystem::Of(world);
    auto hash = [this](engine::World& w) { return m_Hash.Compute(w); };
    if (m_Options.replay)
    {
        m_Replayer = std::make_unique<engine::InputReplayer>(world, *m_Options.replay, hash);
    }
    else if (m_Options.record)
    {
        m_Recorder = std::make_unique<engine::InputRecorder>(world, hash, m_Options.frameDelta);
        m_Recorder->Log().SetSetting("level", m_Options.level);
        m_Recorder->Log().SetSetting("level-index", std::to_string(m_Options.levelIndex));
    }
    engine::StoreService::Of(world);
    engine::AssetRegistry& registry = engine::AssetRegistry::Of(world);
    if (m_Options.contentDirectory)
    {
        registry.SetContentDirectory(*m_Options.contentDirectory);
    }
    engine::PublisherSdk::Install(world, m_Options.dataDirectory);

    engine::Scene& boot = world.Scenes().CreateScene("Boot");
    world.Scenes().SetActiveScene(boot.GetHandle());
    boot.CreateObject("Save").AddComponent<GameFlow::SaveManager>();
    LevelBuilder::Register(world, m_Options.level, m_Options.levelIndex);
    engine::AsyncOperation load = world.Scenes().LoadSceneAsync(m_Options.level);
    for (int i = 0; i < 10 && !load.IsDone(); ++i)
    {
        Frame(true);
    }
    if (load.Failed())
    {
        return engine::Status::Fail(load.Error());
    }
    if (!load.IsDone())
    {
        return engine::Status::Fail(m_Options.level + ": the level did not finish loading");
    }
    engine::Scene* battle = world.Scenes().GetSceneByPath(m_Options.level);
    world.Scenes().SetActiveScene(battle->GetHandle());
    Frame(true); // the battleground lays its tiles on start

    auto timerData = Asset<TimerSO>(world, "data/Timer");
    auto timeOver = Asset<VoidEventChannelSO>(world, "data/channels/TimeOver");
    if (!timerData || !timeOver)
    {
        return engine::Status::Fail(!timerData ? timerData.Error() : timeOver.Error());
    }
    {
        // The countdown the battle screen would show.
        engine::ConstructionScope scope(world);
        engine::SceneObject& hud = boot.CreateObject("Hud");
        auto& label = hud.AddComponent<engine::TextLabel>();
        auto& timer = hud.AddComponent<TimerUI>();
        timer.m_TimerText = &label;
        timer.m_TimerSO = timerData.Value();
        timer.m_TimeOverEventSO = timeOver.Value();
    }
    GameManager::Instance(world).StartGame();
    m_Stats = std::make_unique<MatchStats>(world);
    if (!m_Stats->Attach())
    {
        return engine::Status::Fail(m_Options.level + ": the battle was not laid out");
    }
    AutoplaySettings bot;
    bot.skill = m_Options.skill;
    bot.seed = m_Options.seed;
    m_Bot = std::make_unique<AutoplayBot>(world, bot);
    return engine::Status::Ok();
}

bool HeadlessMatch::Frame(bool driveBot)
{
    if (m_Replayer)
    {
        if (m_Replayer->Done())
        {
            return false;
        }
        return m_Replayer->StepFrame();
    }
    if (driveBot && m_Options.autoplay && m_Bot)
    {
        m_Bot->BeforeFrame();
    }
    m_World->Tick(m_Options.frameDelta);
    if (m_Recorder)
    {
        m_Recorder->AfterFrame();
    }
    return true;
}

bool HeadlessMatch::Step(bool driveBot)
{
    const bool ran = Frame(driveBot);
    m_Stats->Poll();
    ++m_Frames;
    // A replay ends with its recording (or at the first frame that differs).
    return ran && !m_Stats->Finished() && !(m_Replayer && m_Replayer->Done());
}

const engine::InputLog* HeadlessMatch::Recording() const
{
    return m_Recorder ? &m_Recorder->Log() : nullptr;
}

const MatchFigures& HeadlessMatch::Run(std::int64_t maxFrames)
{
    while (m_Frames < maxFrames && Step())
    {
    }
    return m_Stats->Figures();
}
