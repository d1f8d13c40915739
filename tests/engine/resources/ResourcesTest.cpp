/*
 * Checks how resources are found by name below a root folder. The fixture builds a small assets
 * tree in a temporary folder and makes it the root; list() and names() then have to report what
 * loadText() can open, while names that lead outside come back empty. Two tests drop or replace
 * that root to check where the default comes from: the environment, a folder installed beside the
 * program, or the build. The root and the log are process-wide, so each test starts by setting
 * them and ends by resetting them.
 */
#include "engine/resources/Resources.h"

#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace fb {
namespace {

namespace fs = std::filesystem;

// Creates the parent folders first, as opening a stream does not. Binary mode keeps line ends as
// given, so that texts can be compared exactly.
void writeText(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out << text;
}

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setConsoleLevel(Log::Level::Off);
        Log::clear();
        // A modifiable string, because mkdtemp() writes the unique name over the six X's in place.
        std::string tmpl = (fs::path(::testing::TempDir()) / "fb-res-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        // One level below the temporary folder, which leaves room for a file outside the assets
        // folder that is still cleaned up.
        dir_ = fs::path(tmpl) / "assets";
        const fs::path res = dir_ / "Resources";
        writeText(res / "Courses" / "Beginner.txt", "hole 1\nhole 2\n");
        writeText(res / "Courses" / "Advanced.json", "{\"holes\": 9}");
        writeText(res / "Courses" / "Zigzag", "no extension");
        writeText(res / "Courses" / "Empty.txt", "");
        // A hidden file, which must be neither listed nor loaded.
        writeText(res / "Courses" / ".gitkeep", "");
        writeText(res / "Courses" / "Old" / "Legacy.txt", "in a subfolder");
        writeText(res / "Tables" / "a.txt", "a");
        // '-' sorts before '.', so "a-b.txt" precedes "a.txt" as a file name although "a" precedes
        // "a-b" as a name. This tells the two ways of sorting apart.
        writeText(res / "Tables" / "a-b.txt", "a-b");
        writeText(res / "Tables" / "Twin.csv", "csv");
        writeText(res / "Tables" / "Twin.txt", "txt");
        writeText(res / "Top.txt", "top");
        // Real files outside the root: a name that got out would find something to load, so the
        // rejection test cannot pass just because nothing is there.
        writeText(dir_ / "secret.txt", "outside the root");
        writeText(fs::path(tmpl) / "secret.txt", "further outside");
        Resources::setRoot(dir_.string());
    }
    void TearDown() override {
        Resources::setRoot("");
        std::error_code ec;
        // Removes the whole temporary folder, not just the assets in it. The error_code form
        // reports a failure without throwing out of the teardown.
        fs::remove_all(dir_.parent_path(), ec);
        Log::setConsoleLevel(Log::Level::Warn);
    }
    fs::path dir_;
};

TEST_F(ResourcesTest, RootIsTheResourcesFolderOfTheSetAssets) {
    EXPECT_EQ(fs::path(Resources::root()), (dir_ / "Resources").lexically_normal());
    EXPECT_TRUE(fs::path(Resources::root()).is_absolute());
}

TEST_F(ResourcesTest, ListNamesRegularFilesSortedWithoutExtension) {
    EXPECT_EQ(Resources::list("Courses"), (std::vector<std::string>{"Courses/Advanced", "Courses/Beginner",
                                                                    "Courses/Empty", "Courses/Zigzag"}));
    EXPECT_EQ(Resources::names("Courses"),
              (std::vector<std::string>{"Advanced", "Beginner", "Empty", "Zigzag"}));
    // A slash at the end must not double up in the names returned.
    EXPECT_EQ(Resources::list("Courses/"), Resources::list("Courses"));
    EXPECT_EQ(Resources::list("Courses/Old"), std::vector<std::string>{"Courses/Old/Legacy"});
    // Sorted by name rather than by file name, and one name for two extensions.
    EXPECT_EQ(Resources::names("Tables"), (std::vector<std::string>{"Twin", "a", "a-b"}));
    EXPECT_EQ(Resources::list(""), std::vector<std::string>{"Top"});
    EXPECT_EQ(Resources::list("."), std::vector<std::string>{"Top"});
}

TEST_F(ResourcesTest, MissingFolderListsNothing) {
    EXPECT_TRUE(Resources::list("NoSuchFolder").empty());
    EXPECT_TRUE(Resources::names("NoSuchFolder").empty());
    EXPECT_TRUE(Resources::list("Top.txt").empty()); // a file is no folder
}

TEST_F(ResourcesTest, LoadTextByNameWithAnyExtension) {
    EXPECT_EQ(Resources::loadText("Courses/Beginner"), "hole 1\nhole 2\n");
    EXPECT_EQ(Resources::loadText("Courses/Advanced"), "{\"holes\": 9}");
    EXPECT_EQ(Resources::loadText("Courses/Zigzag"), "no extension");
    // An empty file is a found resource with an empty text, unlike the std::nullopt of a name that
    // is not found.
    EXPECT_EQ(Resources::loadText("Courses/Empty"), "");
    EXPECT_EQ(Resources::loadText("Courses/Old/Legacy"), "in a subfolder");
    EXPECT_EQ(Resources::loadText("Courses/Beginner.txt"), "hole 1\nhole 2\n");
    EXPECT_EQ(Resources::loadText("Top"), "top");
    // Two extensions: the first file name wins, and an exact name picks either.
    EXPECT_EQ(Resources::loadText("Tables/Twin"), "csv");
    EXPECT_EQ(Resources::loadText("Tables/Twin.txt"), "txt");
    // Names listed are names that load.
    for (const auto& name : Resources::list("Courses"))
        EXPECT_TRUE(Resources::loadText(name).has_value()) << name;
}

TEST_F(ResourcesTest, MissingResourceIsNothingWithALogLine) {
    Log::clear();
    EXPECT_EQ(Resources::loadText("Courses/Expert"), std::nullopt);
    EXPECT_EQ(Resources::loadText("Courses/.gitkeep"), std::nullopt);
    EXPECT_EQ(Resources::loadText("Courses/Old"), std::nullopt); // a folder is no resource
    EXPECT_EQ(Resources::loadText("Nowhere/Beginner"), std::nullopt);
    // One line for each of the four failed loads, counted from the clear() above.
    EXPECT_EQ(Log::lines().size(), 4u);
    bool named = false;
    for (const auto& line : Log::lines())
        named = named || line.find("Courses/Expert") != std::string::npos;
    EXPECT_TRUE(named);
}

TEST_F(ResourcesTest, NamesThatLeaveTheRootAreRejected) {
    // An absolute path is refused even though it points at a resource inside the root.
    const std::string absoluteInside = (dir_ / "Resources" / "Courses" / "Beginner").string();
    const std::string cases[] = {
        "../secret",   "../../secret", "Courses/../../secret", "Courses/../../../secret",
        "./../secret", "..",           "/etc/passwd",          (dir_ / "secret").string(),
        absoluteInside};
    for (const auto& name : cases) {
        SCOPED_TRACE(name);
        // Cleared for each name, so that a line logged for an earlier one cannot satisfy the
        // check.
        Log::clear();
        EXPECT_EQ(Resources::loadText(name), std::nullopt);
        EXPECT_FALSE(Log::lines().empty());
        EXPECT_TRUE(Resources::list(name).empty());
        // Going up one step from a rejected name must not turn it into a folder that can be
        // listed.
        EXPECT_TRUE(Resources::list(name + "/..").empty());
    }
    EXPECT_TRUE(Resources::list("..").empty());
    EXPECT_TRUE(Resources::list("/").empty());
    EXPECT_TRUE(Resources::list("Courses/../..").empty());
    // A detour that stays inside is no escape.
    EXPECT_EQ(Resources::loadText("Courses/../Top"), "top");
    EXPECT_EQ(Resources::list("Courses/Old/.."), Resources::list("Courses"));
}

TEST_F(ResourcesTest, DefaultRootComesFromTheEnvironmentOrTheBuild) {
    // Drops the fixture's root, which would otherwise take precedence over the default.
    Resources::setRoot("");
    const char* old = std::getenv("FLICKBOARD_ASSETS");
    // Copied, because the pointer from getenv() may no longer be valid once the variable is
    // changed.
    const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;

    setenv("FLICKBOARD_ASSETS", dir_.c_str(), 1);
    EXPECT_EQ(fs::path(Resources::root()), (dir_ / "Resources").lexically_normal());
    EXPECT_EQ(Resources::loadText("Top"), "top");

    // No setRoot() follows, so root() has to notice the change by itself.
    unsetenv("FLICKBOARD_ASSETS");
    EXPECT_EQ(fs::path(Resources::root()), (fs::absolute(FB_ASSETS_DIR) / "Resources").lexically_normal());

    if (saved) setenv("FLICKBOARD_ASSETS", saved->c_str(), 1);
}

// The installed assets are looked for at ../share/flickboard from the program's folder. The cases
// spell that folder in several ways, and the build's assets are expected where nothing is
// installed, where a plain file has the folder's name, and where the program's folder is unknown.
TEST_F(ResourcesTest, InstalledAssetsBesideTheProgramWinOverTheBuildFolder) {
    const fs::path prefix = dir_.parent_path() / "prefix";
    writeText(prefix / "share" / "flickboard" / "Resources" / "Top.txt", "installed");
    fs::create_directories(prefix / "bin");
    const fs::path bare = dir_.parent_path() / "bare";
    fs::create_directories(bare / "bin");
    const fs::path fileInstead = dir_.parent_path() / "odd";
    writeText(fileInstead / "share" / "flickboard", "a file, not a folder");
    fs::create_directories(fileInstead / "bin");
    const std::string installed = (prefix / "share" / "flickboard").string();
    const struct {
        std::string exeDir;
        std::string assets;
    } cases[] = {
        {(prefix / "bin").string(), installed},
        {(prefix / "bin").string() + "/", installed},
        {(prefix / "bin" / "." / ".." / "bin").string(), installed},
        {(bare / "bin").string(), FB_ASSETS_DIR},
        {(fileInstead / "bin").string(), FB_ASSETS_DIR},
        {"", FB_ASSETS_DIR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exeDir);
        // Both sides are normalised, since the result may still contain the ".." or "." of the
        // folder it was derived from.
        EXPECT_EQ(fs::path(Resources::defaultAssets(c.exeDir)).lexically_normal(),
                  fs::path(c.assets).lexically_normal());
    }
    // An installed folder, once found, serves as the assets folder that holds "Resources".
    Resources::setRoot(Resources::defaultAssets((prefix / "bin").string()));
    EXPECT_EQ(Resources::loadText("Top"), "installed");
}

} // namespace
} // namespace fb
