#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;

namespace fb {

/// The stored profile: named signed 32-bit integers and strings, kept in one SQLite file.
///
/// Names are case-sensitive ("Removeads" and "removeads" are two keys) and hold one value each: writing a
/// string over an int replaces it. Readers give their own default for an absent key. Every write is
/// lasting when the call returns (each write is its own committed transaction), so the game has no save
/// step; save() exists for callers that ask for it and is a no-op beyond a checkpoint.
///
/// Values and names are always bound as SQL parameters. Several processes, and several instances in one
/// process, may open one file at once (SQLite's locking with a busy timeout of 5 s keeps it consistent;
/// addInt is one transaction, so concurrent increments are never lost). One instance is used by one
/// thread at a time. An open instance must not be carried across fork(): the child opens its own.
/// A read of an int key that holds a string (or the other way round) gives the reader's default.
/// A failing device (disk full, a lock held past the time-out) is logged; reads then give the default
/// and the write is lost, with the log line saying so.
///
/// Opening: a damaged or unreadable file is moved aside ("<path>.damaged-<unix seconds>") with a log line
/// and a fresh profile is made in its place; nothing is silently wiped. Damaged means: not a database,
/// a failed integrity check, or a database whose tables are not a profile's. A file that cannot be
/// created (read-only folder) makes open() return nothing and sets `error` to a message naming the path;
/// so does a damaged file that cannot be moved aside.
class Profile {
public:
    using Value = std::variant<int32_t, std::string>;

    /// Opens or creates the profile at `path` (folders are created). ":memory:" makes a throw-away one.
    static std::unique_ptr<Profile> open(const std::string& path, std::string* error = nullptr);
    /// The default location: $FLICKBOARD_PROFILE if set, else $XDG_DATA_HOME/flickboard/profile.db,
    /// else $HOME/.local/share/flickboard/profile.db.
    static std::string defaultPath();
    ~Profile();

    int32_t getInt(std::string_view key, int32_t def = 0) const;
    std::string getString(std::string_view key, std::string_view def = "") const;
    void setInt(std::string_view key, int32_t value);
    void setString(std::string_view key, std::string_view value);
    /// Read with `def`, add `amount`, write back, as one transaction. The sum saturates at the 32-bit
    /// limits instead of wrapping to the other sign. Returns the stored sum (the unchanged value when
    /// the write fails).
    int32_t addInt(std::string_view key, int32_t amount, int32_t def = 0);
    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);
    void save();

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
    bool moveAside(const std::string& reason, std::string& failure);
    void close();
    /// The value under `key`, if any; `failed` is set when the read itself failed (logged).
    std::optional<Value> read(std::string_view key, bool& failed) const;
    bool write(std::string_view key, const Value& value);

    sqlite3* db_ = nullptr;
    std::unique_ptr<Statements> st_;
    std::string path_;
};

} // namespace fb
