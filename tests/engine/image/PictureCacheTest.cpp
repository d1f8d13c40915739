#include "engine/image/PictureCache.h"
#include "engine/log/Log.h"
#include "support/CacheFolder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

/// A cache file's head as the cache writes it (format 3): magic, format, drawing versions, size, the
/// length of the name, then the pixel bytes and their checksum; the name and the pixels follow it.
std::string header(uint32_t format, uint32_t art, uint32_t w, uint32_t h, const std::string& name) {
    std::string out = "FBPC";
    auto u32 = [&](uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    auto u64 = [&](uint64_t v) { out.append(reinterpret_cast<const char*>(&v), 8); };
    for (uint32_t v : {format, Image::DrawingVersion, art, w, h, static_cast<uint32_t>(name.size()), 0u})
        u32(v);
    u64(uint64_t{w} * h * 4);
    u64(0);
    return out + name;
}

/// The largest the process has been, in kilobytes.
long peakKilobytes() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// Files that are no picture of this name: each is passed over with a log line saying why, drawn anew and
// replaced, without waiting on a FIFO or making room for pixels the file does not hold.
TEST_F(CacheFolder, WhatIsNoSoundCopyOfThisPictureIsLoggedAndDrawnAnew) {
    const struct {
        const char* what;
        std::function<void(const std::string& path)> make;
        Outcome outcome;
        const char* says;
    } cases[] = {
        {"a FIFO in the file's place", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
         Outcome::Damaged, "is not a regular file; it is drawn anew"},
        {"another picture's sound file",
         [](const std::string& p) {
             PictureCache::get("Test-another", 3, [] { return Image(5, 7, Color(0, 1, 0, 1)); });
             std::filesystem::copy_file(PictureCache::fileFor("Test-another"), p);
         },
         Outcome::Damaged, "holds the picture \"Test-another\"; it is drawn anew"},
        {"a file of the format before",
         [](const std::string& p) { std::ofstream(p, std::ios::binary) << header(2, 3, 37, 21, "") << "x"; },
         Outcome::Stale, "is of an older format; it is drawn anew"},
        {"a header claiming 16384 x 16384 pixels",
         [](const std::string& p) {
             std::ofstream(p, std::ios::binary) << header(3, 3, 16384, 16384, "Test-picture") << "tiny";
         },
         Outcome::Damaged, "is damaged; it is drawn anew"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::create_directories(PictureCache::folder());
        std::filesystem::remove_all(file());
        c.make(file());
        fb::Log::clear();
        draws = 0;
        const long peakBefore = peakKilobytes();
        EXPECT_TRUE(same(get(), picture()));
        EXPECT_LT(peakKilobytes() - peakBefore, 256 * 1024) << "no room made for pixels that are not there";
        EXPECT_EQ(PictureCache::lastOutcome(), c.outcome);
        EXPECT_EQ(draws, 2);
        EXPECT_TRUE(fb::Log::contains("PictureCache: \"" + file() + "\" " + c.says))
            << testing::PrintToString(fb::Log::lines());
        get();
        EXPECT_EQ(PictureCache::lastOutcome(), Outcome::Read) << "replaced by the picture drawn";
    }
}

// A write cut short by a kill leaves its temporary file; the next process that writes there removes it,
// and leaves alone the temporary files of writers that still run.
TEST_F(CacheFolder, TemporaryFilesOfKilledWritersAreRemoved) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(0);
    ASSERT_EQ(waitpid(child, nullptr, 0), child); // a process id that runs no longer
    std::filesystem::create_directories(PictureCache::folder());
    const std::string killed = file() + ".tmp" + std::to_string(child) + "-0";
    const std::string running = file() + ".tmp" + std::to_string(getppid()) + "-3";
    std::ofstream(killed) << "half a picture";
    std::ofstream(running) << "half a picture";
    get();
    EXPECT_FALSE(std::filesystem::exists(killed));
    EXPECT_TRUE(std::filesystem::exists(running));
}

TEST_F(CacheFolder, AFolderThatCannotBeWrittenCostsOneLogLineAndNoPicture) {
    // A plain file where the cache folder should be: nothing can be made under it.
    std::ofstream(dir.file("blocker")) << "x";
    setenv("XDG_CACHE_HOME", dir.file("blocker").c_str(), 1);
    Image a = get();
    Image b = PictureCache::get("Test-other", 3, [this] { return picture(); });
    EXPECT_TRUE(same(a, picture()));
    EXPECT_TRUE(same(b, picture()));
    int lines = 0;
    for (const auto& l : fb::Log::lines())
        if (l.rfind("PictureCache: cannot", 0) == 0) {
            ++lines;
            EXPECT_NE(l.find(std::strerror(ENOTDIR)), std::string::npos) << "says why: " << l;
        }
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
