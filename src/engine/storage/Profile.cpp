#include "engine/storage/Profile.h"

#include "engine/base/Assert.h"
#include "engine/log/Log.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fb {
namespace {

constexpr int BusyTimeoutMs = 5000;
constexpr const char* MemoryPath = ":memory:";

// WITHOUT ROWID: the name is the whole identity of a row. The CHECKs keep a row's kind and its value
// column in step, so a reader never meets an int key without an int.
constexpr const char* CreateTable =
    "CREATE TABLE IF NOT EXISTS profile ("
    " name TEXT PRIMARY KEY NOT NULL,"
    " kind TEXT NOT NULL CHECK (kind IN ('int', 'string')),"
    " int_value INTEGER CHECK (kind <> 'int' OR (typeof(int_value) = 'integer'"
    "  AND int_value BETWEEN -2147483648 AND 2147483647)),"
    " text_value TEXT CHECK (kind <> 'string' OR typeof(text_value) = 'text')"
    ") WITHOUT ROWID";

struct Stmt {
    sqlite3_stmt* s = nullptr;
    Stmt() = default;
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    ~Stmt() { sqlite3_finalize(s); }
};

// Resets a cached statement however the caller leaves, so no statement keeps a read open.
struct Reset {
    sqlite3_stmt* s;
    ~Reset() {
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
};

// A null data pointer would bind SQL NULL; the empty name and the empty string are real values.
int bindText(sqlite3_stmt* s, int index, std::string_view text) {
    return sqlite3_bind_text64(s, index, text.data() ? text.data() : "", text.size(), SQLITE_STATIC,
                               SQLITE_UTF8);
}

std::string columnText(sqlite3_stmt* s, int col) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
    return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(s, col))) : std::string();
}

bool isDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

int32_t saturatingAdd(int32_t a, int64_t b) {
    // Past 2^33 either way every 32-bit start saturates alike; the clamp keeps the 64-bit sum exact.
    constexpr int64_t Far = int64_t{1} << 33;
    const int64_t sum = static_cast<int64_t>(a) + std::clamp(b, -Far, Far);
    if (sum > INT32_MAX) return INT32_MAX;
    if (sum < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(sum);
}

std::string systemError(int err) {
    return std::strerror(err);
}

bool diskFull(int rc, int sysErr) {
    return (rc & 0xff) == SQLITE_FULL || sysErr == ENOSPC || sysErr == EDQUOT;
}

/// What is wrong with the file system entry at `path` for a profile (or one of its journals), or ""
/// when it is a regular file, a link to one, or absent (SQLite then creates it).
std::string obstacle(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return "";
        return "cannot be looked at (" + systemError(errno) + ")";
    }
    std::string link; // how the entry leads to what is described, when it is a link
    if (S_ISLNK(st.st_mode)) {
        std::error_code ec;
        const std::string target = std::filesystem::read_symlink(path, ec).string();
        link = "is a symbolic link to " + (ec ? std::string("an unreadable target") : target);
        if (stat(path.c_str(), &st) != 0) {
            if (errno == ELOOP) return "is a symbolic link that loops (" + systemError(ELOOP) + ")";
            if (errno == ENOENT) return link + ", which does not exist";
            return link + " that cannot be followed (" + systemError(errno) + ")";
        }
        link += ", which";
    }
    const char* what = S_ISREG(st.st_mode)                          ? nullptr
                       : S_ISDIR(st.st_mode)                        ? "a folder"
                       : S_ISFIFO(st.st_mode)                       ? "a FIFO (named pipe)"
                       : S_ISSOCK(st.st_mode)                       ? "a socket"
                       : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? "a device"
                                                                    : "not a regular file";
    if (!what) return "";
    return (link.empty() ? std::string("is ") : link + " is ") + what + ", not a file";
}

/// The folder SQLite keeps the journals in: beside the file a link leads to, else beside the path.
std::filesystem::path journalFolder(const std::string& path) {
    std::error_code ec;
    std::filesystem::path real = std::filesystem::canonical(path, ec);
    if (ec) real = std::filesystem::absolute(path, ec);
    const std::filesystem::path folder = real.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

/// Why the profile at `path` cannot be kept in its folder, or "". SQLite writes "-wal" and "-shm"
/// files beside the profile; without write access it would open some files and not others, and fail
/// differently depending on which journals a previous run left behind.
std::string folderProblem(const std::string& path) {
    const std::filesystem::path folder = journalFolder(path);
    if (access(folder.c_str(), W_OK | X_OK) == 0) return "";
    const int err = errno;
    if (err == EROFS || err == EACCES || err == EPERM)
        return "its folder " + folder.string() + " is read-only (" + systemError(err) +
               "); the profile must write its journal beside it";
    return "its folder " + folder.string() + " cannot be written (" + systemError(err) + ")";
}

// The text SQLite keeps in its schema for CreateTable (it drops "IF NOT EXISTS"), found by making the
// table once in a throw-away database, so the comparison never depends on how SQLite words it.
const std::string& storedTableSql() {
    static const std::string sql = [] {
        sqlite3* db = nullptr;
        std::string text;
        if (sqlite3_open(MemoryPath, &db) == SQLITE_OK &&
            sqlite3_exec(db, CreateTable, nullptr, nullptr, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master WHERE name = 'profile'", -1, &st,
                                   nullptr) == SQLITE_OK &&
                sqlite3_step(st) == SQLITE_ROW)
                text = columnText(st, 0);
            sqlite3_finalize(st);
        }
        sqlite3_close(db);
        FB_ASSERT(!text.empty(), "Profile: CreateTable must make the profile table in an empty database");
        return text;
    }();
    return sql;
}

// SQLite's integrity report runs over many lines; the log keeps one short line.
std::string oneLine(std::string text) {
    const std::string banner = "*** in database main ***\n";
    if (text.rfind(banner, 0) == 0) text.erase(0, banner.size());
    if (const size_t eol = text.find('\n'); eol != std::string::npos) text = text.substr(0, eol) + " ...";
    return text.size() > 200 ? text.substr(0, 200) + " ..." : text;
}

std::string keyText(std::string_view key) {
    // Appended piece by piece: GCC 12 sees a false overlap (-Wrestrict) in "\"" + std::string(key).
    std::string text(1, '"');
    text.append(key);
    text += '"';
    return text;
}

} // namespace

struct Profile::Statements {
    Stmt get, setInt, setString, has, del, all, begin, commit, rollback;
};

Profile::~Profile() {
    close();
}

void Profile::close() {
    st_.reset();
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

std::string Profile::defaultPath() {
    if (const char* p = std::getenv("FLICKBOARD_PROFILE"); p && *p) return p;
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x == '/')
        return std::string(x) + "/flickboard/profile.db";
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) home = pw->pw_dir;
    }
    if (home && *home) return std::string(home) + "/.local/share/flickboard/profile.db";
    Log::warn("Profile: neither HOME nor a home folder is known; keeping the profile in the working folder");
    return "flickboard-profile.db";
}

std::string Profile::key(std::string_view prefix, int index, std::string_view suffix) {
    FB_ASSERT(index >= 0, "Profile::key takes an index of 0 or more; composed keys carry no sign");
    std::string k(prefix);
    k += std::to_string(index);
    k += suffix;
    return k;
}

std::unique_ptr<Profile> Profile::open(const std::string& path, std::string* error) {
    std::unique_ptr<Profile> p(new Profile());
    p->path_ = path;
    if (!p->init(error)) return nullptr;
    return p;
}

bool Profile::init(std::string* error) {
    // A caller that asks for the message reports it itself; logging it too would say it twice.
    auto fail = [&](const std::string& message) {
        if (error)
            *error = message;
        else
            Log::error(message);
        close();
        return false;
    };
    if (path_.empty()) return fail("Profile: cannot open a profile at an empty path");

    if (path_ != MemoryPath) {
        const std::filesystem::path folder = std::filesystem::path(path_).parent_path();
        std::error_code ec;
        if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
            std::filesystem::create_directories(folder, ec);
            if (ec) return fail("Profile: cannot create the folder of " + path_ + ": " + ec.message());
        }
        // What SQLite would only report as "unable to open database file" or "disk I/O error".
        if (const std::string what = obstacle(path_); !what.empty())
            return fail("Profile: cannot keep the profile at " + path_ + ": it " + what);
        for (const char* suffix : {"-wal", "-shm", "-journal"}) {
            const std::string journal = path_ + suffix;
            if (const std::string what = obstacle(journal); !what.empty())
                return fail("Profile: cannot keep the profile at " + path_ + ": its journal " + journal +
                            " " + what);
        }
        if (const std::string what = folderProblem(path_); !what.empty())
            return fail("Profile: cannot keep the profile at " + path_ + ": " + what);
        if (access(path_.c_str(), F_OK) == 0 && access(path_.c_str(), R_OK | W_OK) != 0)
            return fail("Profile: cannot keep the profile at " + path_ + ": it is read-only (" +
                        systemError(errno) + ")");
    }

    std::string reason;
    OpenResult r = attempt(reason);
    if (r == OpenResult::Damaged) {
        close();
        std::string aside, failure;
        if (!moveAside(reason, aside, failure)) return fail(failure);
        const std::string damage =
            "Profile: " + path_ + " is damaged (" + reason + "); moved it aside to " + aside;
        r = attempt(reason);
        if (r == OpenResult::Damaged) reason = "the fresh profile is damaged too (" + reason + ")";
        if (r != OpenResult::Ok) {
            if (reason.rfind("Profile: ", 0) == 0) reason.erase(0, 9);
            return fail(damage + ", but no fresh profile can be made: " + reason);
        }
        Log::warn(damage + " and started a fresh profile");
        return true;
    }
    if (r != OpenResult::Ok) return fail(reason);
    return true;
}

std::string Profile::lastError() const {
    if (!db_) return "no connection";
    const int rc = sqlite3_extended_errcode(db_);
    const int sysErr = sqlite3_system_errno(db_);
    std::string text = sqlite3_errmsg(db_);
    if (diskFull(rc, sysErr)) return "the disk is full (" + text + ")";
    const int primary = rc & 0xff;
    if (sysErr != 0 && (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN))
        text += " (" + systemError(sysErr) + ")";
    return text;
}

Profile::OpenResult Profile::attempt(std::string& reason) {
    close();
    const int openRc =
        sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (openRc != SQLITE_OK) {
        reason = "Profile: cannot open or create " + path_ + ": " +
                 (db_ ? lastError() : std::string(sqlite3_errstr(openRc)));
        return OpenResult::Failed;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, BusyTimeoutMs);

    // Runs one statement, collecting the text of its first column row by row. Some steps (the switch
    // to WAL above all) answer "busy" at once instead of waiting in the busy handler while another
    // process opens the same new file; those are tried again until the busy timeout has passed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(BusyTimeoutMs);
    auto query = [&](const char* sql, std::vector<std::string>* rows, int& rc) {
        for (;;) {
            Stmt st;
            rc = sqlite3_prepare_v2(db_, sql, -1, &st.s, nullptr);
            if (rc == SQLITE_OK) {
                std::vector<std::string> got;
                while ((rc = sqlite3_step(st.s)) == SQLITE_ROW)
                    got.push_back(columnText(st.s, 0));
                if (rc == SQLITE_DONE) {
                    if (rows) *rows = std::move(got);
                    return true;
                }
            }
            const int primary = rc & 0xff;
            if ((primary != SQLITE_BUSY && primary != SQLITE_LOCKED) ||
                std::chrono::steady_clock::now() >= deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    };
    auto failed = [&](int rc, const std::string& what) {
        if (isDamage(rc)) {
            reason = sqlite3_errstr(rc);
            return OpenResult::Damaged;
        }
        reason = "Profile: cannot " + what + " " + path_ + ": " + lastError();
        return OpenResult::Failed;
    };

    int rc = SQLITE_OK;
    // The first read of the header tells a database from anything else. Every object of the schema
    // counts: a trigger or a view of someone else's could refuse or rewrite the game's writes.
    std::vector<std::string> objects;
    if (!query("SELECT type || ' \"' || name || '\"' || char(31) || ifnull(sql, '') FROM sqlite_master"
               " WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY type, name",
               &objects, rc))
        return failed(rc, "read");

    std::vector<std::string> check;
    if (!query("PRAGMA integrity_check", &check, rc)) return failed(rc, "check");
    if (check.empty() || check.front() != "ok") {
        reason =
            "integrity check failed: " + (check.empty() ? std::string("no answer") : oneLine(check.front()));
        return OpenResult::Damaged;
    }

    const std::string ours = std::string("table \"profile\"") + char(31) + storedTableSql();
    const bool hasProfile = !objects.empty();
    if (objects.size() > 1 || (hasProfile && objects.front() != ours)) {
        std::string other;
        for (const auto& o : objects)
            if (o != ours) {
                other = o;
                break;
            }
        const std::string name = other.substr(0, other.find(char(31)));
        const std::string sql = other.substr(other.find(char(31)) + 1);
        reason = name == "table \"profile\"" ? "its profile table is not the game's (" + oneLine(sql) + ")"
                                             : "its schema is not the game's: it holds the " + name +
                                                   (sql.empty() ? std::string() : " (" + oneLine(sql) + ")");
        return OpenResult::Damaged;
    }

    // WAL lets readers go on while another connection writes; FULL syncs every commit, so a write is
    // on the device when the call returns. A throw-away profile stays in its memory journal.
    if (!query("PRAGMA journal_mode = WAL", nullptr, rc)) return failed(rc, "set the journal of");
    if (!query("PRAGMA synchronous = FULL", nullptr, rc)) return failed(rc, "set the sync mode of");
    // Another process may have made the table since the schema was read: IF NOT EXISTS lets it be.
    if (!hasProfile && !query(CreateTable, nullptr, rc)) return failed(rc, "create the table in");

    st_ = std::make_unique<Statements>();
    const std::pair<Stmt*, const char*> sql[] = {
        {&st_->get, "SELECT kind, int_value, text_value FROM profile WHERE name = ?1"},
        {&st_->setInt, "INSERT INTO profile (name, kind, int_value, text_value) VALUES (?1, 'int', ?2, NULL)"
                       " ON CONFLICT (name) DO UPDATE SET kind = 'int', int_value = excluded.int_value,"
                       " text_value = NULL"},
        {&st_->setString,
         "INSERT INTO profile (name, kind, int_value, text_value) VALUES (?1, 'string', NULL, ?2)"
         " ON CONFLICT (name) DO UPDATE SET kind = 'string', int_value = NULL,"
         " text_value = excluded.text_value"},
        {&st_->has, "SELECT 1 FROM profile WHERE name = ?1"},
        {&st_->del, "DELETE FROM profile WHERE name = ?1"},
        {&st_->all, "SELECT name, kind, int_value, text_value FROM profile ORDER BY name"},
        {&st_->begin, "BEGIN IMMEDIATE"},
        {&st_->commit, "COMMIT"},
        {&st_->rollback, "ROLLBACK"},
    };
    for (const auto& [stmt, text] : sql) {
        rc = sqlite3_prepare_v3(db_, text, -1, SQLITE_PREPARE_PERSISTENT, &stmt->s, nullptr);
        if (rc != SQLITE_OK) return failed(rc, "prepare statements for");
    }
    return OpenResult::Ok;
}

bool Profile::moveAside(const std::string& reason, std::string& aside, std::string& failure) {
    namespace fs = std::filesystem;
    if (path_ == MemoryPath) {
        failure = "Profile: the throw-away profile is damaged (" + reason + ")";
        return false;
    }
    const std::string stem = path_ + ".damaged-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    aside = stem;
    std::error_code ec;
    for (int n = 2; fs::exists(aside, ec) || fs::exists(aside + "-wal", ec); ++n)
        aside = stem + "-" + std::to_string(n);

    fs::rename(path_, aside, ec);
    if (ec) {
        failure = "Profile: " + path_ + " is damaged (" + reason + ") and cannot be moved aside to " + aside +
                  ": " + ec.message();
        return false;
    }
    // A journal left beside the damaged file belongs to it; replayed into the fresh file it would bring
    // the damage back, so it goes along.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const std::string from = path_ + suffix;
        if (!fs::exists(from, ec)) continue;
        fs::rename(from, aside + suffix, ec);
        if (ec && !fs::remove(from, ec)) {
            failure = "Profile: " + path_ + " was moved aside to " + aside + ", but its journal " + from +
                      " can be neither moved nor removed";
            return false;
        }
    }
    return true;
}

std::optional<Profile::Value> Profile::read(std::string_view key, bool& failed) const {
    failed = false;
    if (onRead) onRead(key);
    sqlite3_stmt* s = st_->get.s;
    Reset reset{s};
    bindText(s, 1, key);
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_DONE) return std::nullopt;
    if (rc != SQLITE_ROW) {
        failed = true;
        if (depth_ > 0) failedInTransaction_ = true;
        Log::error("Profile: cannot read key " + keyText(key) + " from " + path_ + ": " + lastError() +
                   "; using the default");
        return std::nullopt;
    }
    const std::string kind = columnText(s, 0);
    if (kind == "int" && sqlite3_column_type(s, 1) == SQLITE_INTEGER) {
        const sqlite3_int64 v = sqlite3_column_int64(s, 1);
        if (v >= INT32_MIN && v <= INT32_MAX) return Value(static_cast<int32_t>(v));
    } else if (kind == "string" && sqlite3_column_type(s, 2) == SQLITE_TEXT) {
        return Value(columnText(s, 2));
    }
    Log::warn("Profile: key " + keyText(key) + " in " + path_ +
              " holds a malformed value; using the default");
    return std::nullopt;
}

bool Profile::write(std::string_view key, const Value& value) {
    sqlite3_stmt* s = std::holds_alternative<int32_t>(value) ? st_->setInt.s : st_->setString.s;
    Reset reset{s};
    bindText(s, 1, key);
    if (const auto* i = std::get_if<int32_t>(&value))
        sqlite3_bind_int64(s, 2, *i);
    else
        bindText(s, 2, std::get<std::string>(value));
    if (sqlite3_step(s) == SQLITE_DONE) return true;
    if (depth_ > 0) failedInTransaction_ = true;
    Log::error("Profile: cannot write key " + keyText(key) + " to " + path_ + ": " + lastError() +
               "; the value is lost");
    return false;
}

int32_t Profile::getInt(std::string_view key, int32_t def) const {
    bool failed = false;
    const auto v = read(key, failed);
    const auto* i = v ? std::get_if<int32_t>(&*v) : nullptr;
    return i ? *i : def;
}

int32_t Profile::getIntIn(std::string_view key, int32_t def, int32_t lo, int32_t hi,
                          std::optional<int32_t> outside) const {
    FB_ASSERT(lo <= hi, "Profile::getIntIn takes a range whose low end is not above its high end");
    FB_ASSERT(!outside || (*outside >= lo && *outside <= hi),
              "Profile::getIntIn takes an out-of-range reading within the range");
    bool failed = false;
    const auto v = read(key, failed);
    const auto* i = v ? std::get_if<int32_t>(&*v) : nullptr;
    const auto within = [&](int32_t value) { return outside ? *outside : std::clamp(value, lo, hi); };
    if (!i) return def >= lo && def <= hi ? def : within(def);
    if (*i >= lo && *i <= hi) return *i;
    const int32_t reading = within(*i);
    const auto last = reportedOutOfRange_.find(key);
    if (last == reportedOutOfRange_.end() || last->second != *i) {
        reportedOutOfRange_.insert_or_assign(std::string(key), *i);
        Log::warn("Profile: stored " + keyText(key) + " " + std::to_string(*i) + " is not " +
                  std::to_string(lo) + " to " + std::to_string(hi) + "; reading " + std::to_string(reading));
    }
    return reading;
}

std::string Profile::getString(std::string_view key, std::string_view def) const {
    bool failed = false;
    const auto v = read(key, failed);
    const auto* str = v ? std::get_if<std::string>(&*v) : nullptr;
    return str ? *str : std::string(def);
}

void Profile::setInt(std::string_view key, int32_t value) {
    write(key, Value(value));
}

void Profile::setString(std::string_view key, std::string_view value) {
    write(key, Value(std::string(value)));
}

bool Profile::run(sqlite3_stmt* s) {
    Reset reset{s};
    return sqlite3_step(s) == SQLITE_DONE;
}

bool Profile::transaction(const std::function<bool()>& body) {
    if (depth_ > 0) {
        ++depth_;
        const bool ok = body();
        --depth_;
        if (!ok) failedInTransaction_ = true;
        return ok && !failedInTransaction_;
    }
    if (!run(st_->begin.s)) {
        Log::error("Profile: cannot start a write in " + path_ + ": " + lastError() + "; nothing is changed");
        return false;
    }
    depth_ = 1;
    failedInTransaction_ = false;
    // Whatever way the body leaves, a transaction never stays open behind it.
    struct Close {
        Profile& p;
        ~Close() {
            p.depth_ = 0;
            if (sqlite3_get_autocommit(p.db_) == 0) p.run(p.st_->rollback.s);
        }
    } closer{*this};
    const bool wanted = body();
    if (!wanted || failedInTransaction_) return false;
    if (run(st_->commit.s)) return true;
    Log::error("Profile: cannot commit a write to " + path_ + ": " + lastError() + "; it is lost");
    return false;
}

int32_t Profile::addInt(std::string_view key, int64_t amount, int32_t def) {
    int32_t before = def, sum = def;
    // The read and the write share one write transaction, so another process or instance cannot
    // slip its own change in between and have it overwritten.
    const bool ok = transaction([&] {
        before = getInt(key, def);
        sum = saturatingAdd(before, amount);
        setInt(key, sum);
        return true;
    });
    if (ok) return sum;
    Log::error("Profile: the addition to key " + keyText(key) + " in " + path_ + " is lost");
    // Rolled back: what is stored is what was there before (inside an outer transaction, as read).
    return depth_ > 0 ? before : getInt(key, def);
}

bool Profile::hasKey(std::string_view key) const {
    if (onRead) onRead(key);
    sqlite3_stmt* s = st_->has.s;
    Reset reset{s};
    bindText(s, 1, key);
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) {
        if (depth_ > 0) failedInTransaction_ = true;
        Log::error("Profile: cannot look up key " + keyText(key) + " in " + path_ + ": " + lastError() +
                   "; taking it as absent");
    }
    return false;
}

void Profile::deleteKey(std::string_view key) {
    sqlite3_stmt* s = st_->del.s;
    Reset reset{s};
    bindText(s, 1, key);
    if (sqlite3_step(s) != SQLITE_DONE) {
        if (depth_ > 0) failedInTransaction_ = true;
        Log::error("Profile: cannot delete key " + keyText(key) + " from " + path_ + ": " + lastError());
    }
}

void Profile::save() {
    // Every write has already committed; folding the log back into the main file is all that is left.
    if (path_ == MemoryPath) return;
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY)
        Log::warn("Profile: checkpoint of " + path_ + " failed: " + lastError() +
                  "; the writes stay committed in its log");
}

std::map<std::string, Profile::Value> Profile::all() const {
    std::map<std::string, Value> out;
    sqlite3_stmt* s = st_->all.s;
    Reset reset{s};
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        const std::string name = columnText(s, 0);
        const std::string kind = columnText(s, 1);
        if (kind == "int" && sqlite3_column_type(s, 2) == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(s, 2);
            if (v >= INT32_MIN && v <= INT32_MAX) {
                out.emplace(name, Value(static_cast<int32_t>(v)));
                continue;
            }
        } else if (kind == "string" && sqlite3_column_type(s, 3) == SQLITE_TEXT) {
            out.emplace(name, Value(columnText(s, 3)));
            continue;
        }
        Log::warn("Profile: key " + keyText(name) + " in " + path_ + " holds a malformed value; left out");
    }
    if (rc != SQLITE_DONE)
        Log::error("Profile: cannot list the keys of " + path_ + ": " + lastError() +
                   "; the list is incomplete");
    return out;
}

} // namespace fb
