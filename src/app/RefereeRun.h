#pragma once
#include <cstdint>
#include <cstdio>
#include <iosfwd>
#include <string>
#include <string_view>

/// `flickboard --referee`: the carrom rules of a match between two devices, played through the game's own
/// match scene on one device ("MatchLocal") so that a server can take the result from the game itself.
/// Headless, with no window, no stored profile (an in-memory one) and no audio device.
///
/// Reads one JSON object a line from `in` and writes one JSON line to `out` for each:
/// - {"type":"start","seed":N,"scene":"MatchLocal","stake":L,"names":["White","Black"],"points":false}
///   opens the match (seed of the device random numbers, which decide who breaks; stake level L of the
///   location table; names of at most 16 printable characters; "points" the points game) and answers
///   {"type":"start","stake":{"level":L,"fee":F,"prize":P},...} with the rest state below;
/// - {"type":"shot","turn":T,"x":X,"dx":DX,"dy":DY,"power":P,"fine":S} plays shot T (the number the last
///   line asked for): the striker placed at x = X on the shooter's base line (-1.15..1.15), aimed along
///   (DX, DY) turned by S steps of the steady-aim fine turn (-20..20, 0.25 degrees each, clockwise), with
///   power P (above 0, at most 29), through the same shot a finger's release fires; the match is then
///   played on until every piece is at rest and the striker is back for the next shooter, or until the
///   result, and the rest state is written as {"type":"rest",...};
/// - {"type":"timeout","turn":T}: the shooter of turn T let the turn time run out; the game's turn timer
///   runs out and the turn passes as it does on a device.
///
/// A rest state holds "turn" (the number the next shot must carry), "next" ("white" or "black"), "pieces"
/// (name to [x, y], null for a piece off the board), "counts", "result" (null, or the winner) and
/// "digest": FNV-1a 64 of the line as printed without its "digest" member (members sorted, no spaces,
/// numbers in their shortest exact form), 16 hex digits.
///
/// A line that is not such an object, breaks a limit, comes out of turn or cannot be played (the striker
/// placed on a disc, the match over) is refused with one line on standard error and
/// {"type":"error","line":N,"error":"..."} on `out`; the match stays as it stood. Lines longer than
/// 4096 bytes are refused unread. Returns 0 at the end of the input.
int runReferee(std::istream& in, std::ostream& out);

/// The digest of a referee's line: FNV-1a 64 of `printed` (the line as printed without its "digest"
/// member), as 16 lower-case hex digits. A client that prints the line the same way checks its board
/// against the referee's with it.
inline std::string refereeDigest(std::string_view printed) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (char c : printed) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3ull;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return hex;
}
