// Feeds arbitrary text to the replay reader: it must refuse it in one line or read it, never crash,
// abort or hang, and what it reads must write out as a file that reads back to the very same text
// (numbers bit for bit, names and texts byte for byte), so a replay the game keeps always plays.
#include "engine/replay/ReplayFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "replay_file: %s: %s\n", what, detail.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto file = fb::ReplayFile::parse(text, error);
    if (!file) {
        if (error.empty() || error.find('\n') != std::string::npos) fail("a refusal not in one line", error);
        return 0;
    }
    const std::string written = file->write();
    const auto back = fb::ReplayFile::parse(written, error);
    if (!back) fail("what it wrote does not read back", error);
    if (back->write() != written) fail("what it wrote reads back otherwise", written);
    return 0;
}
