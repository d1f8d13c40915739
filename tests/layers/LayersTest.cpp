#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

/// The layers of src/, lowest first. A file may include headers of its own folder and of lower layers;
/// the games share one layer and include none of each other. carrom and carrom_flow are one game whose
/// match (carrom) may use the flow around it (carrom_flow: locations, opponent search, result badge),
/// never the other way round.
const std::map<std::string, int> Layer = {
    {"engine", 0},  {"services", 1}, {"kit", 2},    {"shell", 3},  {"carrom", 3}, {"carrom_flow", 3},
    {"economy", 3}, {"soccer", 3},   {"course", 3}, {"scenes", 4}, {"app", 5},
};

/// The engine's modules, lowest first, the same order as their libraries in src/CMakeLists.txt. A module
/// may include its own headers and those of lower ranks; modules of one rank include none of each other.
const std::map<std::string, int> EngineRank = {
    {"base", 0},   {"math", 1},   {"log", 1},      {"device", 2}, {"storage", 2},   {"resources", 2},
    {"input", 2},  {"image", 2},  {"core", 3},     {"tween", 4},  {"physics2d", 4}, {"physics3d", 4},
    {"audio", 4},  {"render", 4}, {"rewards", 4},  {"ads", 4},    {"analytics", 4}, {"ui", 5},
    {"replay", 6}, {"driver", 7}, {"platform", 7}, {"net", 2},
};

std::string gameOf(const std::string& folder) {
    return folder == "carrom_flow" ? "carrom" : folder;
}

struct Include {
    std::string file;
    int line;
    std::string header;
};

/// Every `#include "folder/..."` of the sources below `dir`.
std::vector<Include> includesBelow(const fs::path& dir) {
    static const std::regex inc(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<Include> out;
    for (auto it = fs::recursive_directory_iterator(dir); it != fs::recursive_directory_iterator(); ++it) {
        const auto& e = *it;
        if (e.is_directory() && e.path().filename() == "node_modules") {
            it.disable_recursion_pending(); // a test's npm packages, not our sources
            continue;
        }
        if (!e.is_regular_file()) continue;
        const auto ext = e.path().extension();
        if (ext != ".h" && ext != ".cpp") continue;
        std::ifstream in(e.path());
        std::string text;
        for (int n = 1; std::getline(in, text); ++n) {
            std::smatch m;
            if (std::regex_search(text, m, inc)) out.push_back({e.path().string(), n, m[1]});
        }
    }
    return out;
}

/// The first folder of a path relative to `root` ("carrom" for src/carrom/Pocket.cpp).
std::string topFolder(const fs::path& root, const std::string& file) {
    return fs::relative(file, root).begin()->string();
}

/// Why `from` (a folder of src/) may not include `header`, or "" when it may.
std::string crossing(const std::string& from, const std::string& header) {
    auto slash = header.find('/');
    if (slash == std::string::npos) return ""; // a header beside the file
    std::string to = header.substr(0, slash);
    auto f = Layer.find(from), t = Layer.find(to);
    if (f == Layer.end())
        return "folder src/" + from + " has no layer: add it to this test and to src/CMakeLists.txt";
    if (t == Layer.end()) return ""; // a library header
    if (t->second > f->second) return "a lower layer includes a higher one";
    if (from == "carrom_flow" && to == "carrom")
        return "carrom_flow includes the match: move what both need to carrom_flow/, or the meeting to "
               "scenes/";
    if (t->second == f->second && f->second == Layer.at("shell") && gameOf(from) != gameOf(to))
        return "one game includes another: move what both need to services/ or kit/, or the meeting to "
               "scenes/";
    if (t->second == f->second && f->second != Layer.at("shell") && from != to)
        return "same layer, other folder";
    return "";
}

/// Why engine module `from` may not include `header`, or "" when it may.
std::string engineCrossing(const std::string& from, const std::string& header) {
    static const std::string prefix = "engine/";
    if (header.rfind(prefix, 0) != 0) return "";
    std::string to = header.substr(prefix.size(), header.find('/', prefix.size()) - prefix.size());
    auto f = EngineRank.find(from), t = EngineRank.find(to);
    const std::string fix = ": add it to EngineRank in this test and to src/CMakeLists.txt";
    if (f == EngineRank.end()) return "engine module " + from + " has no rank" + fix;
    if (t == EngineRank.end()) return "engine module " + to + " has no rank" + fix;
    if (from == to) return "";
    if (t->second > f->second) return "a lower engine module includes a higher one";
    if (t->second == f->second)
        return "engine modules of one rank include each other: move what both need lower";
    return "";
}

TEST(Layers, SourcesIncludeOnlyTheirOwnFolderAndLowerLayers) {
    const fs::path src = fs::path(FB_SOURCE_DIR) / "src";
    int checked = 0;
    for (const auto& i : includesBelow(src)) {
        ++checked;
        std::string why = crossing(topFolder(src, i.file), i.header);
        EXPECT_EQ(why, "") << i.file << ":" << i.line << " includes \"" << i.header << "\"";
    }
    EXPECT_GT(checked, 100) << "no sources found below " << src;
}

TEST(Layers, EngineModulesIncludeOnlyLowerModules) {
    const fs::path engine = fs::path(FB_SOURCE_DIR) / "src" / "engine";
    int modules = 0;
    for (const auto& e : fs::directory_iterator(engine))
        if (e.is_directory()) {
            ++modules;
            EXPECT_TRUE(EngineRank.count(e.path().filename().string()))
                << "engine module " << e.path().filename()
                << " has no rank: add it to EngineRank in this test";
        }
    EXPECT_EQ(modules, int(EngineRank.size())) << "EngineRank names a module src/engine does not have";
    for (const auto& i : includesBelow(engine)) {
        std::string why = engineCrossing(topFolder(engine, i.file), i.header);
        EXPECT_EQ(why, "") << i.file << ":" << i.line << " includes \"" << i.header << "\"";
    }
}

/// The engine's libraries link only lower-ranked engine libraries, so the build agrees with the order.
TEST(Layers, EngineLibrariesLinkOnlyLowerModules) {
    std::ifstream in(fs::path(FB_SOURCE_DIR) / "src" / "CMakeLists.txt");
    static const std::regex lib(R"re(^\s*fb_library\(engine_(\w+)\s+engine/\w+([^)]*)\))re");
    static const std::regex dep(R"re(\bengine_(\w+))re");
    int libraries = 0;
    for (std::string text; std::getline(in, text);) {
        std::smatch m;
        if (!std::regex_search(text, m, lib)) continue;
        ++libraries;
        const std::string from = m[1], deps = m[2];
        for (std::sregex_iterator d(deps.begin(), deps.end(), dep), end; d != end; ++d)
            EXPECT_EQ(engineCrossing(from, "engine/" + (*d)[1].str() + "/"), "")
                << "engine_" << from << " links engine_" << (*d)[1];
    }
    EXPECT_EQ(libraries, int(EngineRank.size())) << "an engine module without its own fb_library line";
}

TEST(Layers, EngineTestsIncludeOnlyTheEngine) {
    const fs::path tests = fs::path(FB_SOURCE_DIR) / "tests";
    for (const auto& dir : {tests / "engine", tests / "support"})
        for (const auto& i : includesBelow(dir)) {
            auto slash = i.header.find('/');
            if (slash == std::string::npos) continue;
            std::string to = i.header.substr(0, slash);
            EXPECT_TRUE(to == "engine" || to == "support" || !Layer.count(to))
                << i.file << ":" << i.line << " includes \"" << i.header
                << "\": engine tests link only the engine";
        }
}

TEST(Layers, TheCheckCatchesACrossing) {
    EXPECT_NE(crossing("engine", "shell/MainMenu.h"), "");
    EXPECT_NE(crossing("services", "kit/MenuKit.h"), "");
    EXPECT_NE(crossing("carrom", "economy/CoinGift.h"), "");
    EXPECT_NE(crossing("shell", "scenes/ShellScenes.h"), "");
    EXPECT_EQ(crossing("carrom", "carrom/GameplayUi.h"), "");
    EXPECT_EQ(crossing("scenes", "economy/CoinGift.h"), "");
    EXPECT_EQ(crossing("kit", "services/BalanceLabel.h"), "");
}

TEST(Layers, TheEngineCheckCatchesACrossing) {
    struct Case {
        const char* from;
        const char* header;
        bool allowed;
    };
    for (const Case& c :
         {Case{"storage", "engine/core/Engine.h", false}, Case{"audio", "engine/render/Sprite.h", false},
          Case{"newmodule", "engine/core/Engine.h", false}, Case{"core", "engine/newmodule/New.h", false},
          Case{"image", "engine/base/Assert.h", true}, Case{"replay", "engine/ui/Canvas.h", true},
          Case{"core", "box2d/box2d.h", true}})
        EXPECT_EQ(engineCrossing(c.from, c.header).empty(), c.allowed) << c.from << " including " << c.header;
}

} // namespace
