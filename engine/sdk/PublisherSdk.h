#pragma once

#include "engine/core/Handle.h"
#include "engine/core/PrivateFolder.h"
#include "engine/scene/WorldService.h"
#include "engine/sdk/AnalyticsEvent.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

class World;

/// A local stand-in for the publisher's SDK: no network. Initialize reports ready on the next
/// frame, on the main thread (at the start of that frame), to every ready listener; a listener
/// registered after that is told at the start of the next frame. Listeners are component
/// operations held by weak handle, so a listener destroyed before ready is simply skipped. The
/// level notices are kept in memory and appended, one JSON object per line, to
/// `analytics.jsonl` in the data directory; a file that cannot be written is reported in the
/// log and the notice is still kept. The file is capped: past 1 MiB it becomes
/// `analytics.jsonl.1` (replacing the older one) and a new file begins. It is opened without
/// following a symlink, so a link planted in its place is refused, never written through.
/// Without a data directory the notices go to a private folder of the run's own (see
/// PrivateFolder), removed with the service. Ownership: a world service; installed once with
/// the data directory (the store's data-directory resolver gives it).
class PublisherSdk : public WorldService
{
public:
    /// Name of the analytics file inside the data directory.
    static constexpr const char* kAnalyticsFile = "analytics.jsonl";
    /// Size past which the analytics file is rotated (bytes).
    static constexpr std::uintmax_t kMaxAnalyticsBytes = 1024 * 1024;

    /// Creates the stand-in writing under `dataDirectory` (created when missing; empty: a
    /// private folder of this run).
    PublisherSdk(World& world, std::filesystem::path dataDirectory);

    /// Adds the stand-in to `world` (once) and returns it; an empty `dataDirectory` means a
    /// private folder of this run, removed at the end.
    static PublisherSdk& Install(World& world, std::filesystem::path dataDirectory = {});
    /// The world's stand-in, or null when none was installed.
    static PublisherSdk* Find(World& world);

    /// Calls `Method` of `owner` when the SDK is ready (once per registration).
    template <auto Method, typename T>
    void AddReadyListener(T* owner)
    {
        m_Listeners.push_back(Listener{owner, &Thunk<Method, T>, false});
    }
    /// Asks the SDK to initialise; ready follows on the next frame. Later calls are ignored.
    void Initialize();
    /// True once ready was reported.
    bool IsReady() const { return m_Ready; }

    /// The level-started notice.
    void LevelStarted(LevelType type, std::int64_t level, std::string_view text = {});
    /// The level-completed notice.
    void LevelCompleted(LevelType type, std::int64_t level, std::string_view text = {});
    /// The level-failed notice.
    void LevelFailed(LevelType type, std::int64_t level, std::string_view text = {});

    /// Every notice recorded since the start, in order.
    const std::vector<AnalyticsEvent>& GetEvents() const { return m_Events; }
    /// The analytics file.
    const std::filesystem::path& GetAnalyticsPath() const { return m_AnalyticsPath; }

    /// Reports ready when it is due.
    void OnFrameBegin() override;

private:
    using Thunk_t = void (*)(Object*);
    struct Listener
    {
        Handle<Object> owner;
        Thunk_t call;
        bool told;
    };

    template <auto Method, typename T>
    static void Thunk(Object* owner)
    {
        (static_cast<T*>(owner)->*Method)();
    }

    void Record(LevelNotice notice, LevelType type, std::int64_t level, std::string_view text);
    bool Append(const std::string& line);

    World& m_World;
    std::optional<PrivateFolder> m_Private; // the notices' folder when no data directory was given
    std::filesystem::path m_AnalyticsPath;
    std::vector<Listener> m_Listeners;
    std::vector<AnalyticsEvent> m_Events;
    std::int64_t m_InitializeFrame = -1;
    bool m_Ready = false;
};

} // namespace engine
