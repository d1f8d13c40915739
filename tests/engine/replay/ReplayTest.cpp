#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/replay/ReplayFile.h"
#include "engine/replay/ReplayPlayer.h"
#include "engine/replay/ReplayRecorder.h"
#include "support/TempFolder.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using fb::Engine;
using fb::ReplayEvent;
using fb::ReplayFile;

// Compares representations instead of values: unlike ==, it tells 0.0 from -0.0 and accepts a NaN
// with the same bits.
bool sameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(ReplayFile, ReadsBackWhatItWroteBitForBit) {
    ReplayFile f;
    f.scene = "Game-qz";
    f.seed = 4000000000u;
    f.draws = ReplayFile::MaxDraws;
    f.time = {1.0 / 3, 0.1, 7e-300, 0.25, 0.019999999, 1.0 / 60, 1.0 / 59, 42, 77};
    f.screenW = 540;
    f.screenH = 960;
    f.network = true;
    f.clockSet = true;
    f.clockMicros = -5;
    f.clockOffset = -330;
    f.held.pointer = {0.1f, -999999.94f};
    f.held.pointerHeld = true;
    f.held.touchActive = true;
    f.held.phase = fb::TouchPhase::Moved;
    f.held.keys[static_cast<size_t>(fb::Key::Space)] = true;
    f.pending.push_back({fb::InputEvent::Kind::PUp, {1.5f, 2.25f}});
    f.keys = {{"Coins", int32_t{-2147483647 - 1}},
              {"Name with space", std::string("50% Meera\n\xC3\xA9")},
              {"Empty", std::string()}};
    f.startDigest = 18446744073709551615ull;
    ReplayEvent down;
    down.frame = 3;
    down.input = {fb::InputEvent::Kind::PDown, {1e-7f, 1079.5f}};
    ReplayEvent text;
    text.frame = 3;
    text.input = {fb::InputEvent::Kind::Text, {}, fb::Key::Escape, "a b%c"};
    ReplayEvent key;
    key.frame = 9;
    key.input = {fb::InputEvent::Kind::KeyUp, {}, fb::Key::Backspace};
    ReplayEvent net;
    net.frame = 10;
    net.kind = ReplayEvent::Kind::Network;
    ReplayEvent clock;
    clock.frame = 4000;
    clock.kind = ReplayEvent::Kind::Clock;
    clock.clockSet = false;
    clock.clockMicros = 1798137888227106;
    clock.clockOffset = 60;
    ReplayEvent screen;
    screen.frame = 4000;
    screen.kind = ReplayEvent::Kind::Screen;
    screen.screenW = 1080;
    screen.screenH = 1920;
    f.events = {down, text, key, net, clock, screen};
    f.shots = {{3, 90}, {100, 100}};
    f.endFrame = 5000;

    const std::string text1 = f.write();
    std::string error;
    auto back = ReplayFile::parse(text1, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->write(), text1);
    EXPECT_TRUE(sameBits(back->time.realtime, 7e-300));
    EXPECT_TRUE(sameBits(back->time.fixedAccumulator, 0.019999999));
    EXPECT_EQ(back->held.pointer.y, -999999.94f);
    EXPECT_EQ(back->keys[1].second, f.keys[1].second);
    EXPECT_EQ(back->keys[2].second, ReplayFile::Value(std::string()));
    EXPECT_EQ(back->events[1].input.text, "a b%c");
    EXPECT_EQ(back->events[4].frame, 4000u);
    EXPECT_EQ(back->events[2].input.key, fb::Key::Backspace);
    EXPECT_EQ(back->startDigest, f.startDigest);
}

TEST(ReplayFile, RefusesWhatItCannotReadWithTheLine) {
    ReplayFile f;
    f.scene = "MatchAI";
    f.endFrame = 10;
    const std::string good = f.write();
    const struct {
        std::string text;
        const char* says;
    } cases[] = {
        {"", "empty"},
        {"hello\n", "line 1: not a replay"},
        {"fbreplay 2\n", "line 1: a replay of version 2"},
        {good.substr(0, good.find("end")), "cut short"},
        {good + "1 m 0 0\n", "after \"end\""},
        {std::string(good).replace(good.find("seed 0 0"), 8, "seed x 0"), "line 3: a damaged \"seed\""},
        {std::string(good).insert(good.find("end"), "shot 5 4\n"), "rest before it starts"},
        {std::string(good).insert(good.find("end"), "2 q 1\n"), "unknown event \"q\""},
        {std::string(good).insert(good.find("end"), "0 k Banana\n"), "damaged"},
        {std::string(good).insert(good.find("end"), "1 d nan 5\n"), "not finite in a \"1\" line"},
        {std::string(good).insert(good.find("end"), "1 m 3 -inf\n"), "not finite"},
        {std::string(good).replace(good.find("held 0 0"), 8, "held NaN 0"), "not finite in a \"held\""},
        {std::string(good).replace(good.find("end 10"), 6, "end 50000000"), "the end lies 50000000 frames"},
        {std::string(good).insert(good.find("end"), "216001 d 1 1\n"), "216001 frames after the one before"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ReplayFile::parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.says), std::string::npos) << "said: " << error;
    }
    // What a refusal quotes of the file is cut short and shows control bytes as escapes.
    for (const std::string& junk : {std::string(500, 'z'), std::string(300, '7') + " d 1 1\x1b[2J"}) {
        std::string error;
        EXPECT_FALSE(ReplayFile::parse(std::string(good).insert(good.find("end"), junk + "\n"), error));
        EXPECT_LT(error.size(), 200u) << error;
        EXPECT_TRUE(std::none_of(error.begin(), error.end(), [](char c) { return c >= 0 && c < 0x20; }))
            << error;
    }
}

/// A match in miniature: what it shows depends on random draws, taps, keys, the network, the clock, a
/// stored key and physics-free time, so a replay that misses any of them ends elsewhere.
struct Tally : fb::Component {
    FB_COMPONENT(Tally)
    double sum = 0;
    int bonus = 0;
    // Reads the single stored key this component uses and makes the first random draw, so both the
    // profile and the generator's state at the start affect the result.
    void start() override {
        bonus = profile().getInt("Bonus", 1);
        sum = random().value();
    }
    void update() override {
        fb::Input& in = input();
        // A draw happens only on a press. A lost or extra press therefore also shifts the draws
        // that follow it.
        if (in.mouseButtonDown(0)) sum += in.mousePosition().x * random().range(0.5f, 2.0f) * bonus;
        if (in.pointerMoved()) sum += in.mousePosition().y * 1e-3;
        // Multiplying makes the moment count: the same key one frame later scales a different sum.
        if (in.keyDown(fb::Key::P)) sum *= 1.5;
        sum += static_cast<double>(engine().time().time()) * 1e-6;
        if (engine().device().networkReachable()) sum += 0.25;
        // Takes the part of the clock below a millisecond, so a clock restored only to the
        // millisecond would show.
        sum += static_cast<double>(engine().device().now().utcMicros % 1000) * 1e-9;
    }

private:
    fb::Profile& profile() { return engine().profile(); }
    fb::Random& random() { return engine().device().random(); }
};

// Both engines need the same scenes in the same order: 0 is the menu, 1 the match.
void buildList(Engine& e) {
    e.addScene("Menu", [](Engine&) {});
    e.addScene("Match", [](Engine& en) { en.create("Tally").addComponent<Tally>(); });
}

/// An engine of the miniature game that records its matches into `folder`.
std::unique_ptr<Engine> recordingInto(const std::filesystem::path& folder) {
    auto e = fbtest::makeEngine();
    buildList(*e);
    auto& rec = e->system<fb::ReplayRecorder>();
    rec.recordScenes({"Match"});
    rec.setFolder(folder);
    return e;
}

// Needs the match scene to be open, as the component is dereferenced without a test.
double tallyOf(Engine& e) {
    return e.findObjectOfType<Tally>()->sum;
}

TEST(ReplayRecorder, AReplayEndsBitForBitWhereTheMatchEnded) {
    auto live = fbtest::makeEngine();
    buildList(*live);
    auto& rec = live->system<fb::ReplayRecorder>();
    rec.recordScenes({"Match"});
    live->profile().setInt("Bonus", 3);
    // The match never asks for this key, so it must not reach the file or the replaying engine.
    live->profile().setInt("Unread", 9);
    live->device().random().seed(11);
    live->device().setClock(*fb::DateTime::parse("2026-12-24T10:00:00Z"));
    live->openScene(0);
    live->runFrames(7); // time and random draws before the match must not matter to its replay
    // One more draw outside the match, so the generator is not at the start of its seed's sequence
    // when the match opens.
    live->device().random().value();
    live->openScene(1);
    live->runFrames(3);
    // Press, move and release all arrive before one frame, so the replay has to deliver the three
    // together and in this order.
    live->input().pointerDown({100, 200});
    live->input().pointerMove({120, 260});
    live->input().pointerUp({130, 270});
    live->runFrames(4);
    live->device().overrideNetwork(false);
    live->input().keyEvent(fb::Key::P, true);
    live->runFrames(2);
    live->input().keyEvent(fb::Key::P, false);
    // 3000123 microseconds: the last 123 are what changes the tally's clock term.
    live->device().advanceClock(3.000123);
    live->runFrames(5);
    live->device().overrideNetwork(true);
    live->input().pointerDown({7, 8});
    live->runFrames(1);
    // Taken while the match is still open; opening the menu afterwards ends the recording.
    const double ended = tallyOf(*live);
    const uint64_t frames = live->time().frameCount();
    live->openScene(0);

    ASSERT_TRUE(rec.lastFinished());
    ReplayFile file = *rec.lastFinished();
    // 3 + 4 + 2 + 5 + 1 frames, without the 7 spent in the menu.
    EXPECT_EQ(file.endFrame, 15u);
    ASSERT_EQ(file.keys.size(), 1u) << "only the keys the match read";
    EXPECT_EQ(file.keys[0].first, "Bonus");

    auto replay = fbtest::makeEngine();
    buildList(*replay);
    fb::ReplayPlayer player;
    std::string error;
    ASSERT_TRUE(player.begin(*replay, file, error)) << error;
    player.runToEnd();
    EXPECT_TRUE(sameBits(tallyOf(*replay), ended)) << tallyOf(*replay) << " vs " << ended;
    EXPECT_EQ(replay->time().frameCount(), frames);
    EXPECT_EQ(replay->profile().getInt("Unread", -1), -1) << "nothing but the keys read is copied";
}

// A mouse hovering drives nothing: only its last move before each other event, and before the end, is
// kept. A match left standing for longer than a replay's quiet stretch notes the network now and then,
// so its file still reads and plays to where the pointer stood.
TEST(ReplayRecorder, KeepsOnlyTheLastHoverAndStaysAFileThatPlaysThroughLongQuiet) {
    auto live = fbtest::makeEngine();
    buildList(*live);
    auto& rec = live->system<fb::ReplayRecorder>();
    rec.recordScenes({"Match"});
    live->openScene(1);
    for (int i = 0; i < 50; ++i) {
        live->input().pointerMove({static_cast<float>(i), 3});
        live->runFrames(1);
    }
    live->input().pointerDown({60, 70});
    live->input().pointerMove({61, 72}); // a drag's moves stay, every one
    live->runFrames(1);
    live->input().pointerMove({62, 74});
    live->input().pointerUp({62, 74});
    live->runFrames(1);
    live->input().pointerMove({5, 6});
    live->runFrames(1);
    live->input().pointerMove({7, 8});
    live->runFrames(ReplayFile::MaxQuietFrames + 100);
    const fb::Vec2 pointer = live->input().mousePosition();
    live->openScene(0);

    ASSERT_TRUE(rec.lastFinished());
    const ReplayFile& file = *rec.lastFinished();
    int moves = 0, notes = 0;
    for (const ReplayEvent& e : file.events) {
        if (e.kind == ReplayEvent::Kind::Input && e.input.kind == fb::InputEvent::Kind::PMove) ++moves;
        if (e.kind == ReplayEvent::Kind::Network) ++notes;
    }
    EXPECT_EQ(moves, 2 + 2) << "the hover before the press, the drag's two, the last hover";
    EXPECT_EQ(notes, 1) << "one quiet stretch";
    std::string error;
    auto back = ReplayFile::parse(file.write(), error);
    ASSERT_TRUE(back) << error;

    auto replay = fbtest::makeEngine();
    buildList(*replay);
    fb::ReplayPlayer player;
    ASSERT_TRUE(player.begin(*replay, *back, error)) << error;
    player.runToEnd();
    EXPECT_EQ(replay->input().mousePosition(), pointer) << "the pointer stands where it stood";
}

/// Leaves its scene for the first one when the pointer goes down, as a match's MENU button does.
struct Leaver : fb::Component {
    FB_COMPONENT(Leaver)
    int frames = 0;
    void update() override {
        ++frames;
        if (input().mouseButtonDown(0)) engine().loadScene(0);
    }
};

// A match left through its own button replays up to the frame that asked for the next scene, and stops
// there: the match scene stands as it did then, and the next scene never opens.
TEST(ReplayPlayer, StopsWhereTheMatchBeganToCloseAndOpensNoOtherScene) {
    auto build = [](Engine& e) {
        e.addScene("Menu", [](Engine&) {});
        e.addScene("Leaving", [](Engine& en) { en.create("Leaver").addComponent<Leaver>(); });
    };
    auto live = fbtest::makeEngine();
    build(*live);
    auto& rec = live->system<fb::ReplayRecorder>();
    rec.recordScenes({"Leaving"});
    live->openScene(1);
    live->runFrames(5);
    live->input().pointerDown({3, 4});
    live->runFrames(1);
    ASSERT_EQ(live->activeScene()->name(), "Menu");
    ASSERT_TRUE(rec.lastFinished());
    EXPECT_EQ(rec.lastFinished()->endFrame, 6u) << "up to the frame that asked for the menu";

    auto replay = fbtest::makeEngine();
    build(*replay);
    fb::ReplayPlayer player;
    std::string error;
    ASSERT_TRUE(player.begin(*replay, *rec.lastFinished(), error)) << error;
    player.runTo(1000);
    EXPECT_TRUE(player.finished());
    EXPECT_EQ(player.frame(), 6u);
    EXPECT_EQ(replay->activeScene()->name(), "Leaving");
    EXPECT_EQ(replay->findObjectOfType<Leaver>()->frames, 6);
    replay->runFrames(3);
    EXPECT_EQ(replay->activeScene()->name(), "Leaving") << "held while the replay stands at its end";
    player.end();
    replay->runFrames(1);
    EXPECT_EQ(replay->activeScene()->name(), "Menu") << "let go, the engine opens what was asked";
}

TEST(ReplayRecorder, KeepsTheLastOfEachSceneAndTheNewestTwentyFiles) {
    fbtest::TempFolder dir("replays");
    auto e = recordingInto(dir.path());
    auto& rec = e->system<fb::ReplayRecorder>();
    for (int i = 0; i < 23; ++i) {
        e->openScene(1);
        e->runFrames(i + 1);
        e->openScene(0);
    }
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        files += entry.path().extension() == ".fbreplay";
    EXPECT_EQ(files, fb::ReplayRecorder::KeptReplays);
    EXPECT_EQ(rec.lastPath(), dir.file("last-Match.fbreplay"));
    std::string error;
    std::ifstream in(dir / "last-Match.fbreplay");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    auto last = ReplayFile::parse(text, error);
    ASSERT_TRUE(last) << error;
    EXPECT_EQ(last->endFrame, 23u) << "the newest match is the last one";
    EXPECT_TRUE(std::filesystem::exists(dir / "Match-22.fbreplay")) << "the one before it";
    EXPECT_FALSE(std::filesystem::exists(dir / "Match-1.fbreplay")) << "the oldest are gone";
}

/// The names of the files in `dir`, sorted.
std::vector<std::string> namesIn(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Processes that end matches of one scene at the same moment take turns: every match is kept, each in a
// sound file of its own, and no temporary file is left.
TEST(ReplayRecorder, ProcessesEndingMatchesTogetherKeepEveryOne) {
    constexpr int Trials = 12, Processes = 3, MatchesEach = 2;
    for (int trial = 0; trial < Trials; ++trial) {
        fbtest::TempFolder dir("replays-race");
        int gate[2];
        ASSERT_EQ(pipe(gate), 0);
        std::vector<pid_t> children;
        for (int c = 0; c < Processes; ++c) {
            const pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                close(gate[1]);
                auto e = recordingInto(dir.path());
                auto& rec = e->system<fb::ReplayRecorder>();
                char b = 0;
                // The read returns when the parent closes its end: every child ends its match at once.
                if (read(gate[0], &b, 1) < 0) _exit(4);
                for (int m = 0; m < MatchesEach; ++m) {
                    e->openScene(1);
                    e->runFrames(1 + c);
                    e->openScene(0);
                }
                _exit(rec.lastPath().empty() ? 3 : 0);
            }
            children.push_back(pid);
        }
        close(gate[0]);
        close(gate[1]);
        for (pid_t pid : children) {
            int status = 0;
            ASSERT_EQ(waitpid(pid, &status, 0), pid);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "trial " << trial;
        }
        std::vector<std::string> replays;
        for (const std::string& name : namesIn(dir.path())) {
            if (name == ".lock") continue;
            EXPECT_EQ(std::filesystem::path(name).extension(), ".fbreplay")
                << "trial " << trial << ": " << name;
            replays.push_back(name);
            std::ifstream in(dir / name);
            std::string text((std::istreambuf_iterator<char>(in)), {}), error;
            EXPECT_TRUE(ReplayFile::parse(text, error)) << "trial " << trial << ": " << name << ": " << error;
        }
        EXPECT_EQ(replays.size(), size_t{Processes * MatchesEach}) << "trial " << trial;
    }
}

// A write cut short by a kill leaves its temporary file; the next start clears it away, and nothing else.
TEST(ReplayRecorder, TheNextStartRemovesWhatAKilledWriteLeft) {
    fbtest::TempFolder dir("replays-part");
    for (const char* name :
         {"last-Match.fbreplay.part", "last-Match.fbreplay.4242-0.part", "Match-3.fbreplay"})
        std::ofstream(dir.file(name)) << "fbreplay 1\nscene Ma";
    auto e = fbtest::makeEngine();
    e->system<fb::ReplayRecorder>().setFolder(dir.path());
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{".lock", "Match-3.fbreplay"}));
}

TEST(ReplayRecorder, AFolderThatCannotBeWrittenCostsALogLineAndTheMatchPlaysOn) {
    fbtest::TempFolder dir("replays-ro");
    std::ofstream(dir.file("file")) << "x";
    auto e = fbtest::makeEngine();
    buildList(*e);
    auto& rec = e->system<fb::ReplayRecorder>();
    rec.recordScenes({"Match"});
    rec.setFolder(dir / "file" / "replays"); // under a plain file: no folder can be made there
    e->openScene(1);
    e->runFrames(3);
    e->openScene(0);
    EXPECT_TRUE(rec.lastFinished()) << "kept in memory still";
    EXPECT_EQ(rec.lastPath(), "");
    int lines = 0;
    for (const auto& l : fb::Log::lines())
        if (l.rfind("replays: cannot keep the match", 0) == 0) {
            ++lines;
            EXPECT_NE(l.find(std::strerror(ENOTDIR)), std::string::npos) << "says why: " << l;
        }
    EXPECT_EQ(lines, 1);
}

// A match that ran past a day of play is longer than a replay plays: it is not kept as a file (the
// reader would refuse it), with a log line, and the match goes on.
TEST(ReplayRecorder, AMatchPastADayOfPlayIsNotKeptAsAFile) {
    fbtest::TempFolder dir("replays-long");
    auto e = recordingInto(dir.path());
    auto& rec = e->system<fb::ReplayRecorder>();
    e->openScene(1);
    e->runFrames(2);
    // A day of frames gone by in one go, as the clock's state puts them.
    fb::Time::State later = e->time().state();
    later.frames += ReplayFile::MaxFrames;
    e->time().restore(later);
    e->runFrames(2);
    e->openScene(0);
    ASSERT_TRUE(rec.lastFinished());
    EXPECT_GT(rec.lastFinished()->endFrame, ReplayFile::MaxFrames);
    EXPECT_EQ(rec.lastPath(), "");
    EXPECT_FALSE(std::filesystem::exists(dir / "last-Match.fbreplay"));
    bool said = false;
    for (const auto& l : fb::Log::lines())
        said = said || (l.rfind("replays: cannot keep the match", 0) == 0 &&
                        l.find("a day of play") != std::string::npos);
    EXPECT_TRUE(said);
}

// A write the disk refuses half way says why, in the system's words, and leaves no temporary file.
TEST(ReplayRecorder, AWriteThatFailsSaysWhy) {
    fbtest::TempFolder dir("replays-full");
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        auto e = recordingInto(dir.path());
        auto& rec = e->system<fb::ReplayRecorder>();
        e->openScene(1);
        e->runFrames(3);
        // Files may grow to 16 bytes: the replay's write stops short, as on a full disk.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit small{16, 16};
        setrlimit(RLIMIT_FSIZE, &small);
        e->openScene(0);
        bool said = false;
        for (const auto& l : fb::Log::lines())
            said = said || (l.rfind("replays: cannot keep the match", 0) == 0 &&
                            l.find(std::strerror(EFBIG)) != std::string::npos);
        _exit(said && rec.lastPath().empty() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the log names the cause";
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{".lock"});
}

} // namespace
