#include "engine/storage/Profile.h"

#include "engine/core/Assert.h"
#include "engine/log/Log.h"

#include <sqlite3.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <pwd.h>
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

int32_t saturatingAdd(int32_t a, int32_t b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    if (sum > INT32_MAX) return INT32_MAX;
    if (sum < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(sum);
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
    auto fail = [&](const std::string& message) {
        Log::error(message);
        if (error) *error = message;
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
    }

    std::string reason;
    OpenResult r = attempt(reason);
    if (r == OpenResult::Damaged) {
        close();
        std::string failure;
        if (!moveAside(reason, failure)) return fail(failure);
        r = attempt(reason);
        if (r == OpenResult::Damaged)
            reason = "the fresh profile " + path_ + " is damaged too (" + reason + ")";
    }
    if (r != OpenResult::Ok) return fail(reason);
    return true;
}

Profile::OpenResult Profile::attempt(std::string& reason) {
    close();
    const int openRc =
        sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (openRc != SQLITE_OK) {
        reason = "Profile: cannot open or create " + path_ + ": " +
                 (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(openRc));
        return OpenResult::Failed;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, BusyTimeoutMs);

    // Runs one statement, collecting the text of its first column row by row.
    auto query = [&](const char* sql, std::vector<std::string>* rows, int& rc) {
        Stmt st;
        rc = sqlite3_prepare_v2(db_, sql, -1, &st.s, nullptr);
        if (rc != SQLITE_OK) return false;
        while ((rc = sqlite3_step(st.s)) == SQLITE_ROW)
            if (rows) rows->push_back(columnText(st.s, 0));
        return rc == SQLITE_DONE;
    };
    auto failed = [&](int rc, const std::string& what) {
        if (isDamage(rc)) {
            reason = sqlite3_errstr(rc);
            return OpenResult::Damaged;
        }
        reason = "Profile: cannot " + what + " " + path_ + ": " + sqlite3_errmsg(db_);
        return OpenResult::Failed;
    };

    int rc = SQLITE_OK;
    // The first read of the header tells a database from anything else.
    std::vector<std::string> tables;
    if (!query(
            "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
            &tables, rc))
        return failed(rc, "read");

    std::vector<std::string> check;
    if (!query("PRAGMA integrity_check", &check, rc)) return failed(rc, "check");
    if (check.empty() || check.front() != "ok") {
        reason =
            "integrity check failed: " + (check.empty() ? std::string("no answer") : oneLine(check.front()));
        return OpenResult::Damaged;
    }

    bool hasProfile = false;
    for (const auto& t : tables)
        hasProfile = hasProfile || t == "profile";
    if (!hasProfile && !tables.empty()) {
        reason = "it holds other tables (" + tables.front() + ") and no profile table";
        return OpenResult::Damaged;
    }
    if (hasProfile) {
        Stmt info;
        rc = sqlite3_prepare_v2(db_,
                                "SELECT name, upper(type), pk FROM pragma_table_info('profile') ORDER BY cid",
                                -1, &info.s, nullptr);
        if (rc != SQLITE_OK) return failed(rc, "read the schema of");
        std::string columns;
        while ((rc = sqlite3_step(info.s)) == SQLITE_ROW)
            columns += columnText(info.s, 0) + " " + columnText(info.s, 1) + " " +
                       std::to_string(sqlite3_column_int(info.s, 2)) + ";";
        if (rc != SQLITE_DONE) return failed(rc, "read the schema of");
        if (columns != "name TEXT 1;kind TEXT 0;int_value INTEGER 0;text_value TEXT 0;") {
            reason = "its profile table has the wrong columns (" + columns + ")";
            return OpenResult::Damaged;
        }
    }

    // WAL lets readers go on while another connection writes; FULL syncs every commit, so a write is
    // on the device when the call returns. A throw-away profile stays in its memory journal.
    if (!query("PRAGMA journal_mode = WAL", nullptr, rc)) return failed(rc, "set the journal of");
    if (!query("PRAGMA synchronous = FULL", nullptr, rc)) return failed(rc, "set the sync mode of");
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

bool Profile::moveAside(const std::string& reason, std::string& failure) {
    namespace fs = std::filesystem;
    if (path_ == MemoryPath) {
        failure = "Profile: the throw-away profile is damaged (" + reason + ")";
        return false;
    }
    const std::string stem = path_ + ".damaged-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string aside = stem;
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
    Log::warn("Profile: " + path_ + " is damaged (" + reason + "); moved it aside to " + aside +
              " and started a fresh profile");
    return true;
}

std::optional<Profile::Value> Profile::read(std::string_view key, bool& failed) const {
    failed = false;
    sqlite3_stmt* s = st_->get.s;
    Reset reset{s};
    bindText(s, 1, key);
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_DONE) return std::nullopt;
    if (rc != SQLITE_ROW) {
        failed = true;
        Log::error("Profile: cannot read key " + keyText(key) + " from " + path_ + ": " +
                   sqlite3_errmsg(db_) + "; using the default");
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
    Log::error("Profile: cannot write key " + keyText(key) + " to " + path_ + ": " + sqlite3_errmsg(db_) +
               "; the value is lost");
    return false;
}

int32_t Profile::getInt(std::string_view key, int32_t def) const {
    bool failed = false;
    const auto v = read(key, failed);
    const auto* i = v ? std::get_if<int32_t>(&*v) : nullptr;
    return i ? *i : def;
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

int32_t Profile::addInt(std::string_view key, int32_t amount, int32_t def) {
    auto run = [&](sqlite3_stmt* s) {
        Reset reset{s};
        return sqlite3_step(s) == SQLITE_DONE;
    };
    // The read and the write share one write transaction, so another process or instance cannot
    // slip its own increment in between and have it overwritten.
    if (!run(st_->begin.s)) {
        Log::error("Profile: cannot start a write to key " + keyText(key) + " in " + path_ + ": " +
                   sqlite3_errmsg(db_) + "; the addition is lost");
        return getInt(key, def);
    }
    bool failed = false;
    const auto v = read(key, failed);
    const auto* i = v ? std::get_if<int32_t>(&*v) : nullptr;
    const int32_t before = i ? *i : def;
    if (!failed) {
        const int32_t sum = saturatingAdd(before, amount);
        if (write(key, Value(sum)) && run(st_->commit.s)) return sum;
    }
    if (sqlite3_get_autocommit(db_) == 0) run(st_->rollback.s);
    Log::error("Profile: the addition to key " + keyText(key) + " in " + path_ + " is lost");
    return before;
}

bool Profile::hasKey(std::string_view key) const {
    sqlite3_stmt* s = st_->has.s;
    Reset reset{s};
    bindText(s, 1, key);
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE)
        Log::error("Profile: cannot look up key " + keyText(key) + " in " + path_ + ": " +
                   sqlite3_errmsg(db_) + "; taking it as absent");
    return false;
}

void Profile::deleteKey(std::string_view key) {
    sqlite3_stmt* s = st_->del.s;
    Reset reset{s};
    bindText(s, 1, key);
    if (sqlite3_step(s) != SQLITE_DONE)
        Log::error("Profile: cannot delete key " + keyText(key) + " from " + path_ + ": " +
                   sqlite3_errmsg(db_));
}

void Profile::save() {
    // Every write has already committed; folding the log back into the main file is all that is left.
    if (path_ == MemoryPath) return;
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY)
        Log::warn("Profile: checkpoint of " + path_ + " failed: " + sqlite3_errmsg(db_) +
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
        Log::error("Profile: cannot list the keys of " + path_ + ": " + sqlite3_errmsg(db_) +
                   "; the list is incomplete");
    return out;
}

} // namespace fb
