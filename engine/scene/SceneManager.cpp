/*
 * Queues scene loads and unloads and carries them out when ProcessOperations runs. A load that
 * succeeds takes two passes: the first creates the scene, runs its builder and raises SceneLoaded,
 * the second marks the operation done. An unload takes one. Callbacks can start operations or
 * create scenes midway, so the code keeps handles and indices and looks entries up again after
 * builders and OnDestroy handlers have run.
 */
#include "engine/scene/SceneManager.h"

#include "engine/scene/ConstructionScope.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace engine
{

namespace
{
// Takes the text between the last slash and the last dot. For "levels/town.scene" begin is 7 and
// end is 11, giving "town". In "v1.2/town" the dot at 2 lies before begin at 5, so end becomes the
// full size 9 and the result is again "town".
std::string NameFromPath(const std::string& path)
{
    std::size_t begin = path.find_last_of('/');
    begin = begin == std::string::npos ? 0 : begin + 1;
    std::size_t end = path.find_last_of('.');
    if (end == std::string::npos || end < begin)
    {
        end = path.size();
    }
    return path.substr(begin, end - begin);
}
} // namespace

SceneManager::SceneManager(World& world) : m_World(world) {}

SceneManager::~SceneManager()
{
    UnloadAll();
}

void SceneManager::RegisterBuilder(const std::string& path, SceneBuilder builder)
{
    m_Builders[path] = std::move(builder);
}

bool SceneManager::HasBuilder(const std::string& path) const
{
    return m_Builders.count(path) != 0;
}

Scene& SceneManager::CreateScene(std::string name)
{
    m_Scenes.push_back(std::make_unique<Scene>(m_World, m_NextId++, std::move(name), std::string()));
    Scene& scene = *m_Scenes.back();
    // Id 0 means no active scene; real ids start at 1.
    if (m_ActiveId == 0)
    {
        m_ActiveId = scene.GetHandle().id;
    }
    return scene;
}

AsyncOperation SceneManager::LoadSceneAsync(const std::string& path)
{
    AsyncOperation op;
    // The path is not checked here; an unregistered one fails when the entry is processed.
    m_Pending.push_back(Pending{Pending::Kind::Load, path, {}, op, 0});
    return op;
}

AsyncOperation SceneManager::UnloadSceneAsync(SceneHandle scene)
{
    AsyncOperation op;
    if (!IsValid(scene))
    {
        auto& st = op.Mutable();
        st.done = true;
        st.failed = true;
        st.error = "cannot unload: the scene is not loaded";
        return op;
    }
    m_Pending.push_back(Pending{Pending::Kind::Unload, std::string(), scene, op, 0});
    return op;
}

Scene* SceneManager::GetActiveScene() const
{
    return GetScene(SceneHandle{m_ActiveId});
}

bool SceneManager::SetActiveScene(SceneHandle scene)
{
    if (!IsValid(scene))
    {
        return false;
    }
    m_ActiveId = scene.id;
    return true;
}

Scene* SceneManager::GetScene(SceneHandle scene) const
{
    if (scene.id == 0)
    {
        return nullptr;
    }
    for (const auto& s : m_Scenes)
    {
        if (s->GetHandle() == scene)
        {
            return s.get();
        }
    }
    if (m_Persistent && m_Persistent->GetHandle() == scene)
    {
        return m_Persistent.get();
    }
    return nullptr;
}

Scene* SceneManager::GetSceneByPath(const std::string& path) const
{
    for (const auto& s : m_Scenes)
    {
        if (s->GetPath() == path)
        {
            return s.get();
        }
    }
    return nullptr;
}

Scene& SceneManager::GetPersistentScene()
{
    if (!m_Persistent)
    {
        // Shares the id counter with ordinary scenes but stays out of m_Scenes, so GetSceneByPath,
        // UnloadNow and the choice of a new active scene pass it over.
        m_Persistent = std::make_unique<Scene>(m_World, m_NextId++, "Persistent", std::string());
    }
    return *m_Persistent;
}

void SceneManager::ProcessOperations()
{
    // Operations started while these run wait for the next frame.
    const std::size_t count = m_Pending.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        Pending& p = m_Pending[i];
        AsyncOperation::State& st = p.op.Mutable();
        if (st.done)
        {
            continue;
        }
        if (p.kind == Pending::Kind::Unload)
        {
            UnloadNow(m_Pending[i].scene);
            // Fetched again because OnDestroy handlers may have queued operations and reallocated
            // m_Pending.
            AsyncOperation::State& s2 = m_Pending[i].op.Mutable();
            s2.progress = 1.0f;
            s2.done = true;
            continue;
        }
        if (p.stage == 1)
        {
            st.progress = 1.0f;
            st.done = true;
            continue;
        }
        auto builder = m_Builders.find(p.path);
        if (builder == m_Builders.end())
        {
            st.done = true;
            st.failed = true;
            st.error = "no scene is registered under '" + p.path + "'";
            m_World.GetLog().Error(st.error);
            continue;
        }
        m_Scenes.push_back(std::make_unique<Scene>(m_World, m_NextId++, NameFromPath(p.path), p.path));
        Scene& scene = *m_Scenes.back();
        const SceneHandle handle = scene.GetHandle();
        if (m_ActiveId == 0)
        {
            m_ActiveId = handle.id;
        }
        Status built = Status::Ok();
        {
            // The scope closes before the result is checked, so components wake even when the
            // builder fails; UnloadNow then takes them down.
            ConstructionScope scope(m_World);
            built = builder->second(scene);
        }
        // The builder may have started further operations; re-fetch the entry.
        Pending& again = m_Pending[i];
        AsyncOperation::State& s2 = again.op.Mutable();
        if (!built)
        {
            s2.done = true;
            s2.failed = true;
            s2.error = "scene '" + again.path + "' failed to build: " + built.Error();
            m_World.GetLog().Error(s2.error);
            UnloadNow(handle);
            continue;
        }
        s2.progress = 0.9f;
        again.stage = 1;
        if (Scene* loaded = GetScene(handle))
        {
            SceneLoaded.Raise(*loaded);
        }
    }
    // Loads that have just reached stage 1 and entries added during the loop are not done, so they
    // stay for the next pass.
    m_Pending.erase(std::remove_if(m_Pending.begin(), m_Pending.end(), [](Pending& p) { return p.op.IsDone(); }),
                    m_Pending.end());
}

void SceneManager::UnloadNow(SceneHandle handle)
{
    auto it = std::find_if(m_Scenes.begin(), m_Scenes.end(),
                           [&](const std::unique_ptr<Scene>& s) { return s->GetHandle() == handle; });
    if (it == m_Scenes.end())
    {
        return;
    }
    (*it)->DestroyAllObjects();
    // Look the scene up again: OnDestroy handlers may have created or unloaded scenes.
    it = std::find_if(m_Scenes.begin(), m_Scenes.end(),
                      [&](const std::unique_ptr<Scene>& s) { return s->GetHandle() == handle; });
    if (it == m_Scenes.end())
    {
        return;
    }
    // Taken out of the list before it is destroyed, so handle lookups no longer find it while its
    // destructor runs.
    std::unique_ptr<Scene> doomed = std::move(*it);
    m_Scenes.erase(it);
    if (m_ActiveId == handle.id)
    {
        // The first remaining scene takes over: with scenes 1, 2 and 3 loaded and 1 active,
        // unloading 1 activates 2.
        m_ActiveId = m_Scenes.empty() ? 0 : m_Scenes.front()->GetHandle().id;
    }
    doomed.reset();
}

void SceneManager::UnloadAll()
{
    // Tested afresh each round, since OnDestroy handlers may create scenes during the unload.
    while (!m_Scenes.empty())
    {
        UnloadNow(m_Scenes.back()->GetHandle());
    }
    if (m_Persistent)
    {
        m_Persistent->DestroyAllObjects();
        m_Persistent.reset();
    }
    m_Pending.clear();
}

} // namespace engine
