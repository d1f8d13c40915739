#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace fb {

/// The stored profile: named signed 32-bit integers and strings, kept in one SQLite file.
///
/// Names are case-sensitive ("Removeads" and "removeads" are two keys) and hold one value each: writing a
/// string over an int replaces it. Readers give their own default for an absent key. Every write is
/// lasting when the call returns (each write is its own committed transaction), so the game has no save
/// step; save() exists for callers that ask for it and is a no-op beyond a checkpoint.
///
/// Values and names are always bound as SQL parameters. Several processes, and several instances in one
/// process, may open one file at once (SQLite's locking with a busy timeout of 5 s keeps it consistent).
/// A read, a computation and a write that depends on it must be one transaction(), or another process
/// can write in between and have its change overwritten: addInt is one, and so is everything the
/// balance service (services::Balances) does. One instance is used by one thread at a time. An open
/// instance must not be carried across fork(): the child opens its own.
/// A read of an int key that holds a string (or the other way round) gives the reader's default.
/// A failing device (disk full, a lock held past the time-out) is logged, naming the key and the cause
/// ("the disk is full"); reads then give the default and the write is lost, with the log line saying so.
///
/// Opening refuses, with `error` naming the path and what is wrong with it: a folder, FIFO, socket or
/// device in place of the file (or of its "-wal", "-shm" or "-journal"), a symbolic link that leads
/// nowhere or loops, a folder the profile cannot write its journal in (read-only), a full disk.
/// A damaged or unreadable file is moved aside ("<path>.damaged-<unix seconds>") with a log line and a
/// fresh profile is made in its place; nothing is silently wiped. Damaged means: not a database, a failed
/// integrity check, or a schema that is not exactly the game's (other tables, views, triggers or
/// indexes, or a profile table of another shape, whose writes could be refused or rewritten). A damaged
/// file that cannot be moved aside, or whose fresh replacement cannot be made, makes open() fail too.
class Profile {
public:
    using Value = std::variant<int32_t, std::string>;

    /// Opens or creates the profile at `path` (folders are created). ":memory:" makes a throw-away one.
    /// A refusal is logged, or, when `error` is given, put there for the caller to report instead.
    static std::unique_ptr<Profile> open(const std::string& path, std::string* error = nullptr);
    /// The default location: $FLICKBOARD_PROFILE if set, else $XDG_DATA_HOME/flickboard/profile.db,
    /// else $HOME/.local/share/flickboard/profile.db.
    static std::string defaultPath();
    ~Profile();

    int32_t getInt(std::string_view key, int32_t def = 0) const;
    /// getInt for a number the game writes only within [lo, hi]: a count, an index, a level. A stored
    /// value outside is bad data (an edited profile, a replay's stored keys) and reads as the nearest
    /// bound, or as `outside` when it is given (an index whose default names what is always owned); the
    /// first such read of each key and value is logged in one line ("Profile: stored "PlayerCount"
    /// 1000 is not 1 to 4; reading 4"). An absent key reads as `def`, or, silently, as what a
    /// stored `def` would read as when it lies outside. lo above hi, or an `outside` beyond the range, is a
    /// programmer error (asserts).
    int32_t getIntIn(std::string_view key, int32_t def, int32_t lo, int32_t hi,
                     std::optional<int32_t> outside = std::nullopt) const;
    std::string getString(std::string_view key, std::string_view def = "") const;
    void setInt(std::string_view key, int32_t value);
    void setString(std::string_view key, std::string_view value);
    /// Read with `def`, add `amount`, write back, as one transaction. The sum saturates at the 32-bit
    /// limits instead of wrapping to the other sign (any amount may be given, INT32_MIN negated
    /// included). Returns the stored sum (the unchanged value when the write fails).
    int32_t addInt(std::string_view key, int64_t amount, int32_t def = 0);
    /// Runs `body` as one write transaction (BEGIN IMMEDIATE ... COMMIT): the write lock is taken before
    /// the first read, waiting up to the busy timeout, so no other process or instance writes between
    /// what `body` reads and what it writes, and its writes last together or not at all. `body` returns
    /// false to abandon its writes. A read or write inside that fails (logged) rolls the whole
    /// transaction back. Returns whether it committed. A transaction() inside `body` joins the outer
    /// one (its false, or a failure, rolls the outer back); so does addInt.
    /// Hazard: `body` must not open another Profile on the same file and write through it (that waits
    /// for this transaction's own lock until the time-out).
    bool transaction(const std::function<bool()>& body);
    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);
    void save();

    /// Called with the name of every key read or looked up (getInt, getString, hasKey, addInt): the match
    /// recorder notes which stored keys a match depends on. Empty by default; it must not use the profile.
    std::function<void(std::string_view key)> onRead;

    /// Every key with its value, sorted by name (the driver's {"dump": "profile"}).
    std::map<std::string, Value> all() const;
    const std::string& path() const { return path_; }

    /// A composed key: prefix + decimal index ("UnlockSkins", 3 -> "UnlockSkins3"), optionally + suffix
    /// ("_Striker", 0, "Name" -> "_Striker0Name"). Negative indices are a programmer error.
    static std::string key(std::string_view prefix, int index, std::string_view suffix = "");

private:
    struct Statements;
    enum class OpenResult { Ok, Damaged, Failed };

    Profile() = default;
    bool init(std::string* error);
    OpenResult attempt(std::string& reason);
    /// Moves the damaged file and its journals aside; `aside` is where it went, `failure` why it could not.
    bool moveAside(const std::string& reason, std::string& aside, std::string& failure);
    /// Runs a cached statement that returns no rows; false (the caller logs) when it fails.
    bool run(sqlite3_stmt* s);
    /// SQLite's last message for this connection, with the system's cause when it tells more ("the disk
    /// is full" for a full device).
    std::string lastError() const;
    void close();
    /// The value under `key`, if any; `failed` is set when the read itself failed (logged).
    std::optional<Value> read(std::string_view key, bool& failed) const;
    bool write(std::string_view key, const Value& value);

    sqlite3* db_ = nullptr;
    std::unique_ptr<Statements> st_;
    std::string path_;
    /// The value of each key getIntIn last logged as out of range, so a value read every frame is
    /// reported once.
    mutable std::map<std::string, int32_t, std::less<>> reportedOutOfRange_;
    /// Nesting of transaction() calls; 0 outside one.
    int depth_ = 0;
    /// A read or write inside the running transaction failed: it must roll back.
    mutable bool failedInTransaction_ = false;
};

} // namespace fb
