/*
 * Exercises the key and value store kept in an SQLite file: typed reads with defaults, writes,
 * transactions, damaged files and places that cannot be written. Most tests open a profile in a
 * temporary folder of their own, act on it, then look through a second connection, a reopened
 * profile or the raw bytes to see what really reached the file. Messages count as behaviour too,
 * so many tests clear the process-wide log just before the step whose lines they examine. Tests of
 * concurrent use start threads or forked children that each open their own profile, and add up
 * what was stored once all have finished.
 */
#include "engine/storage/Profile.h"

#include "engine/log/Log.h"
#include "support/EnvScope.h"
#include "support/FaultyDisk.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fb {
namespace {

namespace fs = std::filesystem;

// Reads in binary so that copies of a database compare byte for byte. A file that cannot be opened
// comes back as an empty string, not as an error.
std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Replaces the whole content, creating the file if needed; the folder must already be there.
void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Runs SQL on a file directly, as another program that shares the folder might.
void rawSql(const fs::path& p, const char* sql) {
    sqlite3* db = nullptr;
    // A failed ASSERT returns from this function alone, so a caller has to ask HasFatalFailure()
    // before going on.
    ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    // Closing the last connection moves pending write-ahead content into the main file and removes
    // the journals, so the file's bytes are complete for a later readBytes().
    sqlite3_close(db);
}

// Finds the copies a damaged open has set aside: for "profile.db" these are names beginning
// "profile.db.damaged-". Journals moved along with a copy are left out, so each damaged file
// counts once.
std::vector<fs::path> asideFiles(const fs::path& dir, const fs::path& profile) {
    std::vector<fs::path> out;
    const std::string prefix = profile.filename().string() + ".damaged-";
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name.rfind(prefix, 0) == 0 && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos)
            out.push_back(e.path());
    }
    return out;
}

// Both texts must be on the same line; two separate searches would also accept them in unrelated
// messages.
bool loggedWith(const std::string& a, const std::string& b) {
    for (const auto& line : Log::lines())
        if (line.find(a) != std::string::npos && line.find(b) != std::string::npos) return true;
    return false;
}

class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Many tests provoke warnings on purpose, so printing is turned off; lines are still
        // recorded and can be examined. The level belongs to the whole process, so TearDown() sets
        // it again for the tests that follow.
        Log::setConsoleLevel(Log::Level::Off);
        Log::clear();
    }
    void TearDown() override { Log::setConsoleLevel(Log::Level::Warn); }
    // EXPECT reports a refusal together with its reason but does not stop the test, and ASSERT
    // cannot be used in a function that returns a value. The result may therefore be null, and
    // callers check it before use.
    std::unique_ptr<Profile> openOk(const fs::path& p) {
        std::string error;
        auto profile = Profile::open(p.string(), &error);
        EXPECT_NE(profile, nullptr) << error;
        return profile;
    }
    // Must stay ahead of dir_ and path_, which are built from it: members are initialised in the
    // order they are declared.
    fbtest::TempFolder folder_{"fb-profile"};
    const fs::path dir_ = folder_.path();
    const fs::path path_ = folder_ / "profile.db";
};

// The default belongs to the call and not to the key, so screens may disagree about a value nobody
// has stored. None of these reads may store its default, or the later hasKey() and all() checks
// would fail. Once a value exists it wins over any default.
TEST_F(ProfileTest, AbsentKeysGiveEachReadersDefault) {
    auto p = openOk(path_);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getInt("Coins"), 0);          // main menu
    EXPECT_EQ(p->getInt("Coins", 100), 100);   // results screen
    EXPECT_EQ(p->getInt("Coins", 1000), 1000); // mode carousel
    EXPECT_EQ(p->getInt("TotalPlayed", 1), 1);
    EXPECT_EQ(p->getString("OfflinePlayer1Name", "Player1"), "Player1");
    EXPECT_EQ(p->getString("OnlinePlayer1Name"), "");
    EXPECT_EQ(p->getString(Profile::key("_Striker", 5, "Name")), "");
    EXPECT_FALSE(p->hasKey("Coins"));
    EXPECT_TRUE(p->all().empty());

    p->setInt("Coins", 1000);
    EXPECT_TRUE(p->hasKey("Coins"));
    EXPECT_EQ(p->getInt("Coins"), 1000);
    EXPECT_EQ(p->getInt("Coins", 100), 1000);
    EXPECT_EQ(p->getInt("Coins", 10), 1000);
}

TEST_F(ProfileTest, ARangedReadBringsABadValueWithinAndLogsEachValueOnce) {
    auto p = openOk(path_);
    ASSERT_NE(p, nullptr);
    // One read of the range 1 to 4. A stored 1000 is clamped to 4 and logged, and -1 becomes 2
    // when "outside" names 2. An absent key with default 0 reads as 1, silently, because there is
    // no bad stored value to report.
    struct Row {
        std::optional<int32_t> stored;
        int32_t def;
        std::optional<int32_t> outside;
        int32_t reads;
        bool logged;
    } rows[] = {
        {3, 0, std::nullopt, 3, false},
        {1000, 0, std::nullopt, 4, true},
        {INT32_MAX, 0, std::nullopt, 4, true},
        {INT32_MIN, 0, std::nullopt, 1, true},
        {-1, 0, 2, 2, true},
        {std::nullopt, 0, std::nullopt, 1, false},
        {std::nullopt, 3, std::nullopt, 3, false},
        {std::nullopt, 0, 2, 2, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.stored ? std::to_string(*r.stored) : "absent");
        Log::clear();
        p->deleteKey("PlayerCount");
        if (r.stored) p->setInt("PlayerCount", *r.stored);
        // The second read has to give the same number without a second message: the exact line
        // count below catches both a missing message and a repeated one.
        for (int twice = 0; twice < 2; ++twice)
            EXPECT_EQ(p->getIntIn("PlayerCount", r.def, 1, 4, r.outside), r.reads);
        EXPECT_EQ(Log::lines().size(), r.logged ? 1u : 0u) << testing::PrintToString(Log::lines());
        if (r.logged) {
            EXPECT_TRUE(Log::contains("Profile: stored \"PlayerCount\" " + std::to_string(*r.stored) +
                                      " is not 1 to 4; reading " + std::to_string(r.reads)));
        }
        // Uses -99 as a default that no row stores, so an absent key can be told from a stored
        // value. It also shows that clamping affected the answer and not the file.
        EXPECT_EQ(p->getInt("PlayerCount", -99), r.stored.value_or(-99)) << "a read changes nothing stored";
    }
}

// Both spellings are held side by side as separate keys, so deleting one must leave the other's
// value alone.
TEST_F(ProfileTest, NamesAreCaseSensitive) {
    auto p = openOk(path_);
    ASSERT_NE(p, nullptr);
    p->setInt("removeads", 1);
    EXPECT_FALSE(p->hasKey("Removeads"));
    EXPECT_EQ(p->getInt("Removeads"), 0);
    p->setInt("Removeads", 7);
    EXPECT_EQ(p->getInt("removeads"), 1);
    EXPECT_EQ(p->getInt("Removeads"), 7);
    p->deleteKey("Removeads");
    EXPECT_FALSE(p->hasKey("Removeads"));
    EXPECT_EQ(p->getInt("removeads"), 1);
    EXPECT_EQ(p->all().size(), 1u);
}

TEST_F(ProfileTest, ComposedKeys) {
    EXPECT_EQ(Profile::key("UnlockSkins", 3), "UnlockSkins3");
    EXPECT_EQ(Profile::key("UnlockedBoardSkinIndex", 0), "UnlockedBoardSkinIndex0");
    EXPECT_EQ(Profile::key("_Striker", 0, "Name"), "_Striker0Name");
    EXPECT_EQ(Profile::key("_Striker", 12, "Name"), "_Striker12Name");
    EXPECT_EQ(Profile::key("shopItem-", 101), "shopItem-101");
    EXPECT_EQ(Profile::key("TournamentTeams", 7), "TournamentTeams7");

    auto p = openOk(path_);
    ASSERT_NE(p, nullptr);
    p->setInt(Profile::key("UnlockSkins", 3), 1);
    p->setString(Profile::key("_Striker", 0, "Name"), "Asha");
    EXPECT_EQ(p->getInt("UnlockSkins3"), 1);
    // The index is written without padding, so "UnlockSkins03" is a different, absent key.
    EXPECT_EQ(p->getInt("UnlockSkins03"), 0);
    EXPECT_EQ(p->getString("_Striker0Name"), "Asha");
    EXPECT_EQ(p->getString("_Striker1Name"), "");
}

TEST(ProfileDeathTest, NegativeIndexIsAProgrammerError) {
    // In this style the child process runs the test binary afresh instead of carrying on from a
    // bare fork, which is unreliable once other threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(Profile::key("UnlockSkins", -1), "index of 0 or more");
}

TEST_F(ProfileTest, AWriteReplacesTheOtherKind) {
    auto p = openOk(path_);
    ASSERT_NE(p, nullptr);
    // A name holds one value of one kind. Writing a string removes the int and the other way
    // round, so a reader of the old kind gets its default and all() still counts a single entry.
    p->setInt("Course", 5);
    p->setString("Course", "Beginner");
    EXPECT_EQ(p->getString("Course"), "Beginner");
    EXPECT_EQ(p->getInt("Course", -1), -1); // a string is no int: the reader's default
    EXPECT_EQ(p->all().at("Course"), Profile::Value(std::string("Beginner")));

    p->setInt("Course", 9);
    EXPECT_EQ(p->getInt("Course"), 9);
    EXPECT_EQ(p->getString("Course", "none"), "none");
    EXPECT_EQ(p->all().at("Course"), Profile::Value(int32_t{9}));
    EXPECT_EQ(p->all().size(), 1u);

    // An empty string is a value, not an absence.
    p->setString("Empty", "");
    EXPECT_TRUE(p->hasKey("Empty"));
    EXPECT_EQ(p->getString("Empty", "default"), "");
}

TEST_F(ProfileTest, WritesLastAcrossReopen) {
    {
        // The inner block closes the profile, so what is read afterwards has to come from the file
        // and not from anything the first object held.
        auto p = openOk(path_);
        ASSERT_NE(p, nullptr);
        p->setInt("Coins", 1234);
        p->setInt("Currency", INT32_MIN);
        p->setString("RemainingTime", "2026-12-22T10:00:00.0000000+01:00");
        p->setInt("Gone", 1);
        p->deleteKey("Gone");
        p->save();
    }
    auto p = openOk(path_);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getInt("Coins"), 1234);
    EXPECT_EQ(p->getInt("Currency"), INT32_MIN);
    EXPECT_EQ(p->getString("RemainingTime"), "2026-12-22T10:00:00.0000000+01:00");
    EXPECT_FALSE(p->hasKey("Gone"));
    const auto all = p->all();
    // Coins, Currency and RemainingTime remain; "Gone" was written and deleted before the close
    // and must not come back.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all.begin()->first, "Coins"); // sorted by name
    EXPECT_TRUE(asideFiles(dir_, path_).empty());
}

// Each instance reads the other's write without save() or a reopen, and a change of kind crosses
// over as well. A profile that kept values in memory without checking the file would give stale
// answers here.
TEST_F(ProfileTest, AWriteIsSeenByAnotherInstanceAtOnce) {
    auto a = openOk(path_);
    auto b = openOk(path_);
    ASSERT_TRUE(a && b);
    a->setInt("Coins", 50);
    EXPECT_EQ(b->getInt("Coins"), 50);
    b->setString("Coins", "fifty");
    EXPECT_EQ(a->getString("Coins"), "fifty");
}

TEST_F(ProfileTest, OpenCreatesMissingFolders) {
    const fs::path nested = dir_ / "a" / "b" / "profile.db";
    auto p = openOk(nested);
    ASSERT_NE(p, nullptr);
    p->setInt("x", 1);
    EXPECT_EQ(p->path(), nested.string());
    EXPECT_TRUE(fs::exists(nested));
}

TEST_F(ProfileTest, MemoryProfileIsThrowAway) {
    // This is SQLite's name for a database held in memory. Each connection gets its own, so the
    // second profile starts empty while the first is still open.
    auto p = openOk(":memory:");
    ASSERT_NE(p, nullptr);
    p->setInt("x", 3);
    p->save();
    EXPECT_EQ(p->getInt("x"), 3);
    auto q = openOk(":memory:");
    ASSERT_NE(q, nullptr);
    EXPECT_FALSE(q->hasKey("x"));
}

// A way to spoil a profile: make() is given a path where nothing exists yet and leaves an unusable
// file there. The label also names the file, so each case works on its own.
struct DamageCase {
    const char* label;
    void (*make)(const fs::path&);
};

const DamageCase damageCases[] = {
    {"text file", [](const fs::path& p) { writeBytes(p, "Coins=1000\nthis is not a database\n"); }},
    {"header then garbage",
     [](const fs::path& p) {
         // The length of 16 is given because the header ends in a zero byte, which a plain C
         // string would lose. With 4080 bytes of filler the file is exactly 4096 long, one page,
         // so the signature alone would pass it.
         writeBytes(p, std::string("SQLite format 3\0", 16) + std::string(4080, '\x7f'));
     }},
    {"another program's database",
     [](const fs::path& p) { rawSql(p, "CREATE TABLE scores (who TEXT, points INT)"); }},
    {"profile table with other columns",
     [](const fs::path& p) { rawSql(p, "CREATE TABLE profile (name TEXT PRIMARY KEY, value BLOB)"); }},
    // Schemas that open and read like a profile while every write is refused, dropped or rewritten.
    {"profile table whose CHECK refuses every write",
     [](const fs::path& p) {
         // Reading this table raises no error, but a row whose kind is anything other than 'none'
         // breaks the CHECK and is refused.
         rawSql(p, "CREATE TABLE profile (name TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL,"
                   " int_value INTEGER, text_value TEXT, CHECK (kind = 'none')) WITHOUT ROWID");
     }},
    {"a trigger that drops every write",
     [](const fs::path& p) {
         // Makes a real profile first and closes it at the end of the statement, so the trigger
         // added next is the one thing that sets it apart.
         ASSERT_NE(Profile::open(p.string()), nullptr);
         // RAISE(IGNORE) abandons the insert without an error: the write would look successful
         // while nothing was stored.
         rawSql(p, "CREATE TRIGGER keep BEFORE INSERT ON profile BEGIN SELECT RAISE(IGNORE); END");
     }},
    {"a trigger that rewrites balances",
     [](const fs::path& p) {
         // A balance is stored first so that the table has a row for a later write to update,
         // which is what sets the trigger off.
         Profile::open(p.string())->setInt("Coins", 5);
         rawSql(p, "CREATE TRIGGER zero AFTER UPDATE ON profile BEGIN"
                   " UPDATE profile SET int_value = 0 WHERE name = 'Coins'; END");
     }},
    {"a view beside the profile table",
     [](const fs::path& p) {
         ASSERT_NE(Profile::open(p.string()), nullptr);
         // A view alters no write. It is here because a schema holding anything beyond the
         // profile's own objects is to be treated as foreign.
         rawSql(p, "CREATE VIEW coins AS SELECT int_value FROM profile WHERE name = 'Coins'");
     }},
    {"an index of someone else's",
     [](const fs::path& p) {
         ASSERT_NE(Profile::open(p.string()), nullptr);
         // With this index no two keys could hold the same int: after one key stores 1, storing 1
         // under another would fail.
         rawSql(p, "CREATE UNIQUE INDEX one_value ON profile (int_value)");
     }},
    {"broken page",
     [](const fs::path& p) {
         {
             auto profile = Profile::open(p.string());
             ASSERT_NE(profile, nullptr);
             // 200 values of 100 characters are over 20,000 bytes, so the table spreads across
             // several pages. The block then closes the profile, which brings the data into the
             // main file before its bytes are overwritten.
             for (int i = 0; i < 200; ++i)
                 profile->setString(Profile::key("Key", i), std::string(100, 'v'));
         }
         // Page 2 holds the root of the profile table; a nonsense page type breaks it.
         std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
         // Pages are numbered from 1 and are 4096 bytes long, so page 2 begins at offset 4096, and
         // its first byte is the page type.
         f.seekp(4096);
         f.write("\x55\x55\x55\x55\x55\x55\x55\x55", 8);
     }},
    {"broken cell offsets",
     [](const fs::path& p) {
         {
             auto profile = Profile::open(p.string());
             ASSERT_NE(profile, nullptr);
             for (int i = 0; i < 200; ++i)
                 profile->setString(Profile::key("Key", i), std::string(100, 'v'));
         }
         // The table still opens, but a leaf's cell pointers lead out of the page: only the integrity
         // check sees it.
         std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
         // Three pages in is the start of page 4. A leaf's header takes 8 bytes and its two-byte
         // cell pointers follow, so the 8 bytes written turn four of them into 65535, far beyond a
         // page of 4096.
         f.seekp(3 * 4096 + 8);
         f.write("\xff\xff\xff\xff\xff\xff\xff\xff", 8);
     }},
};

TEST_F(ProfileTest, DamagedFileIsMovedAsideAndAFreshProfileMade) {
    for (const auto& c : damageCases) {
        SCOPED_TRACE(c.label);
        const fs::path file = dir_ / (std::string(c.label) + ".db");
        c.make(file);
        // The ASSERTs inside make() end only that function; without this check the test would go
        // on with a file that was never prepared.
        if (HasFatalFailure()) return;
        // Taken after the damage and before the open, as the reference for what the copy set aside
        // must contain.
        const std::string original = readBytes(file);
        // Some cases open a real profile while preparing the file; clearing here leaves only the
        // lines of the open under test.
        Log::clear();

        auto p = openOk(file);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(p->all().empty());
        p->setInt("Coins", 1000);
        EXPECT_EQ(p->getInt("Coins"), 1000);

        const auto aside = asideFiles(dir_, file);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readBytes(aside.front()), original); // nothing is wiped
        EXPECT_TRUE(loggedWith("is damaged", aside.front().string()));
        // Reasons can carry text from elsewhere, yet a message must stay on one line of the log.
        for (const auto& line : Log::lines())
            EXPECT_EQ(line.find('\n'), std::string::npos) << line;

        // The fresh profile is a sound one: reopening keeps it and moves nothing.
        p.reset();
        p = openOk(file);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->getInt("Coins"), 1000);
        EXPECT_EQ(asideFiles(dir_, file).size(), 1u);
    }
}

// The two opens follow each other closely enough to share a second, so a copy named by time alone
// could overwrite the one before. The contents are compared as a set because a folder is listed in
// no fixed order.
TEST_F(ProfileTest, TwoDamagedOpensInOneSecondKeepBothCopies) {
    writeBytes(path_, "first damaged copy");
    ASSERT_NE(openOk(path_), nullptr);
    writeBytes(path_, "second damaged copy");
    ASSERT_NE(openOk(path_), nullptr);
    const auto aside = asideFiles(dir_, path_);
    ASSERT_EQ(aside.size(), 2u);
    std::set<std::string> contents{readBytes(aside[0]), readBytes(aside[1])};
    EXPECT_EQ(contents, (std::set<std::string>{"first damaged copy", "second damaged copy"}));
}

// SQLite takes a file of zero length for a new database, so it must not be treated as damage and
// leave a copy behind.
TEST_F(ProfileTest, EmptyFileIsAFreshProfile) {
    writeBytes(path_, "");
    auto p = openOk(path_);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(asideFiles(dir_, path_).empty());
}

TEST_F(ProfileTest, UncreatablePathFailsNamingIt) {
    // A regular file where a folder should be: cannot be created, even by root.
    writeBytes(dir_ / "blocker", "x");
    const fs::path p = dir_ / "blocker" / "profile.db";
    std::string error;
    EXPECT_EQ(Profile::open(p.string(), &error), nullptr);
    EXPECT_NE(error.find(p.string()), std::string::npos) << error;

    // A folder in the place of the file.
    fs::create_directory(dir_ / "folder.db");
    error.clear();
    EXPECT_EQ(Profile::open((dir_ / "folder.db").string(), &error), nullptr);
    EXPECT_NE(error.find((dir_ / "folder.db").string()), std::string::npos) << error;

    error.clear();
    EXPECT_EQ(Profile::open("", &error), nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Profile::open(p.string()), nullptr); // no error string asked for
}

TEST_F(ProfileTest, ReadOnlyFolderFailsNamingThePath) {
    const fs::path ro = dir_ / "readonly";
    fs::create_directory(ro);
    writeBytes(ro / "damaged.db", "not a database");
    // The folder can be listed and entered, but nothing in it can be created, renamed or removed.
    // It has to come after the damaged file is written.
    ASSERT_EQ(chmod(ro.c_str(), 0555), 0);
    // Permissions do not hold root back, so the refusals checked below would not happen and the
    // test is skipped.
    if (access(ro.c_str(), W_OK) == 0) GTEST_SKIP() << "running as root: the folder stays writable";

    std::string error;
    const fs::path p = ro / "profile.db";
    EXPECT_EQ(Profile::open(p.string(), &error), nullptr);
    EXPECT_NE(error.find(p.string()), std::string::npos) << error;

    // A damaged file that cannot be moved aside is left alone, and the open fails.
    error.clear();
    // Moving a file aside changes its folder, which is not allowed here. The open has to give up
    // without starting a fresh profile over content it could not keep.
    EXPECT_EQ(Profile::open((ro / "damaged.db").string(), &error), nullptr);
    EXPECT_NE(error.find((ro / "damaged.db").string()), std::string::npos) << error;
    EXPECT_EQ(readBytes(ro / "damaged.db"), "not a database");
}

TEST_F(ProfileTest, AddIntSaturatesAtTheLimits) {
    auto p = openOk(path_);
    ASSERT_NE(p, nullptr);
    // The amount is 64 bits wide while the stored value and the result are 32; a sum that does not
    // fit stops at the nearer limit instead of wrapping.
    struct Case {
        std::optional<int32_t> stored;
        int64_t amount;
        int32_t def, expected;
    };
    // INT32_MAX plus INT32_MIN is -1 and needs no limit. Taking a fee of INT32_MIN from -5 gives
    // 2147483643, just inside, and INT32_MIN plus 2^32 is one too many and stops at INT32_MAX.
    // Fees are widened before they are negated, since the negation has no 32-bit result. Adding
    // INT64_MAX to 10 would overflow even a 64-bit sum, so the limit has to be found without
    // forming it.
    const Case cases[] = {
        {INT32_MAX - 1, 5, 0, INT32_MAX},
        {INT32_MAX, 1, 0, INT32_MAX},
        {INT32_MAX, INT32_MAX, 0, INT32_MAX},
        {INT32_MIN + 1, -5, 0, INT32_MIN},
        {INT32_MIN, INT32_MIN, 0, INT32_MIN},
        {INT32_MAX, INT32_MIN, 0, -1},
        {INT32_MIN, INT32_MAX, 0, -1},
        {INT32_MAX, -1, 0, INT32_MAX - 1},
        {-100, 30, 0, -70},
        {std::nullopt, 1, 1, 2}, // "TotalPlayed": the first write stores 2
        {std::nullopt, -5, 0, -5},
        {std::nullopt, 10, INT32_MAX, INT32_MAX},
        // Amounts beyond 32 bits: a fee of INT32_MIN taken, and the 64-bit extremes.
        {0, -static_cast<int64_t>(INT32_MIN), 0, INT32_MAX},
        {-5, -static_cast<int64_t>(INT32_MIN), 0, INT32_MAX - 4},
        {INT32_MIN, int64_t{1} << 32, 0, INT32_MAX},
        {INT32_MAX, -(int64_t{1} << 32), 0, INT32_MIN},
        {10, INT64_MAX, 0, INT32_MAX},
        {10, INT64_MIN, 0, INT32_MIN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.stored ? std::to_string(*c.stored) : "absent") << " + " << c.amount);
        p->deleteKey("k");
        if (c.stored) p->setInt("k", *c.stored);
        // The returned number and the stored one are checked separately: the caller must be told
        // the limited value, not the one it asked for.
        EXPECT_EQ(p->addInt("k", c.amount, c.def), c.expected);
        EXPECT_EQ(p->getInt("k"), c.expected);
    }
    // Over a string the reader's default is the starting point.
    p->setString("k", "text");
    // The string counts as no int, so the sum starts from the default: 10 + 3 = 13. The write then
    // replaces the string with an int.
    EXPECT_EQ(p->addInt("k", 3, 10), 13);
    EXPECT_EQ(p->getInt("k"), 13);
}

TEST_F(ProfileTest, NamesAndValuesAreStoredVerbatim) {
    // Quotes and SQL fragments would break or alter a statement pasted together from text. "%" and
    // "_" would act as wildcards in a pattern match, and "?1" and ":name" look like parameters.
    // Each text is used both as a name and as its own value.
    const std::string texts[] = {
        "it's",
        "\"quoted\"",
        "x'); DROP TABLE profile; --",
        "Robert'); DELETE FROM profile WHERE ('1'='1",
        "\" OR 1=1 --",
        "%",
        "_",
        "?1",
        ":name",
        "",
        " spaced ",
        "Spieler \xC3\x84 \xE2\x82\xAC \xF0\x9F\x8E\xB2",
        "line\nbreak\ttab",
        std::string(5000, 'x'),
    };
    auto p = openOk(path_);
    ASSERT_NE(p, nullptr);
    for (const auto& t : texts)
        p->setString(t, t);
    p->setInt("Coins", 5);

    p.reset();
    p = openOk(path_);
    ASSERT_NE(p, nullptr);
    for (const auto& t : texts) {
        // Shortened for the report, as one of the texts is 5000 characters long.
        SCOPED_TRACE(t.substr(0, 40));
        EXPECT_TRUE(p->hasKey(t));
        EXPECT_EQ(p->getString(t, "missing"), t);
    }
    EXPECT_FALSE(p->hasKey("it"));  // no pattern matching
    EXPECT_FALSE(p->hasKey("%x%")); // "%" is a key, not a wildcard
    const auto all = p->all();
    // The one extra entry is Coins. An exact count shows that no two names were merged and that no
    // fragment of SQL took effect.
    EXPECT_EQ(all.size(), std::size(texts) + 1);
    EXPECT_EQ(p->getInt("Coins"), 5);
    // Deletes the key named "%" and nothing else: taken as a pattern, it would empty the table.
    p->deleteKey("%");
    EXPECT_EQ(p->all().size(), std::size(texts));
}

// Each addInt() has to read, add and write as one step across connections. If both workers read 10
// and each wrote 11, one increment would be lost and the total would fall short of 500.
TEST_F(ProfileTest, TwoInstancesIncrementingLoseNothing) {
    constexpr int PerWorker = 250;
    auto worker = [this] {
        auto p = Profile::open(path_.string());
        // A worker that cannot open just returns; its missing 250 increments make the total below
        // fail.
        if (!p) return;
        for (int i = 0; i < PerWorker; ++i)
            p->addInt("TotalGamePlayed", 1);
    };
    std::thread a(worker), b(worker);
    a.join();
    b.join();
    auto p = openOk(path_);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getInt("TotalGamePlayed"), 2 * PerWorker);
    EXPECT_TRUE(asideFiles(dir_, path_).empty());
}

TEST_F(ProfileTest, TwoProcessesIncrementingLoseNothing) {
    constexpr int PerProcess = 250, Processes = 2;
    ASSERT_NE(openOk(path_), nullptr); // created up front; no connection is open across the fork
    std::vector<pid_t> children;
    for (int c = 0; c < Processes; ++c) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            auto p = Profile::open(path_.string());
            if (!p) _exit(2);
            for (int i = 0; i < PerProcess; ++i) {
                p->addInt("Coins", 1);
                p->setString(Profile::key("Writer", c), std::to_string(i));
            }
            // Leaves with _exit() so that the child runs no destructors: the fixture's, inherited
            // through the fork, would otherwise act on the folder the parent is still using. The
            // profile is not closed either, so the parent's open has to cope with what it left.
            _exit(0);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    Log::clear();
    auto p = openOk(path_);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getInt("Coins"), Processes * PerProcess);
    // The loop's last write is 249, so each child's own key shows that its writes arrived in order
    // to the end, mixed with the other's.
    EXPECT_EQ(p->getString("Writer0"), std::to_string(PerProcess - 1));
    EXPECT_EQ(p->getString("Writer1"), std::to_string(PerProcess - 1));
    EXPECT_TRUE(asideFiles(dir_, path_).empty()); // the open's integrity check found nothing
    EXPECT_TRUE(Log::lines().empty());
}

TEST_F(ProfileTest, ATransactionLastsWhollyOrNotAtAll) {
    auto p = openOk(path_);
    auto other = openOk(path_);
    ASSERT_TRUE(p && other);
    p->setInt("Coins", 100);
    // The body's result decides: true commits, false abandons. Until the commit the second
    // connection keeps reading the last committed value, 100, although the first already holds 70.
    EXPECT_TRUE(p->transaction([&] {
        p->setInt("Coins", p->getInt("Coins") - 30);
        p->setInt("UnlockSkins3", 1);
        EXPECT_EQ(other->getInt("Coins"), 100) << "nothing is seen before the commit";
        return true;
    }));
    EXPECT_EQ(other->getInt("Coins"), 70);
    EXPECT_EQ(other->getInt("UnlockSkins3"), 1);

    // Abandoned by the body, by a joined inner transaction, or by an exception: nothing of it stays.
    EXPECT_FALSE(p->transaction([&] {
        p->setInt("Coins", 0);
        p->deleteKey("UnlockSkins3");
        return false;
    }));
    EXPECT_FALSE(p->transaction([&] {
        // Inside its own transaction the profile sees its uncommitted sum, 70 + 500 = 570.
        EXPECT_EQ(p->addInt("Coins", 500), 570);
        // A nested call joins the outer transaction and has no separate undo. Its false therefore
        // condemns the whole, even though the outer body goes on to return true.
        EXPECT_FALSE(p->transaction([] { return false; }));
        return true;
    }));
    // The exception reaches the caller, but only after the write of 1 has been undone, as the
    // reads through the other connection show.
    EXPECT_THROW(p->transaction([&]() -> bool {
        p->setInt("Coins", 1);
        throw std::runtime_error("mid-way");
    }),
                 std::runtime_error);
    EXPECT_EQ(other->getInt("Coins"), 70);
    EXPECT_EQ(other->getInt("UnlockSkins3"), 1);

    // A joined transaction that succeeds commits with the outer one, and the profile writes on after.
    EXPECT_TRUE(p->transaction([&] {
        p->addInt("Coins", 5);
        return p->transaction([&] {
            p->setString("OnlinePlayer2Name", "Meera");
            return true;
        });
    }));
    // A plain write after the transactions shows that the abandoned ones left the profile neither
    // inside a transaction nor refusing writes.
    p->setInt("TotalWins", 2);
    EXPECT_EQ(other->getInt("Coins"), 75);
    EXPECT_EQ(other->getString("OnlinePlayer2Name"), "Meera");
    EXPECT_EQ(other->getInt("TotalWins"), 2);
    EXPECT_TRUE(Log::lines().empty());
}

// Creating the file and its table is where starting processes can collide, so 30 new files are
// each opened by four children released together. None may be refused, and none may lose its
// increment.
TEST_F(ProfileTest, ProcessesStartingTogetherOnANewProfileAllOpenIt) {
    constexpr int Trials = 30, Processes = 4;
    int refused = 0;
    for (int t = 0; t < Trials; ++t) {
        const fs::path file = dir_ / ("new-" + std::to_string(t) + ".db");
        // The pipe serves as a starting gate: nothing is ever written to it, and the children wait
        // for the end of input.
        int gate[2];
        ASSERT_EQ(pipe(gate), 0);
        std::vector<pid_t> children;
        for (int c = 0; c < Processes; ++c) {
            const pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                // The read ends only when no process holds the write end open. Each child inherits
                // a copy of it and must close it, or the children would keep one another waiting.
                close(gate[1]);
                char b = 0;
                // The read returns when the parent closes its end: every child starts at once.
                if (read(gate[0], &b, 1) < 0) _exit(4);
                auto p = Profile::open(file.string());
                if (!p) _exit(3);
                p->addInt("Coins", 1);
                _exit(0);
            }
            children.push_back(pid);
        }
        close(gate[0]);
        // Closing the parent's write end opens the gate, which is why it comes after the last
        // fork.
        close(gate[1]);
        int opened = 0;
        for (pid_t pid : children) {
            int status = 0;
            ASSERT_EQ(waitpid(pid, &status, 0), pid);
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
                ++opened;
            else
                ++refused;
        }
        auto p = openOk(file);
        ASSERT_NE(p, nullptr);
        // Compared with the number of children that reported success, so a refused open is counted
        // once, in the final check, while a lost increment shows up here.
        EXPECT_EQ(p->getInt("Coins"), opened) << "trial " << t;
    }
    EXPECT_EQ(refused, 0) << "processes that could not open a new profile another was creating";
}

TEST_F(ProfileTest, WhatStandsInPlaceOfTheProfileIsNamed) {
    // Something that is not a regular file, put where the profile or a journal belongs, and the
    // words the refusal must use for it.
    struct Case {
        const char* label;
        std::function<void(const fs::path&)> make;
        const char* suffix; ///< the entry the message names: the profile, or one of its journals
        const char* says;
    };
    const Case cases[] = {
        {"folder", [](const fs::path& p) { fs::create_directory(p); }, "", "is a folder"},
        {"fifo", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, "", "is a FIFO"},
        {"dangling link", [](const fs::path& p) { fs::create_symlink(p.parent_path() / "gone" / "x.db", p); },
         "", "which does not exist"},
        {"link loop", [](const fs::path& p) { fs::create_symlink(p, p); }, "", "loops"},
        {"link to a folder",
         [](const fs::path& p) {
             fs::create_directory(p.parent_path() / "elsewhere");
             fs::create_symlink(p.parent_path() / "elsewhere", p);
         },
         "", "which is a folder"},
        {"wal folder", [](const fs::path& p) { fs::create_directory(p.string() + "-wal"); }, "-wal",
         "is a folder"},
        {"shm fifo", [](const fs::path& p) { ASSERT_EQ(mkfifo((p.string() + "-shm").c_str(), 0600), 0); },
         "-shm", "is a FIFO"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const fs::path folder = dir_ / c.label;
        fs::create_directory(folder);
        const fs::path file = folder / "profile.db";
        c.make(file);
        if (HasFatalFailure()) return;
        std::string error;
        EXPECT_EQ(Profile::open(file.string(), &error), nullptr);
        EXPECT_NE(error.find("cannot keep the profile at " + file.string()), std::string::npos) << error;
        // For a journal the message has to name that very file, as in "profile.db-wal is a
        // folder", or the reader would look at the wrong entry. With no suffix the description
        // alone is looked for.
        const std::string named = *c.suffix ? file.string() + c.suffix + " " + c.says : c.says;
        EXPECT_NE(error.find(named), std::string::npos) << error;
        // Such entries are not damaged profiles, so they are refused where they are and nothing is
        // moved aside.
        EXPECT_TRUE(asideFiles(folder, file).empty());
        EXPECT_FALSE(fs::exists(folder / "gone")) << "nothing is made where a link leads";
    }

    // A link to a profile file is followed.
    const fs::path real = dir_ / "real.db";
    ASSERT_NE(openOk(real), nullptr);
    fs::create_symlink(real, dir_ / "link.db");
    // Written through the link and read back through the real path, so the link leads to the same
    // data and has not been replaced by a file of its own.
    openOk(dir_ / "link.db")->setInt("Coins", 42);
    EXPECT_EQ(openOk(real)->getInt("Coins"), 42);
}

TEST_F(ProfileTest, AFullDiskIsNamedAndChangesNothingStored) {
    // Declared ahead of the profile so that the profile, if still open when the test ends, is
    // closed first.
    fbtest::FaultyDisk disk;
    auto p = openOk(path_);
    ASSERT_NE(p, nullptr);
    p->setInt("Coins", 500);
    disk.full(true);
    Log::clear();
    p->setInt("Coins", 900);
    EXPECT_TRUE(loggedWith("cannot write key \"Coins\"", "the disk is full"))
        << testing::PrintToString(Log::lines());
    EXPECT_EQ(p->getInt("Coins"), 500);
    // With nothing written, addInt() returns the value still stored, 500, not the 600 it could not
    // keep.
    EXPECT_EQ(p->addInt("Coins", 100), 500);
    // The body returns true, yet the result is false: callers must go by what transaction()
    // returns, not by their body having run to its end.
    EXPECT_FALSE(p->transaction([&] {
        p->setInt("Currency", 5);
        p->setInt("Coins", 1);
        return true;
    }));
    EXPECT_EQ(p->getInt("Coins"), 500);
    EXPECT_FALSE(p->hasKey("Currency"));
    disk.full(false);
    // Writing works again on the same open profile as soon as there is space; no reopen is needed.
    p->setInt("Coins", 900);
    EXPECT_EQ(p->getInt("Coins"), 900);
    p.reset();

    // Opening on a full disk: a new profile and a damaged one are refused saying why; the damaged copy
    // is kept, and no fresh profile is announced.
    disk.full(true);
    std::string error;
    const fs::path fresh = dir_ / "new.db";
    EXPECT_EQ(Profile::open(fresh.string(), &error), nullptr);
    EXPECT_NE(error.find(fresh.string()), std::string::npos) << error;
    EXPECT_NE(error.find("the disk is full"), std::string::npos) << error;

    const fs::path damaged = dir_ / "damaged.db";
    writeBytes(damaged, "not a database at all");
    Log::clear();
    error.clear();
    // The old content is moved aside before the fresh profile fails, so the error has to report
    // all three facts: the damage, the failed restart and the reason for it.
    EXPECT_EQ(Profile::open(damaged.string(), &error), nullptr);
    EXPECT_NE(error.find(damaged.string() + " is damaged"), std::string::npos) << error;
    EXPECT_NE(error.find("no fresh profile can be made"), std::string::npos) << error;
    EXPECT_NE(error.find("the disk is full"), std::string::npos) << error;
    for (const auto& line : Log::lines())
        EXPECT_EQ(line.find("started a fresh profile"), std::string::npos) << line;
    const auto aside = asideFiles(dir_, damaged);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readBytes(aside.front()), "not a database at all");
}

/// Runs `body` in a child process that cannot write where its user may not (as "nobody" when the tests
/// run as root, whom no folder's permissions stop), and gives back its exit status and what it put
/// in `out`.
std::pair<int, std::string> unprivileged(const std::function<int(std::string& out)>& body) {
    int fds[2];
    if (pipe(fds) != 0) return {-1, "no pipe"};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        // Groups are given up before the user, since a process that is no longer root may not
        // change its groups. The codes 90 and 91 keep a failed setup apart from the body's own
        // results.
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            _exit(90);
        std::string out;
        const int status = body(out);
        if (write(fds[1], out.data(), out.size()) < 0) _exit(91);
        _exit(status);
    }
    // The parent must drop its copy of the write end, or the reading loop would never meet the end
    // of input.
    close(fds[1]);
    std::string out;
    char buf[512];
    // Reads everything before waiting for the child: in the other order a message larger than the
    // pipe's buffer would leave each side waiting for the other.
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;)
        out.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal has no exit status and is reported as -1, which cannot be mistaken
    // for a result of the body.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST_F(ProfileTest, AReadOnlyFolderIsRefusedAlikeWithOrWithoutTheJournalsARunLeaves) {
    const fs::path ro = dir_ / "readonly";
    const fs::path file = ro / "profile.db";
    const std::string wal = file.string() + "-wal", shm = file.string() + "-shm";
    fs::create_directory(ro);
    {
        auto p = openOk(file);
        ASSERT_NE(p, nullptr);
        p->setInt("Coins", 7);
        // The journals a running (or killed) game has beside the file; closing the profile removes them.
        fs::copy_file(wal, dir_ / "wal");
        fs::copy_file(shm, dir_ / "shm");
    }
    ASSERT_FALSE(fs::exists(shm));
    // The child may run as another user and must be able to pass through the temporary folder;
    // otherwise the open would fail for that reason and never reach the read-only one.
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);

    std::vector<std::string> errors;
    for (bool journals : {false, true}) {
        SCOPED_TRACE(journals ? "with -wal and -shm" : "without journals");
        // Opened up again so that the second round can put the journals in place; the mode goes
        // back to 0555 before the child runs.
        ASSERT_EQ(chmod(ro.c_str(), 0755), 0);
        if (journals) {
            fs::copy_file(dir_ / "wal", wal);
            fs::copy_file(dir_ / "shm", shm);
        }
        for (const auto& f : {file.string(), wal, shm}) {
            // Under root the files are handed to the user the child becomes. It can then write
            // each file itself, which leaves the folder's mode as the obstacle under test.
            if (geteuid() == 0 && fs::exists(f)) {
                ASSERT_EQ(chown(f.c_str(), 65534, 65534), 0);
            }
        }
        ASSERT_EQ(chmod(ro.c_str(), 0555), 0);

        const auto [status, error] = unprivileged([&](std::string& out) {
            Log::setConsoleLevel(Log::Level::Off);
            auto p = Profile::open(file.string(), &out);
            // Success of the open is the failure here: status 0 means the profile was refused.
            return p ? 1 : 0;
        });
        EXPECT_EQ(status, 0) << "the profile opened in a read-only folder";
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
        EXPECT_NE(error.find("is read-only"), std::string::npos) << error;
        errors.push_back(error);
    }
    // Journals already in place could let SQLite get further before it meets the read-only folder,
    // so the two refusals are compared word for word.
    EXPECT_EQ(errors.front(), errors.back()) << "one refusal, whatever lies beside the file";
    ASSERT_EQ(chmod(ro.c_str(), 0755), 0);

    // A read-only file in a folder that can be written is refused too, instead of losing every write.
    if (geteuid() == 0) {
        // Now the folder belongs to the child's user and can be written, leaving the file's own
        // mode of 0444 as the cause the message must give.
        ASSERT_EQ(chown(ro.c_str(), 65534, 65534), 0);
    }
    ASSERT_EQ(chmod(file.c_str(), 0444), 0);
    const auto [status, error] =
        unprivileged([&](std::string& out) { return Profile::open(file.string(), &out) ? 1 : 0; });
    EXPECT_EQ(status, 0);
    EXPECT_NE(error.find(file.string() + ": it is read-only"), std::string::npos) << error;
    ASSERT_EQ(chmod(file.c_str(), 0644), 0);
    // The stored 7 has survived all the refused opens.
    EXPECT_EQ(openOk(file)->getInt("Coins"), 7);
}

using fbtest::EnvScope;

TEST(ProfilePathTest, DefaultPathPrefersTheOverrideThenXdgThenHome) {
    EnvScope env;
    env.set("FLICKBOARD_PROFILE", "/tmp/custom.db");
    env.set("XDG_DATA_HOME", "/data");
    env.set("HOME", "/home/ann");
    EXPECT_EQ(Profile::defaultPath(), "/tmp/custom.db");
    // An override set to nothing counts as not set, so the result matches the next step, where the
    // variable is removed altogether.
    env.set("FLICKBOARD_PROFILE", "");
    EXPECT_EQ(Profile::defaultPath(), "/data/flickboard/profile.db");
    env.set("FLICKBOARD_PROFILE", nullptr);
    EXPECT_EQ(Profile::defaultPath(), "/data/flickboard/profile.db");
    env.set("XDG_DATA_HOME", "relative/dir"); // ignored, as the XDG rules say
    EXPECT_EQ(Profile::defaultPath(), "/home/ann/.local/share/flickboard/profile.db");
    env.set("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(Profile::defaultPath(), "/home/ann/.local/share/flickboard/profile.db");
    env.set("HOME", nullptr);
    // With none of the three variables there is still some path to use; which one is left open
    // here.
    EXPECT_FALSE(Profile::defaultPath().empty());
}

} // namespace
} // namespace fb
