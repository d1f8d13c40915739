/*
 * Exercises PictureCache on real files and judges each request by lastOutcome(), by the number of
 * draws and by the pixels returned. The tests first let get() write a file, then change the
 * version, the file or the environment and ask again. The fixture's picture() serves both as the
 * drawing callback and as the expected result, so the comparisons count as draws too. The cache's
 * folders, last outcome and log are reached through static calls, which is why tests clear or
 * restore what they set.
 */
#include "engine/image/PictureCache.h"
#include "engine/log/Log.h"
#include "support/CacheFolder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using fb::Color;
using fb::Image;
using fb::PictureCache;
using Outcome = fb::PictureCache::Outcome;

/// Points the cache at a fresh folder for one test and restores the environment after.
struct CacheFolder : fbtest::CacheFolderTest {
    // Counts calls of picture(), including those a test makes for a comparison. Check it before
    // such a comparison, or add one to the expected number.
    int draws = 0;
    // Must give the same bytes on each call, because a fresh drawing is compared with what the
    // cache returned.
    Image picture() {
        ++draws;
        Image img(37, 21, Color(0.2f, 0.4f, 0.6f, 1));
        img.fillCircle({18, 10}, 8, Color(1, 0.5f, 0, 0.7f));
        return img;
    }
    // The version stands for the drawing code. A test passes another number to act as if that code
    // had changed.
    Image get(uint32_t version = 3) {
        return PictureCache::get("Test-picture", version, [this] { return picture(); });
    }
    // Sizes go first: std::equal is given no end for b and would read past a smaller picture.
    static bool same(const Image& a, const Image& b) {
        return a.width() == b.width() && a.height() == b.height() &&
               std::equal(a.data(), a.data() + a.byteSize(), b.data());
    }
    // Asks for the path each time, so it follows a change of the cache folder within a test.
    std::string file() const { return PictureCache::fileFor("Test-picture"); }
};

TEST_F(CacheFolder, LivesUnderXdgCacheHomeOrTheHomeFolder) {
    EXPECT_EQ(PictureCache::folder(), dir.file("flickboard"));
    // Copied into a string before the environment is changed. Without a HOME the second check is
    // skipped.
    std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    unsetenv("XDG_CACHE_HOME");
    if (!home.empty()) {
        EXPECT_EQ(PictureCache::folder(), home + "/.cache/flickboard");
    }
}

TEST_F(CacheFolder, DrawsOnceAndReadsTheSamePictureBackAfterwards) {
    Image first = get();
    EXPECT_EQ(PictureCache::lastOutcome(), Outcome::Drawn);
    EXPECT_TRUE(std::filesystem::exists(file()));
    Image again = get();
    EXPECT_EQ(PictureCache::lastOutcome(), Outcome::Read);
    EXPECT_EQ(draws, 1);
    EXPECT_TRUE(same(first, again));
    // Comes after the check of draws because this picture() call raises the count to 2.
    EXPECT_TRUE(same(again, picture()));
}

TEST_F(CacheFolder, AFileOfOtherDrawingCodeIsStaleAndDrawnAnew) {
    get(3);
    Image newer = get(4);
    EXPECT_EQ(PictureCache::lastOutcome(), Outcome::Stale);
    EXPECT_EQ(draws, 2);
    EXPECT_TRUE(same(newer, picture()));
    get(4);
    EXPECT_EQ(PictureCache::lastOutcome(), Outcome::Read) << "the stale file was replaced";
    // A new version is an ordinary event, so it must not be reported as damage.
    EXPECT_FALSE(fb::Log::contains("PictureCache: \"" + file() + "\" is damaged; it is drawn anew"));
}

TEST_F(CacheFolder, ADamagedFileIsLoggedDrawnAnewAndReplaced) {
    struct Damage {
        const char* what;
        void (*apply)(const std::string& path);
    };
    const Damage cases[] = {
        {"a pixel flipped",
         [](const std::string& p) {
             // Opening for both reading and writing keeps the contents; output alone would empty
             // the file.
             std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
             f.seekg(-5, std::ios::end);
             char c = 0;
             f.read(&c, 1);
             // The read moved the position on by one, and a file stream needs a seek between
             // reading and writing. This returns to the same byte.
             f.seekp(-5, std::ios::end);
             // XOR with a non-zero mask always changes the byte, while the file keeps its length.
             c = static_cast<char>(c ^ 0x10);
             f.write(&c, 1);
         }},
        {"cut short", [](const std::string& p) { std::filesystem::resize_file(p, 60); }},
        {"longer than written", [](const std::string& p) { std::ofstream(p, std::ios::app) << "junk"; }},
        {"the header cut", [](const std::string& p) { std::filesystem::resize_file(p, 10); }},
        {"not a cache file", [](const std::string& p) { std::ofstream(p, std::ios::trunc) << "hello"; }},
    };
    for (const Damage& d : cases) {
        SCOPED_TRACE(d.what);
        get();
        // The get() above leaves a sound file: drawn in the first round, read in the later ones,
        // since each round ends with the file replaced.
        d.apply(file());
        // The expected message is the same in each round, so an old one would satisfy the check
        // below.
        fb::Log::clear();
        draws = 0;
        Image got = get();
        EXPECT_EQ(PictureCache::lastOutcome(), Outcome::Damaged);
        EXPECT_EQ(draws, 1);
        EXPECT_TRUE(same(got, picture()));
        EXPECT_TRUE(fb::Log::contains("PictureCache: \"" + file() + "\" is damaged; it is drawn anew"));
        get();
        EXPECT_EQ(PictureCache::lastOutcome(), Outcome::Read) << "the damaged file was replaced";
    }
}

TEST_F(CacheFolder, AFolderThatCannotBeWrittenCostsOneLogLineAndNoPicture) {
    // A plain file where the cache folder should be: nothing can be made under it.
    std::ofstream(dir.file("blocker")) << "x";
    setenv("XDG_CACHE_HOME", dir.file("blocker").c_str(), 1);
    Image a = get();
    // A second name makes the cache try another write, which must not add another log line.
    Image b = PictureCache::get("Test-other", 3, [this] { return picture(); });
    EXPECT_TRUE(same(a, picture()));
    EXPECT_TRUE(same(b, picture()));
    int lines = 0;
    for (const auto& l : fb::Log::lines())
        lines += l.rfind("PictureCache: cannot", 0) == 0 ? 1 : 0;
    // None is accepted as well, because an earlier test in the same process may already have used
    // up the one line.
    EXPECT_LE(lines, 1) << "one line per process, however many pictures";
}

/// Pictures made at build time in a read-only folder of their own: read where the cache folder has no
/// sound copy, never written, and passed over when stale or damaged.
TEST_F(CacheFolder, TheShippedFolderServesAFirstStartAndIsNeverWritten) {
    fbtest::TempFolder shippedDir("shipped-pictures");
    // The cache itself makes the shipped file: get() draws version 3 and writes it into this
    // folder.
    PictureCache::setFolder(shippedDir.path().string());
    const Image baked = get();
    PictureCache::setFolder("");
    const std::string shippedFile = shippedDir.file("Test-picture.picture");
    ASSERT_TRUE(std::filesystem::exists(shippedFile));
    const auto shippedBytes = std::filesystem::file_size(shippedFile);
    PictureCache::setShippedFolder(shippedDir.path().string());
    // Resets the shared setting however the test is left. Declared after shippedDir, it is
    // destroyed first, so the setting is gone before the folder is.
    struct Restore {
        ~Restore() { PictureCache::setShippedFolder(""); }
    } restore;

    draws = 0;
    EXPECT_TRUE(same(get(), baked));
    EXPECT_EQ(PictureCache::lastOutcome(), Outcome::Shipped);
    EXPECT_EQ(draws, 0);
    EXPECT_FALSE(std::filesystem::exists(file())) << "a shipped picture is not copied into the cache";

    // Drawing code newer than the shipped pictures: drawn and kept in the cache, the shipped file untouched.
    EXPECT_TRUE(same(get(4), picture()));
    EXPECT_EQ(PictureCache::lastOutcome(), Outcome::Drawn);
    // One draw for get(4) and one for the picture() it was compared with.
    EXPECT_EQ(draws, 2);
    get(4);
    EXPECT_EQ(PictureCache::lastOutcome(), Outcome::Read);
    // Back to the shipped pictures' code: the cache's copy is stale and goes.
    EXPECT_TRUE(same(get(), baked));
    EXPECT_EQ(PictureCache::lastOutcome(), Outcome::Shipped);
    EXPECT_FALSE(std::filesystem::exists(file()));

    // A damaged shipped file is logged and passed over.
    std::filesystem::resize_file(shippedFile, 60);
    fb::Log::clear();
    draws = 0;
    // The cache's own copy was removed in the step before, so this request reaches the shipped
    // file, finds it damaged and draws.
    EXPECT_TRUE(same(get(), picture()));
    EXPECT_EQ(draws, 2);
    EXPECT_TRUE(
        fb::Log::contains("PictureCache: the shipped \"" + shippedFile + "\" is damaged; it is passed over"));
    EXPECT_EQ(std::filesystem::file_size(shippedFile), 60u) << "the shipped folder is never written";
    // Had the file been 60 bytes long from the start, the resize would have damaged nothing.
    EXPECT_NE(shippedBytes, 60u);
}

TEST_F(CacheFolder, WithoutAnyCacheFolderPicturesAreJustDrawn) {
    unsetenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    // Copied because the pointer from getenv may not outlive a change of the variable.
    std::string savedHome = home ? home : "";
    unsetenv("HOME");
    Image a = get();
    EXPECT_EQ(PictureCache::lastOutcome(), Outcome::NoCache);
    EXPECT_TRUE(same(a, picture()));
    if (!savedHome.empty()) setenv("HOME", savedHome.c_str(), 1);
}

} // namespace
