// `flickboard --referee` through the real binary: JSON lines in, one JSON line out for each.
#include "app/RefereeRun.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

// What one run left behind: its standard output split into lines, its standard error in one piece,
// and the value std::system returned. That value is a wait status on POSIX, so the tests compare
// it with 0 only; -1 stands until the run has ended.
struct RefereeRun {
    std::vector<std::string> out;
    std::string err;
    int status = -1;
};

// Runs the binary once over the whole script: the lines go into a file that becomes its standard
// input, so the referee meets end of input after the last one. Each call is a new process and
// shares no match state with another. The outputs are read back before the temporary folder goes
// out of scope.
RefereeRun referee(const std::vector<std::string>& lines) {
    fbtest::TempFolder dir("referee");
    const std::string in = dir.file("in"), out = dir.file("out"), err = dir.file("err");
    {
        // The inner block closes the stream, which flushes the script to disk before the child
        // process opens it.
        std::ofstream f(in, std::ios::binary);
        for (const auto& l : lines)
            f << l << '\n';
    }
    RefereeRun r;
    r.status =
        std::system((std::string(FB_BINARY) + " --referee < " + in + " > " + out + " 2> " + err).c_str());
    std::ifstream o(out);
    for (std::string l; std::getline(o, l);)
        r.out.push_back(l);
    std::ifstream e(err);
    std::ostringstream es;
    es << e.rdbuf();
    r.err = es.str();
    return r;
}

// Both the opening line of the scripts and the valid base that the start-rule test patches one
// field at a time.
const std::string Start = R"({"type":"start","seed":7,"scene":"MatchLocal","stake":1,"names":["Ann","Ben"]})";

/// Black breaks with seed 7; every shot and the timed-out turn pass the turn.
std::vector<std::string> shots() {
    // The start line takes index 0, so the entry at index i plays turn i; the tests below pick
    // turns by that index.
    return {
        Start,
        R"({"type":"shot","turn":1,"x":0.0,"dx":0.0,"dy":-1.0,"power":29,"fine":0})",
        R"({"type":"shot","turn":2,"x":0.0,"dx":0.1,"dy":1.0,"power":25,"fine":3})",
        R"({"type":"shot","turn":3,"x":-0.7,"dx":0.45,"dy":-1.0,"power":18.5,"fine":-2})",
        R"({"type":"timeout","turn":4})",
        R"({"type":"shot","turn":5,"x":1.15,"dx":-1.0,"dy":-0.4,"power":12,"fine":0})",
    };
}

} // namespace

TEST(Referee, TheDigestIsFnv1a64InHex) {
    EXPECT_EQ(refereeDigest(""), "cbf29ce484222325");
    EXPECT_EQ(refereeDigest("a"), "af63dc4c8601ec8c");
    EXPECT_EQ(refereeDigest("foobar"), "85944171f73967e8");
}

// Two separate processes must print identical text, so turns, positions and digests are all
// compared, down to how numbers are written.
TEST(Referee, AShotSequenceGivesTheSameRestStatesEveryTime) {
    RefereeRun a = referee(shots());
    RefereeRun b = referee(shots());
    ASSERT_EQ(a.status, 0) << a.err;
    ASSERT_EQ(a.out.size(), shots().size()) << a.err;
    EXPECT_EQ(a.out, b.out);

    json start = json::parse(a.out[0]);
    EXPECT_EQ(start["type"], "start");
    EXPECT_EQ(start["stake"], json({{"level", 1}, {"fee", 250}, {"prize", 500}}));
    EXPECT_EQ(start["turn"], 1);
    EXPECT_EQ(start["pieces"].size(), 14u); // six white, six black, the queen and the striker
    std::string sides;
    for (size_t i = 0; i < a.out.size(); ++i) {
        json j = json::parse(a.out[i]);
        EXPECT_NE(j["type"], "error") << a.out[i];
        // A reply names the turn to be played next: the start answers 1, the shot of turn 1
        // answers 2, and the last shot, turn 5, answers 6.
        EXPECT_EQ(j["turn"], static_cast<int>(i) + 1);
        // The digest is FNV-1a 64 of the line as printed without it.
        std::string digest = j["digest"];
        // The digest cannot cover itself, so it is copied out and removed first. Dumping the rest
        // gives back the printed text because this json type keeps its keys sorted and dumps
        // without spaces.
        j.erase("digest");
        EXPECT_EQ(digest, refereeDigest(j.dump()));
        sides += j["next"] == "white" ? 'w' : 'b';
    }
    EXPECT_EQ(sides, "bwbwbw");
    // Guards against a referee that answers consistently but never moves a piece.
    EXPECT_NE(json::parse(a.out[1])["pieces"], start["pieces"]);
}

TEST(Referee, BadLinesAreRefusedAndTheMatchGoesOnAsIfTheyWereNotSent) {
    // Each entry pairs a line with a fragment of the error it must earn. They are all sent while
    // turn 1 is open, so the shots carry turn 1 to reach the check they are meant for; only the
    // out-of-turn case carries 2. The number 1e400 overflows a double, so it already fails as
    // JSON.
    const std::vector<std::pair<std::string, std::string>> bad = {
        {"not json", "not a JSON line"},
        {"[1,2]", "not a JSON object"},
        {R"({"turn":1})", "missing field \"type\""},
        {R"({"type":"jump"})", "unknown type"},
        {Start, "already started"},
        {R"({"type":"shot","turn":1,"x":0,"dx":0,"dy":-1,"power":20,"fine":0,"cheat":1})", "unknown field"},
        {R"({"type":"shot","turn":2,"x":0,"dx":0,"dy":-1,"power":20,"fine":0})", "out of turn"},
        {R"({"type":"shot","turn":1,"x":1.2,"dx":0,"dy":-1,"power":20,"fine":0})", "off the base line"},
        {R"({"type":"shot","turn":1,"x":"0","dx":0,"dy":-1,"power":20,"fine":0})", "not a number"},
        {R"({"type":"shot","turn":1,"x":0,"dx":1e400,"dy":-1,"power":20,"fine":0})", "not a JSON line"},
        {R"({"type":"shot","turn":1,"x":0,"dx":0,"dy":0,"power":20,"fine":0})", "no usable length"},
        {R"({"type":"shot","turn":1,"x":0,"dx":0,"dy":-1,"power":29.5,"fine":0})", "at most 29"},
        {R"({"type":"shot","turn":1,"x":0,"dx":0,"dy":-1,"power":0,"fine":0})", "above 0"},
        {R"({"type":"shot","turn":1,"x":0,"dx":0,"dy":-1,"power":20,"fine":21})", "out of range"},
        {R"({"type":"shot","turn":1,"x":0,"dx":0,"dy":-1,"power":20,"fine":0.5})", "not a whole number"},
        {R"({"type":"shot","turn":1,"x":0,"dx":0,"dy":-1,"power":20})", "missing field \"fine\""},
        {"{\"type\":\"shot\",\"pad\":\"" + std::string(5000, 'x') + "\"}", "longer than 4096 bytes"},
    };
    std::vector<std::string> lines = {Start};
    for (const auto& [line, why] : bad)
        lines.push_back(line);
    const std::vector<std::string> good = shots();
    lines.push_back(good[1]);
    // After the break a disc lies on white's base line there.
    lines.push_back(R"({"type":"shot","turn":2,"x":0.3,"dx":0.1,"dy":1.0,"power":25,"fine":3})");
    // The first two good lines are already in, so the rest starts at index 2, the shot of turn 2
    // that the refused placement must have left open.
    lines.insert(lines.end(), good.begin() + 2, good.end());

    RefereeRun r = referee(lines);
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.out.size(), lines.size()) << r.err;
    for (size_t i = 0; i < bad.size(); ++i) {
        json j = json::parse(r.out[i + 1]);
        EXPECT_EQ(j["type"], "error") << bad[i].first.substr(0, 80);
        EXPECT_EQ(j["line"], static_cast<int>(i) + 2);
        EXPECT_NE(j["error"].get<std::string>().find(bad[i].second), std::string::npos) << j["error"];
        EXPECT_NE(r.err.find("flickboard: referee: line " + std::to_string(i + 2) + ": "), std::string::npos);
    }
    // Index 0 is the start, the bad lines follow, then the break at bad.size() + 1 and this
    // placement at bad.size() + 2.
    json onDisc = json::parse(r.out[bad.size() + 2]);
    EXPECT_EQ(onDisc["error"], "the striker stands on a disc there");
    // What the good lines gave is what they give with no bad line among them.
    std::vector<std::string> played;
    for (const auto& l : r.out)
        if (json::parse(l)["type"] != "error") played.push_back(l);
    EXPECT_EQ(played, referee(good).out);
}

TEST(Referee, RefusedPlacementsDoNotRunTheTurnsTimeOut) {
    // Each refused placement plays a few frames; 400 of them are more than a turn's 18 s.
    const std::vector<std::string> good = shots();
    std::vector<std::string> lines = {good[0], good[1]};
    for (int i = 0; i < 400; ++i)
        lines.push_back(R"({"type":"shot","turn":2,"x":0.3,"dx":0.1,"dy":1.0,"power":25,"fine":3})");
    lines.push_back(good[2]);
    RefereeRun r = referee(lines);
    ASSERT_EQ(r.out.size(), lines.size()) << r.err;
    // Had the turn run out, the last shot would come out of turn and its reply would differ from
    // that of the short run.
    EXPECT_EQ(r.out.back(), referee({good[0], good[1], good[2]}).out.back());
}

TEST(Referee, AStartThatBreaksARuleIsRefusedAndNothingIsPlayedBeforeAStart) {
    // A merge patch replaces the named field whole, arrays included, and adds one that is absent,
    // such as "points".
    auto start = [](const std::string& change) {
        json j = json::parse(Start);
        j.merge_patch(json::parse(change));
        return j.dump();
    };
    // The seed 4294967296 is 2^32, one more than 32 bits hold, and the long name has 17
    // characters, one over the limit. No refused start may count as the start, or the valid one
    // sent last would be turned away.
    const std::vector<std::pair<std::string, std::string>> bad = {
        {R"({"type":"shot","turn":1,"x":0,"dx":0,"dy":-1,"power":20,"fine":0})", "has not started"},
        {start(R"({"scene":"MatchAI"})"), "\"scene\" must be"},
        {start(R"({"stake":5})"), "\"stake\" is out of range"},
        {start(R"({"stake":-1})"), "\"stake\" is out of range"},
        {start(R"({"seed":4294967296})"), "\"seed\" is out of range"},
        {start(R"({"names":["Ann"]})"), "two names"},
        {start(R"({"names":["Ann","ABCDEFGHIJKLMNOPQ"]})"), "printable"},
        {start(R"({"names":["Ann",""]})"), "printable"},
        {start(R"({"names":["Ann","B\u0007n"]})"), "printable"},
        {start(R"({"names":["Ann",7]})"), "printable"},
        {start(R"({"points":1})"), "true or false"},
    };
    std::vector<std::string> lines;
    for (const auto& [line, why] : bad)
        lines.push_back(line);
    // Sixteen characters, some of them beyond ASCII, are a name.
    lines.push_back(start(R"({"names":["Ann","Ünïcödé_Pläyér16"]})"));
    RefereeRun r = referee(lines);
    ASSERT_EQ(r.out.size(), lines.size()) << r.err;
    for (size_t i = 0; i < bad.size(); ++i) {
        json j = json::parse(r.out[i]);
        EXPECT_EQ(j["type"], "error");
        EXPECT_NE(j["error"].get<std::string>().find(bad[i].second), std::string::npos) << j["error"];
    }
    json last = json::parse(r.out.back());
    EXPECT_EQ(last["type"], "start") << r.out.back();
    // The name takes 22 bytes in UTF-8, so the limit of 16 counts characters, and it must come
    // back unchanged.
    EXPECT_EQ(last["names"][1], "Ünïcödé_Pläyér16");
}
