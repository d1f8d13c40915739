/*
 * Sends each logged line through write(), which drops it while a hold is on and otherwise stores
 * the text in memory and hands it to a single spdlog logger. The logger passes everything on, and
 * each sink filters by its own level: stderr from Warn up by default, an opened file from the
 * lowest. The state is built on first use, and its mutex covers the lines and the sinks; only the
 * hold count lives outside it.
 */
#include "engine/log/Log.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>

namespace fb {
namespace {

spdlog::level::level_enum toSpd(Log::Level level) {
    switch (level) {
    case Log::Level::Debug:
        return spdlog::level::debug;
    case Log::Level::Info:
        return spdlog::level::info;
    case Log::Level::Warn:
        return spdlog::level::warn;
    case Log::Level::Error:
        return spdlog::level::err;
    case Log::Level::Off:
        break;
    }
    return spdlog::level::off;
}

// One lock guards the kept lines and the sinks: warn/error may come from any thread while the main
// thread opens or closes the file, so the sinks themselves need no locking of their own (_st).
struct State {
    std::mutex mutex;
    std::vector<std::string> lines;
    // Index in lines of the first line takeNew() has not returned yet; never above lines.size().
    size_t taken = 0;
    std::shared_ptr<spdlog::sinks::stderr_color_sink_st> console;
    std::shared_ptr<spdlog::sinks::basic_file_sink_st> file;
    std::unique_ptr<spdlog::logger> logger;

    State() {
        console = std::make_shared<spdlog::sinks::stderr_color_sink_st>();
        console->set_pattern("[%^%l%$] %v");
        console->set_level(spdlog::level::warn);
        // Not registered with spdlog's global registry, so nothing else can reach or replace it.
        logger = std::make_unique<spdlog::logger>("flickboard", console);
        // Lower than spdlog's default of info, so that debug lines get as far as the file sink.
        logger->set_level(spdlog::level::trace);
        logger->flush_on(spdlog::level::trace);
    }
};

State& state() {
    static State s;
    return s;
}

// Number of holds in force; atomic because write() reads it before taking the mutex.
std::atomic<int> holds{0};

void write(Log::Level level, std::string_view line) {
    if (holds.load() > 0) return;
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.lines.emplace_back(line);
    // A long session keeps only the newest lines in memory; the file keeps them all.
    constexpr size_t Keep = 20000;
    // Trimming waits for twice Keep so that the costly erase at the front is rare: at 40001 lines,
    // 20001 go and 20000 stay.
    if (s.lines.size() > 2 * Keep) {
        size_t drop = s.lines.size() - Keep;
        s.lines.erase(s.lines.begin(), s.lines.begin() + static_cast<std::ptrdiff_t>(drop));
        // The index shifts with the erased front: with 20001 dropped, 30000 becomes 9999, while
        // 5000 becomes 0.
        s.taken = s.taken > drop ? s.taken - drop : 0;
    }
    // Passed as plain text, not as a format string, so braces in a line come out unchanged.
    s.logger->log(toSpd(level), spdlog::string_view_t(line.data(), line.size()));
}

} // namespace

void Log::info(std::string_view line) {
    write(Level::Info, line);
}
void Log::debug(std::string_view line) {
    write(Level::Debug, line);
}
void Log::warn(std::string_view line) {
    write(Level::Warn, line);
}
void Log::error(std::string_view line) {
    write(Level::Error, line);
}

void Log::hold(bool on) {
    if (on) {
        holds.fetch_add(1);
        return;
    }
    int n = holds.load();
    // A failed exchange reloads n, so this retries until it takes one off or finds zero; a surplus
    // hold(false) cannot push the count negative and cancel a later hold(true).
    while (n > 0 && !holds.compare_exchange_weak(n, n - 1)) {
    }
}

bool Log::held() {
    return holds.load() > 0;
}

void Log::setConsoleLevel(Level level) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.console->set_level(toSpd(level));
}

bool Log::openFile(const std::string& path) {
    std::string failure;
    {
        State& s = state();
        std::lock_guard lock(s.mutex);
        if (s.file) {
            auto& sinks = s.logger->sinks();
            // The logger's list shares ownership of the sink, so the file closes only once it is
            // gone from there too.
            sinks.erase(std::remove(sinks.begin(), sinks.end(), s.file), sinks.end());
            s.file.reset();
        }
        try {
            // The false means append: what the file already holds is kept.
            auto file = std::make_shared<spdlog::sinks::basic_file_sink_st>(path, false);
            file->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
            file->set_level(spdlog::level::trace);
            s.logger->sinks().push_back(file);
            s.file = std::move(file);
            return true;
        } catch (const std::exception& e) {
            failure = e.what();
        }
    }
    // Logged outside the lock: warn() takes it again.
    warn("Log: cannot open log file " + path + " (" + failure + "); logging to stderr only");
    return false;
}

void Log::closeFile() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.file) return;
    s.file->flush();
    auto& sinks = s.logger->sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), s.file), sinks.end());
    s.file.reset();
}

std::vector<std::string> Log::lines() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.lines;
}

std::vector<std::string> Log::takeNew() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    std::vector<std::string> fresh(s.lines.begin() + static_cast<std::ptrdiff_t>(s.taken), s.lines.end());
    s.taken = s.lines.size();
    return fresh;
}

bool Log::contains(std::string_view line) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return std::find(s.lines.begin(), s.lines.end(), line) != s.lines.end();
}

void Log::clear() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.lines.clear();
    // Must go back to zero with the lines, or takeNew() would start past the end.
    s.taken = 0;
}

} // namespace fb
