#pragma once

#include "engine/core/Result.h"
#include "engine/core/Signal.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/scene/Scene.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine
{

class World;

/// Fills a freshly created scene; returns a failure (naming what is wrong) to abort the load.
using SceneBuilder = std::function<Status(Scene&)>;

/// Loads, creates and unloads the world's scenes. Several scenes are loaded at once and one is
/// active: new objects go into the active scene. Scenes are built by builders registered under
/// a path. Loads and unloads are asynchronous: a load builds its scene on the next frame (every
/// Awake/OnEnable runs then, and the scene-loaded notice follows) and reports done the frame
/// after; an unload destroys the scene's objects on the next frame. The persistent scene holds
/// objects marked to survive unloads and is never unloaded.
class SceneManager
{
public:
    explicit SceneManager(World& world);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    /// Registers (or replaces) the builder of `path`.
    void RegisterBuilder(const std::string& path, SceneBuilder builder);
    /// True when a builder is registered under `path`.
    bool HasBuilder(const std::string& path) const;

    /// Creates an empty, loaded scene at once (it becomes active when it is the first).
    Scene& CreateScene(std::string name);
    /// Starts loading the scene registered under `path` on top of the loaded ones. An unknown
    /// path or a failing builder finishes the operation as failed, with an error logged.
    AsyncOperation LoadSceneAsync(const std::string& path);
    /// Starts unloading a scene; an invalid handle or the persistent scene finishes at once as failed.
    AsyncOperation UnloadSceneAsync(SceneHandle scene);

    /// The active scene (never null once a scene exists).
    Scene* GetActiveScene() const;
    /// Makes a loaded scene the active one; false for an invalid handle.
    bool SetActiveScene(SceneHandle scene);
    /// The loaded scene with that handle, or null.
    Scene* GetScene(SceneHandle scene) const;
    /// True while the scene is loaded.
    bool IsValid(SceneHandle scene) const { return GetScene(scene) != nullptr; }
    /// The first loaded scene loaded from `path`, or null.
    Scene* GetSceneByPath(const std::string& path) const;
    /// Loaded scenes in load order (the persistent scene excluded).
    const std::vector<std::unique_ptr<Scene>>& GetLoadedScenes() const { return m_Scenes; }
    /// The scene of persistent objects (created on first use).
    Scene& GetPersistentScene();
    /// The persistent scene if it exists.
    Scene* FindPersistentScene() const { return m_Persistent.get(); }

    /// Raised after a loaded scene has been built and its components created.
    Signal<Scene&> SceneLoaded;

    /// Advances pending loads and unloads (called once per frame by the world).
    void ProcessOperations();
    /// Unloads every scene at once, the persistent scene last (world teardown).
    void UnloadAll();

private:
    struct Pending
    {
        enum class Kind
        {
            Load,
            Unload
        } kind;
        std::string path;
        SceneHandle scene;
        AsyncOperation op;
        int stage = 0;
    };

    void UnloadNow(SceneHandle scene);

    World& m_World;
    std::unordered_map<std::string, SceneBuilder> m_Builders;
    std::vector<std::unique_ptr<Scene>> m_Scenes;
    std::unique_ptr<Scene> m_Persistent;
    std::vector<Pending> m_Pending;
    std::uint32_t m_NextId = 1;
    std::uint32_t m_ActiveId = 0;
};

} // namespace engine
