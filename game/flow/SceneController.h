#pragma once

#include "engine/scene/Scene.h"
#include "engine/scene/Task.h"

#include <string>

namespace engine
{
class World;
} // namespace engine

namespace GameFlow
{

/// Keeps the boot scene loaded for the whole run and at most one level scene on top of it:
/// loads level scenes additively, makes the newest one active and unloads the last one before
/// the next load or on the way back to the menu. It never unloads the scene it was given at
/// construction. Every operation but LoadNewSceneAdditive is a frame task for the caller to
/// run (on the task runner) and wait for. Repeated unloads are harmless: once the last scene
/// is gone, unloading again does nothing until the next load.
///
/// A load the engine reports as failed (no builder under the path, a level file that does not
/// read) loads nothing: the engine has logged why, LastLoadError() keeps the message and the
/// last scene stays what it was (stale, after the unload before it). Ownership: a plain object
/// owned by the sequence manager; names scenes by handle only.
class SceneController
{
public:
    /// A controller that never unloads `neverUnloadScene` (the boot scene), which also counts
    /// as the last scene until the first load.
    SceneController(engine::World& world, engine::SceneHandle neverUnloadScene);

    /// Unloads the last scene, then loads `scenePath` additively and makes it active. An empty
    /// path throws engine::FatalError "scene is invalid!" before anything is unloaded.
    engine::Task LoadScene(std::string scenePath);
    /// Unloads the last scene, then creates an empty active scene named `sceneName`. An empty
    /// name throws engine::FatalError "scene is invalid!" before anything is unloaded.
    engine::Task LoadNewScene(std::string sceneName);
    /// Unloads `scene`, unless the last scene is no longer loaded.
    engine::Task UnloadScene(engine::SceneHandle scene);
    /// Loads `scenePath` on top of the loaded scenes, then makes it the last and active scene.
    engine::Task LoadSceneAdditive(std::string scenePath);
    /// Creates an empty scene named `sceneName` at once and makes it the last and active scene.
    void LoadNewSceneAdditive(const std::string& sceneName);
    /// Unloads the last scene unless it is the scene that is never unloaded.
    engine::Task UnloadLastScene();

    /// The scene loaded (or created) last; stale (invalid) after it was unloaded.
    engine::SceneHandle LastScene() const { return m_LastScene; }
    /// The scene that stays loaded.
    engine::SceneHandle NeverUnloadScene() const { return m_NeverUnloadScene; }
    /// Why the last load failed; empty when it succeeded.
    const std::string& LastLoadError() const { return m_LastLoadError; }
    /// The world whose scenes it loads.
    engine::World& World() const { return m_World; }

private:
    engine::World& m_World;
    engine::SceneHandle m_LastScene;
    engine::SceneHandle m_NeverUnloadScene;
    std::string m_LastLoadError;
};

} // namespace GameFlow
