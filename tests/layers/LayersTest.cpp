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
/// the games share one layer and include none of each other (carrom and carrom_flow are one game).
const std::map<std::string, int> Layer = {
    {"engine", 0},  {"services", 1}, {"kit", 2},    {"shell", 3},  {"carrom", 3}, {"carrom_flow", 3},
    {"economy", 3}, {"soccer", 3},   {"course", 3}, {"scenes", 4}, {"app", 5},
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
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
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
    if (t->second == f->second && f->second == Layer.at("shell") && gameOf(from) != gameOf(to))
        return "one game includes another: move what both need to services/ or kit/, or the meeting to "
               "scenes/";
    if (t->second == f->second && f->second != Layer.at("shell") && from != to)
        return "same layer, other folder";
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
    EXPECT_EQ(crossing("carrom", "carrom_flow/GameplayUi.h"), "");
    EXPECT_EQ(crossing("scenes", "economy/CoinGift.h"), "");
    EXPECT_EQ(crossing("kit", "services/BalanceLabel.h"), "");
}

} // namespace
