/*
 * Tests that a session of input can be recorded, written as text, read back and replayed to the
 * same state. Record drives a seeded world for 40 frames while InputRecorder notes the input, the
 * odd frame time and a hash of the state after each frame. InputReplayer then feeds the log to a
 * fresh world and compares hashes frame by frame, stopping at the first that differs. Both worlds
 * must be set up alike, so both go through Quiet and AddWalker and share HashWalkers. The other
 * tests check the text format, its error messages and file handling.
 */
#include "engine/input/InputSystem.h"
#include "engine/replay/InputLog.h"
#include "engine/replay/InputRecorder.h"
#include "engine/replay/InputReplayer.h"
#include "engine/replay/StateHash.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TempDirectory.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <sys/stat.h>

namespace
{

using engine::InputLog;
using engine::InputRecord;
using engine::InputRecordKind;
using engine::Key;

// A walker whose path depends on the axes, the taps and the world's random draws, so that any
// difference in input, timing or randomness shows in its position.
class Walker : public engine::Component
{
public:
    void OnEnable() override { engine::InputSystem::Of(GetWorld()).FingerTap.Connect<&Walker::OnTap>(this); }
    void OnDisable() override { engine::InputSystem::Of(GetWorld()).FingerTap.Disconnect<&Walker::OnTap>(this); }
    void Update() override
    {
        const engine::Vector2 axes = engine::InputSystem::Of(GetWorld()).GetMoveAxes();
        engine::Vector3 p = GetTransform().GetPosition();
        p += engine::Vector3{axes.x, 0.0f, axes.y} * GetWorld().Time().DeltaTime() * 3.0f;
        GetTransform().SetPosition(p);
    }
    void OnTap(const engine::Finger&)
    {
        engine::Vector3 p = GetTransform().GetPosition();
        // A number is drawn only on a tap, so a lost or extra tap changes the generator's state
        // for the later frames too.
        p.y += GetWorld().GetRandom().Range(0.0f, 1.0f);
        GetTransform().SetPosition(p);
    }
};

// The recorder and the replayer must use the same function, and the order of the Add calls is part
// of the hash. Frame count, time and random state go in beside the position, so a stray draw or a
// wrong frame time shows even while the walker stands still. Without a Walker the position is left
// out.
std::uint64_t HashWalkers(engine::World& world)
{
    engine::StateHash h;
    h.Add(world.Time().FrameCount());
    h.Add(world.Time().TimeAsDouble());
    h.Add(world.GetRandom().GetState());
    if (Walker* w = world.FindComponent<Walker>())
    {
        h.Add(w->GetTransform().GetPosition());
    }
    return h.Value();
}

engine::WorldSettings Quiet(std::uint64_t seed)
{
    engine::WorldSettings s;
    s.echoLog = false;
    s.seed = seed;
    return s;
}

void AddWalker(engine::World& world)
{
    // The input service is fetched before the walker's OnEnable connects to it, so recording and
    // replay meet it at the same point.
    engine::InputSystem::Of(world);
    world.CreateObject("Walker").AddComponent<Walker>();
}

// A session: some frames of steering, two taps, a key, a slow frame in the middle.
InputLog Record(std::uint64_t seed)
{
    engine::World world(Quiet(seed));
    AddWalker(world);
    // The third argument is the usual frame time; a tick of this length leaves no delta entry in
    // the log, so only frame 20 gets one.
    engine::InputRecorder recorder(world, &HashWalkers, 1.0f / 60.0f);
    engine::InputSystem& input = engine::InputSystem::Of(world);
    // Frames count from 1 and input is given before the Tick it belongs to, so the stick set at
    // frame 3 first shows in the hash of frame 3. AfterFrame must follow each Tick, as the log
    // needs one hash per frame.
    for (int frame = 1; frame <= 40; ++frame)
    {
        if (frame == 3)
        {
            input.SetGamepadStick({0.75f, -0.5f});
        }
        if (frame == 10 || frame == 25)
        {
            input.PointerDown(4, {100.0f, 200.0f});
        }
        if (frame == 11 || frame == 26)
        {
            input.PointerUp(4, {101.5f, 200.25f});
        }
        if (frame == 18)
        {
            input.KeyDown(Key::A);
        }
        if (frame == 30)
        {
            input.CancelAll();
        }
        world.Tick(frame == 20 ? 0.05f : 1.0f / 60.0f);
        recorder.AfterFrame();
    }
    recorder.Log().SetSetting("level", "levels/test small");
    return recorder.Log();
}

TEST(ReplayLog, TextReadsBackAsTheSameLog)
{
    const InputLog log = Record(77);
    ASSERT_EQ(log.frames, 40);
    ASSERT_EQ(log.hashes.size(), 40u);
    ASSERT_EQ(log.deltas.size(), 1u) << "only the slow frame is noted";
    EXPECT_EQ(log.deltas[0].frame, 20);
    // One stick, two pointer downs, two pointer ups, one key down and one cancel make seven.
    EXPECT_EQ(log.events.size(), 7u);
    const std::string text = log.ToText();
    auto back = InputLog::Parse(text, "session.replay");
    ASSERT_TRUE(back) << back.Error();
    EXPECT_EQ(back.Value(), log) << text;
    ASSERT_NE(back.Value().Setting("level"), nullptr);
    EXPECT_EQ(*back.Value().Setting("level"), "levels/test small") << "a setting keeps its spaces";
}

TEST(ReplayLog, ExtremeFloatsSurviveTheText)
{
    InputLog log;
    log.frames = 1;
    log.hashes = {std::numeric_limits<std::uint64_t>::max()};
    // Values such as the smallest denormal and -0.1 have no short exact decimal form, so the text
    // must carry enough digits to give back the same float. Key::Count fills the key field where
    // the kind has no key.
    log.events.push_back({1, InputRecord{InputRecordKind::GamepadStick, Key::Count, 0,
                                         {std::numeric_limits<float>::denorm_min(), -0.1f}}});
    log.events.push_back({1, InputRecord{InputRecordKind::PointerMove, Key::Count, -1, {1e-7f, 12345.678f}}});
    log.events.push_back({1, InputRecord{InputRecordKind::GamepadAimStick, Key::Count, 0, {-1.0f, 0.25f}}});
    log.events.push_back({1, InputRecord{InputRecordKind::KeyDown, Key::L, 0, {}}});
    auto back = InputLog::Parse(log.ToText(), "x");
    ASSERT_TRUE(back) << back.Error();
    EXPECT_EQ(back.Value(), log);
}

struct BadLog
{
    const char* name;
    std::string text;
    std::string expected;
};

class ReplayLogErrors : public ::testing::TestWithParam<BadLog>
{
};

// The whole message is compared, so a change of wording or line number fails here. A fault in one
// line is reported as file:line; a fault of the file as a whole, such as a missing 'frames' line,
// names just the file.
TEST_P(ReplayLogErrors, NameFileAndLine)
{
    auto parsed = InputLog::Parse(GetParam().text, "r.replay");
    ASSERT_FALSE(parsed) << GetParam().name;
    EXPECT_EQ(parsed.Error(), GetParam().expected) << GetParam().name;
}

const std::string kHead = "groundbreak-replay 1\nseed 3\nframes 2\n";

INSTANTIATE_TEST_SUITE_P(
    Replay, ReplayLogErrors,
    ::testing::Values(
        BadLog{"empty", "", "r.replay: empty; a replay file begins with 'groundbreak-replay 1'"},
        BadLog{"not a replay", "{\"name\": 1}\n",
               "r.replay:1: not a replay file (it should begin with 'groundbreak-replay 1')"},
        BadLog{"newer version", "groundbreak-replay 9\n",
               "r.replay:1: format version 9 is not supported (this build reads 1)"},
        BadLog{"unknown call", kHead + "frame 1 jump 3\n", "r.replay:4: unknown input call 'jump'"},
        BadLog{"unknown key", kHead + "frame 1 key-down Q\n", "r.replay:4: unknown key 'Q'"},
        BadLog{"bad number", kHead + "frame 1 stick 0.5 up\n", "r.replay:4: expected the stick's y, found 'up'"},
        BadLog{"missing value", kHead + "frame 1 pointer-down 1 30\n",
               "r.replay:4: expected the pointer's y (pixels) after the last word"},
        BadLog{"frames go back", kHead + "frame 2 cancel-all\nframe 1 cancel-all\n",
               "r.replay:5: frame 1 comes after frame 2 (frames count from 1 and never go back)"},
        BadLog{"hash out of turn", kHead + "hash 2 00ff\n", "r.replay:4: hash of frame 2 where frame 1 was due"},
        BadLog{"cut short", kHead + "hash 1 00ff\n",
               "r.replay: holds the state of 1 of its 2 frames (the file is cut short)"},
        BadLog{"no frame count", "groundbreak-replay 1\nhash 1 0\n",
               "r.replay: the 'frames' line is missing (the file may be cut short)"},
        BadLog{"trailing word", kHead + "frame 1 cancel-all now\n",
               "r.replay:4: unexpected 'now' at the end of the line"},
        BadLog{"last line cut", kHead + "hash 1 00ff\nha", "r.replay:5: the file is cut short in the middle of a line"}),
    [](const auto& info)
    {
        // GoogleTest takes only letters, digits and underscores in a case name, and the results
        // must stay distinct: "bad number" becomes bad_number. The cast below matters because
        // isalnum is undefined for a negative char.
        std::string name = info.param.name;
        for (char& c : name)
        {
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

// A replay file is input like any other: a pipe, a device or a runaway file is refused before
// a byte is read, and a saved log replaces the old file whole.
TEST(ReplayLog, LoadsOnlyRegularFilesAndSavesThroughATemporaryFile)
{
    engine::testing::TempDirectory dir("gb-replay");
    // A plain open of a FIFO for reading waits for a writer, and none comes here, so Load has to
    // check the file's type first or the test would hang. Reading /dev/zero would never reach an
    // end.
    ASSERT_EQ(mkfifo((dir / "pipe.rec").c_str(), 0600), 0);
    auto fromPipe = engine::InputLog::Load(dir / "pipe.rec");
    ASSERT_FALSE(fromPipe);
    EXPECT_NE(fromPipe.Error().find("it is a pipe (FIFO), not a regular file"), std::string::npos) << fromPipe.Error();
    auto fromZero = engine::InputLog::Load("/dev/zero");
    ASSERT_FALSE(fromZero);
    EXPECT_NE(fromZero.Error().find("/dev/zero: cannot read: it is a device"), std::string::npos) << fromZero.Error();

    engine::InputLog log;
    log.frames = 1;
    log.hashes = {0x1234};
    // The temporary stream closes at the end of this statement, so the old text is in the file
    // before Save replaces it.
    std::ofstream(dir / "match.rec") << "an older recording";
    ASSERT_TRUE(log.Save(dir / "match.rec"));
    auto loaded = engine::InputLog::Load(dir / "match.rec");
    ASSERT_TRUE(loaded) << loaded.Error();
    EXPECT_EQ(loaded.Value(), log);
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path()))
    {
        ++files;
    }
    // The two are pipe.rec and match.rec.
    EXPECT_EQ(files, 2u) << "no temporary file left beside it";
}

TEST(ReplayRun, SameSeedAndInputEndInTheSameState)
{
    const InputLog log = Record(5);
    engine::World world(Quiet(5));
    AddWalker(world);
    engine::InputReplayer replay(world, log, &HashWalkers);
    EXPECT_TRUE(replay.Run());
    EXPECT_EQ(replay.FramesRun(), 40);
    EXPECT_FALSE(replay.FirstDivergence().has_value());
    EXPECT_EQ(replay.ReplayedHash(), log.hashes.back());
}

TEST(ReplayRun, ReportsTheFirstFrameThatDiffers)
{
    InputLog log = Record(5);
    // A stick a hair off shows from the frame it lands in.
    for (engine::InputLogEvent& e : log.events)
    {
        // Just one stick event is recorded, at frame 3, so frames 1 and 2 still match their
        // hashes.
        if (e.record.kind == InputRecordKind::GamepadStick)
        {
            e.record.value.x = 0.7500001f;
        }
    }
    engine::World world(Quiet(5));
    AddWalker(world);
    engine::InputReplayer replay(world, log, &HashWalkers);
    EXPECT_FALSE(replay.Run());
    ASSERT_TRUE(replay.FirstDivergence().has_value());
    EXPECT_EQ(*replay.FirstDivergence(), 3);
    EXPECT_EQ(replay.FramesRun(), 3) << "the replay stops at the first difference";
}

TEST(ReplayRun, AnotherSeedDivergesAtTheFirstRandomDraw)
{
    const InputLog log = Record(5);
    InputLog other = log;
    engine::World world(Quiet(6));
    AddWalker(world);
    // The log's seed follows the world's, so the two agree and the recorded hashes alone tell the
    // runs apart. No tap comes before frame 10, yet frame 1 differs already, because HashWalkers
    // adds the generator's state and not just what was drawn from it.
    other.seed = 6;
    engine::InputReplayer replay(world, other, &HashWalkers);
    EXPECT_FALSE(replay.Run());
    EXPECT_EQ(replay.FirstDivergence(), std::optional<std::int64_t>(1)) << "the random state is part of the hash";
}

TEST(ReplayHash, EveryBitCounts)
{
    engine::StateHash a;
    engine::StateHash b;
    a.Add(1.0f);
    b.Add(std::nextafter(1.0f, 2.0f));
    EXPECT_NE(a.Value(), b.Value());
    engine::StateHash c;
    engine::StateHash d;
    c.Add(std::int32_t{1});
    c.Add(std::int32_t{2});
    d.Add(std::int32_t{2});
    d.Add(std::int32_t{1});
    EXPECT_NE(c.Value(), d.Value()) << "order matters";
    engine::StateHash e;
    engine::StateHash f;
    f.Add(std::int32_t{0});
    EXPECT_NE(e.Value(), f.Value()) << "a zero added is not nothing";
}

} // namespace
