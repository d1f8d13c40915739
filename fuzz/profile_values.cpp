// Stores arbitrary rows in a profile file behind the profile's back (names, kinds and values of any type
// and bytes, with or without the table's checks), then opens it and reads every value the ways the game
// and the driver do. Nothing may crash; malformed values give defaults, damage moves the file aside, and
// the driver's profile dump always prints.
//
// Input: byte 0 bit 0 turns the table's CHECK constraints off for the writes; then rows of
// [name length][name][kind: 0 "int", 1 "string", else raw bytes of length kind-2][value type][value length]
// [value bytes], value type 0 integer (up to 8 bytes), 1 text, 2 blob, 3 real, else NULL.
#include "engine/core/Engine.h"
#include "engine/driver/ScenarioDriver.h"
#include "engine/driver/ScriptReader.h"
#include "engine/log/Log.h"
#include "engine/storage/Profile.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>

namespace {

struct Reader {
    const uint8_t* p;
    size_t left;
    bool more() const { return left > 0; }
    uint8_t byte() {
        if (!left) return 0;
        --left;
        return *p++;
    }
    std::string bytes(size_t n) {
        n = std::min(n, left);
        std::string s(reinterpret_cast<const char*>(p), n);
        p += n;
        left -= n;
        return s;
    }
};

std::filesystem::path folder() {
    // Memory-backed when the system has it: every input makes and removes a database file.
    std::filesystem::path base =
        std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    return base / ("fb-fuzz-profile-" + std::to_string(getpid()));
}

void writeRows(const std::string& path, Reader& in) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return;
    }
    if (in.byte() & 1) sqlite3_exec(db, "PRAGMA ignore_check_constraints = ON", nullptr, nullptr, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(
        db, "INSERT OR REPLACE INTO profile (name, kind, int_value, text_value) VALUES (?, ?, ?, ?)", -1, &s,
        nullptr);
    for (int rows = 0; s && in.more() && rows < 64; ++rows) {
        const std::string name = in.bytes(in.byte());
        const uint8_t kind = in.byte();
        const std::string kindText = kind == 0 ? "int" : kind == 1 ? "string" : in.bytes(kind - 2u);
        const uint8_t type = in.byte();
        const std::string value = in.bytes(in.byte());
        sqlite3_bind_text(s, 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 2, kindText.data(), static_cast<int>(kindText.size()), SQLITE_TRANSIENT);
        const int col = kind == 1 ? 4 : 3;
        if (type == 0) {
            int64_t n = 0;
            std::memcpy(&n, value.data(), std::min(value.size(), sizeof n));
            sqlite3_bind_int64(s, col, n);
        } else if (type == 1) {
            sqlite3_bind_text(s, col, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        } else if (type == 2) {
            sqlite3_bind_blob(s, col, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        } else if (type == 3) {
            double d = 0;
            std::memcpy(&d, value.data(), std::min(value.size(), sizeof d));
            sqlite3_bind_double(s, col, d);
        }
        sqlite3_step(s);
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fb::Log::setConsoleLevel(fb::Log::Level::Off);
    fb::Log::clear();
    const std::filesystem::path dir = folder();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "p.db").string();
    // The profile makes its own table, so the rows land in exactly the game's schema.
    if (!fb::Profile::open(path)) return 0;
    Reader in{data, size};
    writeRows(path, in);

    auto profile = fb::Profile::open(path);
    if (!profile) return 0;
    for (const auto& [key, value] : profile->all()) {
        (void)value;
        profile->getInt(key, 7);
        profile->getString(key, "default");
        profile->hasKey(key);
    }
    fb::Engine engine(std::move(profile));
    std::ostringstream out, err;
    fb::ScenarioDriver driver(engine, out, err);
    if (driver.run(R"([{"dump": "profile"}, {"dump": "log"}])") != 0) __builtin_trap();
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);)
        if (nlohmann::json::parse(line, nullptr, false).is_discarded()) __builtin_trap();
    return 0;
}
