/*
 * Turns a recorded match into lines of text and back, and reads such text from disk. write() puts
 * out the starting state, the events and the end; parse() splits each line into a Line and lets
 * its first token choose the branch that reads the rest. The Line readers do not stop at a bad
 * value: they set flags, which the checks at the bottom of parse()'s loop turn into one error.
 * load() only fetches the bytes for parse(). Values carry no names, so their order in write() and
 * in parse() must change together.
 */
#include "engine/replay/ReplayFile.h"

#include "engine/device/DeviceServices.h"
#include "engine/log/Quote.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <type_traits>
#include <unistd.h>

namespace fb {

namespace {

// --- Writing --------------------------------------------------------------------------------------------

template <class T> void num(std::string& out, T v) {
    // Without a format or precision, to_chars gives the shortest digits that read back to the same
    // value: 0.25 is written as 0.25, and no bits are lost. Such a double stays well under 64
    // characters, so the buffer cannot run out.
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.push_back(' ');
    out.append(buf, r.ptr);
}

// Writes `s` as one token without spaces or line ends, so that neither split() nor the line search
// in parse() can cut it: "a b%" becomes a%20b%25. Line::text() undoes it.
void token(std::string& out, std::string_view s) {
    static const char* Hex = "0123456789ABCDEF";
    out.push_back(' ');
    // An empty string must still take up a token, or the values after it would move up one place.
    // A lone % cannot be mistaken for text, since a % written for a byte has two hex digits after
    // it.
    if (s.empty()) {
        out += "%";
        return;
    }
    // Unsigned, because a plain char may be negative from 0x80 up and c >> 4 must stay within the
    // 16 digits of Hex. The byte 0xC3 gives %C3.
    for (unsigned char c : s) {
        if (c > 0x20 && c < 0x7F && c != '%') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(Hex[c >> 4]);
            out.push_back(Hex[c & 15]);
        }
    }
}

// Appends an event as a letter and its arguments, for pending lines and event lines alike. The
// letters must match those in readInput() and keep clear of n, c and s, which event lines use for
// the other kinds.
void inputArgs(std::string& out, const InputEvent& e) {
    using K = InputEvent::Kind;
    switch (e.kind) {
    case K::PDown:
    case K::PMove:
    case K::PUp:
        out += e.kind == K::PDown ? " d" : e.kind == K::PMove ? " m" : " u";
        num(out, e.pos.x);
        num(out, e.pos.y);
        break;
    case K::KeyDown:
    case K::KeyUp:
        out += e.kind == K::KeyDown ? " k" : " K";
        token(out, keyName(e.key));
        break;
    case K::Text:
        out += " t";
        token(out, e.text);
        break;
    }
}

// --- Reading --------------------------------------------------------------------------------------------

struct Line {
    // Views into the text given to parse(), valid only as long as that text is.
    std::vector<std::string_view> t;
    // The next token to read. It starts past the first one, which names the line; an event line
    // has its frame step there instead and sets this back to 0.
    size_t at = 1;
    // Once false it stays false: a later value that reads well does not mend the line.
    bool ok = true;
    bool notFinite = false; ///< a float or double read as NaN or infinite
    std::string outOfRange; ///< what the first number outside its range stands for, and the range

    // Running out of tokens clears ok and gives an empty view, which number() fails to read and
    // text() turns into an empty string. Callers can therefore read a whole line without checking
    // between values.
    std::string_view next() {
        if (at >= t.size()) {
            ok = false;
            return {};
        }
        return t[at++];
    }
    template <class T> T number() {
        std::string_view s = next();
        T v{};
        auto r = std::from_chars(s.data(), s.data() + s.size(), v);
        // The whole token must be used up: 12x is refused, and so is 1.5 for an integer. A number
        // too large for T fails here too and leaves v at 0.
        if (r.ec != std::errc() || r.ptr != s.data() + s.size()) ok = false;
        if constexpr (std::is_floating_point_v<T>) {
            // from_chars takes "nan" and "inf" as well-formed numbers, so they need a test of
            // their own. Both would also slip through or blur the range check, as NaN compares
            // false with either bound.
            if (!std::isfinite(v)) {
                ok = false;
                notFinite = true;
            }
        }
        return v;
    }
    /// A number from `lo` to `hi`, standing for `what` (named in the refusal).
    template <class T> T number(T lo, T hi, const char* what) {
        const T v = number<T>();
        // Only a line that is still good is judged, so the message names the first value out of
        // range. An unreadable number is left to be reported as damage.
        if (ok && (v < lo || v > hi) && outOfRange.empty()) {
            outOfRange = std::string(what) + " from " + show(lo) + " to " + show(hi);
            ok = false;
        }
        return v;
    }
    template <class T> static std::string show(T v) {
        char buf[64];
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        return std::string(buf, r.ptr);
    }
    bool flag() { return number<int>(0, 1, "flags") != 0; }
    float coordinate() {
        return number<float>(-ReplayFile::MaxCoordinate, ReplayFile::MaxCoordinate, "pixels");
    }
    int side() { return number<int>(1, DeviceServices::MaxScreenSide, "screen sides"); }
    int offset() {
        return number<int>(-ReplayFile::MaxOffsetMinutes, ReplayFile::MaxOffsetMinutes, "zone offsets");
    }
    // Decodes one token written by token(). On a bad escape it returns what it has so far with ok
    // cleared, and the line is refused later.
    std::string text() {
        std::string_view s = next();
        std::string out;
        if (s == "%") return out;
        for (size_t i = 0; i < s.size(); ++i) {
            if (s[i] != '%') {
                out.push_back(s[i]);
                continue;
            }
            int v = 0;
            // Two characters must follow the %. For a token that is just %4, i + 2 equals the
            // size, and the read below would run past its end.
            if (i + 2 >= s.size()) {
                ok = false;
                return out;
            }
            auto r = std::from_chars(s.data() + i + 1, s.data() + i + 3, v, 16);
            // Both characters have to be used: %4G stops at the G and damages the line.
            if (r.ec != std::errc() || r.ptr != s.data() + i + 3) {
                ok = false;
                return out;
            }
            out.push_back(static_cast<char>(v));
            // Together with the loop's own ++i this passes the % and its two digits.
            i += 2;
        }
        return out;
    }
    // Tokens left over are as wrong as missing ones: a screen line with three numbers is refused.
    bool done() const { return ok && at == t.size(); }
};

// Cuts a line at spaces. A run of spaces is one gap, and leading or trailing ones give no token; a
// tab is not a separator and stays in its token. The results point into `line` and copy nothing.
std::vector<std::string_view> split(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ')
            ++i;
        size_t j = i;
        while (j < line.size() && line[j] != ' ')
            ++j;
        if (j > i) out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

// Returns false only when `op` is no input letter, which lets parse() go on to try n, c and s. Bad
// arguments return true with l.ok cleared, so they are reported as damage and not as an unknown
// event.
bool readInput(Line& l, std::string_view op, InputEvent& e) {
    using K = InputEvent::Kind;
    if (op == "d" || op == "m" || op == "u") {
        e.kind = op == "d" ? K::PDown : op == "m" ? K::PMove : K::PUp;
        e.pos.x = l.coordinate();
        e.pos.y = l.coordinate();
        return true;
    }
    if (op == "k" || op == "K") {
        e.kind = op == "k" ? K::KeyDown : K::KeyUp;
        // A token can be well-formed and still name no key, so this failure has to be put on the
        // line by hand.
        if (!keyFromName(l.text(), e.key)) l.ok = false;
        return true;
    }
    if (op == "t") {
        e.kind = K::Text;
        e.text = l.text();
        return true;
    }
    return false;
}

/// What a path holds when it is not a regular file, in a few words.
std::string notAFile(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "not a regular file";
}

} // namespace

// Type and size are checked on the open descriptor and not on the path, so the file that was
// checked is the one that is read even if the path is replaced meanwhile.
std::optional<ReplayFile> ReplayFile::load(const std::string& path, std::string& error) {
    // Reads errno at the moment of the call, so it must run right after the call that failed,
    // before close() can change it.
    const auto unreadable = [] {
        return std::string("the file cannot be read (") + std::strerror(errno) + ")";
    };
    // Without waiting: a FIFO opened for reading would block until a writer came.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = unreadable();
        return std::nullopt;
    }
    struct stat st {};
    std::string text;
    if (::fstat(fd, &st) != 0) {
        error = unreadable();
    } else if (!S_ISREG(st.st_mode)) {
        error = "it is " + notAFile(st.st_mode) + ", not a replay file";
    } else if (static_cast<uint64_t>(st.st_size) > MaxBytes) {
        error = "the file has " + std::to_string(st.st_size) + " bytes; a replay has at most " +
                std::to_string(MaxBytes);
    } else {
        // One byte more than a replay may have tells a file that grew after fstat.
        text.resize(MaxBytes + 1);
        size_t got = 0;
        // read() may give less than asked for, so this goes on until the buffer is full or a 0
        // marks the end of the file. A signal that interrupts it only costs another try.
        while (got < text.size()) {
            const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) error = unreadable();
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        text.resize(got);
        // A failed read keeps its own message. A file of exactly MaxBytes passes; filling the one
        // extra byte shows that there is more.
        if (error.empty() && got > MaxBytes)
            error = "the file has more than " + std::to_string(MaxBytes) + " bytes, the most a replay has";
    }
    ::close(fd);
    if (!error.empty()) return std::nullopt;
    return parse(text, error);
}

std::string ReplayFile::write() const {
    std::string o;
    o.reserve(1024 + events.size() * 20);
    o += "fbreplay";
    num(o, Version);
    o += "\nscene";
    token(o, scene);
    o += "\nseed";
    num(o, seed);
    num(o, draws);
    o += "\ntime";
    // The line holds nothing but numbers, so parse() tells these seven apart by place alone,
    // followed by the two counters.
    for (double d : {time.time, time.levelStart, time.realtime, time.scale, time.fixedAccumulator, time.delta,
                     time.unscaledDelta})
        num(o, d);
    num(o, time.frames);
    num(o, time.fixedSteps);
    o += "\nscreen";
    num(o, screenW);
    num(o, screenH);
    o += "\nnetwork";
    num(o, network ? 1 : 0);
    o += "\nclock";
    num(o, clockSet ? 1 : 0);
    num(o, clockMicros);
    num(o, clockOffset);
    o += "\nheld";
    num(o, held.pointer.x);
    num(o, held.pointer.y);
    num(o, held.pointerHeld ? 1 : 0);
    num(o, held.touchActive ? 1 : 0);
    num(o, static_cast<int>(held.phase));
    // Keys go by name and only the pressed ones are listed. They must stay last on the line, since
    // their number varies and parse() takes every token after the phase as a key.
    for (size_t i = 0; i < held.keys.size(); ++i)
        if (held.keys[i]) token(o, keyName(static_cast<Key>(i)));
    for (const InputEvent& e : pending) {
        o += "\npending";
        inputArgs(o, e);
    }
    for (const auto& [name, value] : keys) {
        // The letter i or s keeps the type, so the number 5 and the text "5" come back as
        // different values.
        if (const auto* i = std::get_if<int32_t>(&value)) {
            o += "\nkey i";
            token(o, name);
            num(o, *i);
        } else {
            o += "\nkey s";
            token(o, name);
            token(o, std::get<std::string>(value));
        }
    }
    o += "\nstart";
    num(o, startDigest);
    // Events give the frame as a step from the one before, which keeps a match to a few kilobytes.
    uint32_t last = 0;
    for (const ReplayEvent& e : events) {
        o += "\n";
        // Events must be in frame order, as this unsigned difference would wrap if a frame went
        // down. Frames 5, 5 and 12 are written as the steps 5, 0 and 7, and parse() adds them up
        // again.
        o += std::to_string(e.frame - last);
        last = e.frame;
        switch (e.kind) {
        case ReplayEvent::Kind::Input:
            inputArgs(o, e.input);
            break;
        case ReplayEvent::Kind::Network:
            o += " n";
            num(o, e.network ? 1 : 0);
            break;
        case ReplayEvent::Kind::Clock:
            o += " c";
            num(o, e.clockSet ? 1 : 0);
            num(o, e.clockMicros);
            num(o, e.clockOffset);
            break;
        case ReplayEvent::Kind::Screen:
            o += " s";
            num(o, e.screenW);
            num(o, e.screenH);
            break;
        }
    }
    // Shots and the end give frames counted from the start, not steps as events do.
    for (const ReplayShot& s : shots) {
        o += "\nshot";
        num(o, s.start);
        num(o, s.rest);
    }
    // This has to be the last item: parse() takes a file without it as cut short and refuses any
    // item after it.
    o += "\nend";
    num(o, endFrame);
    o += "\n";
    return o;
}

// Between the header and the end, lines are accepted in any order, though events add up in the
// order they stand. A line that is absent leaves its field at the default; only the header, the
// end and a scene name are required. A repeated line overwrites single values, while pending
// events, keys, events and shots are added to their lists.
std::optional<ReplayFile> ReplayFile::parse(std::string_view text, std::string& error) {
    ReplayFile f;
    size_t pos = 0;
    int lineNo = 0;
    bool sawHeader = false, sawEnd = false;
    uint32_t frame = 0;
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNo) + ": " + why;
        return std::nullopt;
    };
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        // A last line without a line break still counts; pos then passes the size and ends the
        // loop.
        if (nl == std::string_view::npos) nl = text.size();
        std::string_view raw = text.substr(pos, nl - pos);
        pos = nl + 1;
        ++lineNo;
        // Lets a file with CR LF line ends read the same as one with LF.
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        Line l;
        l.t = split(raw);
        // Blank lines are skipped, even after the end, but they have been counted, so the line
        // number in an error matches what an editor shows.
        if (l.t.empty()) continue;
        const std::string_view what = l.t[0];
        if (!sawHeader) {
            if (what != "fbreplay") return fail("not a replay (it must start with \"fbreplay\")");
            const int v = l.number<int>();
            // Checked before the version is compared, so that a version that cannot be read is not
            // reported as version 0.
            if (!l.done()) return fail("a damaged header");
            if (v != Version)
                return fail("a replay of version " + std::to_string(v) + "; this build plays version " +
                            std::to_string(Version));
            sawHeader = true;
            continue;
        }
        if (sawEnd) return fail("lines after \"end\"");
        if (what == "scene") {
            f.scene = l.text();
        } else if (what == "seed") {
            f.seed = l.number<uint32_t>();
            f.draws = l.number<uint64_t>(0, MaxDraws, "random draws");
        } else if (what == "time") {
            for (double* d : {&f.time.time, &f.time.levelStart, &f.time.realtime})
                *d = l.number<double>(0, MaxSeconds, "seconds");
            f.time.scale = l.number<double>(0, MaxTimeScale, "time scales");
            // What the fixed-step loop leaves over: less than one step.
            f.time.fixedAccumulator = l.number<double>(-1e-6, Time::FixedDeltaTime, "fixed-step remainders");
            f.time.delta = l.number<double>(0, Time::MaximumDeltaTime * MaxTimeScale, "frame times");
            f.time.unscaledDelta = l.number<double>(0, MaxSeconds, "seconds");
            f.time.frames = l.number<uint64_t>(0, MaxEngineFrames, "frames");
            f.time.fixedSteps = l.number<uint64_t>(0, MaxEngineFrames, "fixed steps");
        } else if (what == "screen") {
            f.screenW = l.side();
            f.screenH = l.side();
        } else if (what == "network") {
            f.network = l.flag();
        } else if (what == "clock") {
            f.clockSet = l.flag();
            // The moment itself has no range: any 64-bit value is taken, and only the zone offset
            // is bounded.
            f.clockMicros = l.number<int64_t>();
            f.clockOffset = l.offset();
        } else if (what == "held") {
            f.held.pointer.x = l.coordinate();
            f.held.pointer.y = l.coordinate();
            f.held.pointerHeld = l.flag();
            f.held.touchActive = l.flag();
            const int phase = l.number<int>();
            // The cast below happens even for a bad phase, but the cleared ok skips the keys and
            // refuses the line, so no such value leaves this function.
            if (phase < 0 || phase > static_cast<int>(TouchPhase::Canceled)) l.ok = false;
            f.held.phase = static_cast<TouchPhase>(phase);
            while (l.ok && l.at < l.t.size()) {
                Key k;
                // keyFromName() has to succeed before k is used as an index, as k has no value
                // until then.
                if (!keyFromName(l.text(), k)) return fail("an unknown key held");
                f.held.keys[static_cast<size_t>(k)] = true;
            }
        } else if (what == "pending") {
            InputEvent e;
            if (!readInput(l, l.next(), e)) return fail("an unknown pending event");
            f.pending.push_back(e);
        } else if (what == "key") {
            const std::string_view type = l.next();
            // The name is read before the type is judged because it comes first on the line; the
            // type then decides how the one remaining token is read.
            std::string name = l.text();
            if (type == "i")
                f.keys.emplace_back(std::move(name), l.number<int32_t>());
            else if (type == "s")
                f.keys.emplace_back(std::move(name), l.text());
            else
                return fail("a stored key of unknown type");
        } else if (what == "start") {
            f.startDigest = l.number<uint64_t>();
        } else if (what == "shot") {
            ReplayShot s;
            s.start = l.number<uint32_t>(0, MaxFrames, "frames");
            s.rest = l.number<uint32_t>(0, MaxFrames, "frames");
            // A start equal to the rest is accepted; only a shot that runs backwards is refused.
            if (s.rest < s.start) return fail("a shot that comes to rest before it starts");
            f.shots.push_back(s);
        } else if (what == "end") {
            f.endFrame = l.number<uint32_t>();
            // Must come before the subtraction below, which is unsigned and would wrap to a huge
            // count if the end lay before the last event.
            if (f.endFrame < frame) return fail("the end comes before the last event");
            if (f.endFrame - frame > MaxQuietFrames)
                return fail("the end lies " + std::to_string(f.endFrame - frame) +
                            " frames after the last event (at most " + std::to_string(MaxQuietFrames) + ")");
            if (f.endFrame > MaxFrames)
                return fail("the end lies at frame " + std::to_string(f.endFrame) + ", past a day of play (" +
                            std::to_string(MaxFrames) + " frames)");
            sawEnd = true;
        } else if (!what.empty() && what[0] >= '0' && what[0] <= '9') {
            // The first token is itself the frame step, so reading starts over from it.
            l.at = 0;
            const uint32_t step = l.number<uint32_t>();
            // Judged here and not through number()'s range, so that the message can give the step.
            // A step that did not read well is left to the checks at the bottom.
            if (l.ok && step > MaxQuietFrames)
                return fail("an event " + std::to_string(step) + " frames after the one before it (at most " +
                            std::to_string(MaxQuietFrames) + ")");
            // With a good step this cannot wrap: the sum so far is at most 5184000 and a step at
            // most 216000, far below the limit of 32 bits.
            frame += step;
            if (frame > MaxFrames)
                return fail("an event at frame " + std::to_string(frame) + ", past a day of play (" +
                            std::to_string(MaxFrames) + " frames)");
            ReplayEvent e;
            e.frame = frame;
            const std::string_view op = l.next();
            // Input letters are tried first; readInput() leaves the line as it was when the letter
            // is not one of them.
            if (readInput(l, op, e.input)) {
                e.kind = ReplayEvent::Kind::Input;
            } else if (op == "n") {
                e.kind = ReplayEvent::Kind::Network;
                e.network = l.flag();
            } else if (op == "c") {
                e.kind = ReplayEvent::Kind::Clock;
                e.clockSet = l.flag();
                e.clockMicros = l.number<int64_t>();
                e.clockOffset = l.offset();
            } else if (op == "s") {
                e.kind = ReplayEvent::Kind::Screen;
                e.screenW = l.side();
                e.screenH = l.side();
            } else {
                return fail("an unknown event " + inQuotes(op));
            }
            f.events.push_back(std::move(e));
        } else {
            return fail("an unknown line " + inQuotes(what));
        }
        // An event line is named by its frame step, which may be any length of digits.
        const std::string name = inQuotes(what);
        // From the most telling cause to the least: a number that is not finite or out of range
        // has also cleared ok, and would otherwise be reported only as damage.
        if (l.notFinite) return fail("a number that is not finite in a " + name + " line");
        if (!l.outOfRange.empty())
            return fail("a number out of range in a " + name + " line (" + l.outOfRange + ")");
        if (!l.done()) return fail("a damaged " + name + " line");
    }
    if (!sawHeader) {
        error = "an empty file, not a replay";
        return std::nullopt;
    }
    if (!sawEnd) {
        error = "the replay is cut short (no \"end\" line)";
        return std::nullopt;
    }
    // Catches both a file without a scene line and one whose name is the empty token.
    if (f.scene.empty()) {
        error = "the replay names no scene";
        return std::nullopt;
    }
    return f;
}

} // namespace fb
