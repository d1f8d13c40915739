/*
 * Turns one room link into plain match state that components can read. Once a frame the link's
 * events are drained: a connection yields the seat's id and token, and each message is converted
 * from msgpack to JSON and sorted by type into the start, the queue of rest states, the result or
 * the flags. Shots go the other way, packed straight to msgpack. A new session first wipes the old
 * one, while a dropped link keeps the match and its token so that the seat can be taken again.
 */
#include "carrom_flow/OnlineSession.h"

#include "engine/log/Log.h"
#include "engine/storage/Profile.h"
#include "services/StoredKeys.h"

#include <cstdlib>
#include <span>
#include <string>
#include <utility>

namespace carrom {

namespace {

// Built on the first call, so it is ready whatever the order in which other statics are
// initialised. The setter and the reader share this one string through the reference.
std::string& addressOverride() {
    static std::string address;
    return address;
}

/// A message's msgpack value as JSON (numbers keep their exact value; binary is dropped).
nlohmann::json toJson(const msgpack::object& o, int depth = 0) {
    // Bounds the recursion on deeply nested messages: the outermost value has depth 0, so one
    // inside 33 containers becomes null.
    if (depth > 32) return nullptr;
    switch (o.type) {
    case msgpack::type::BOOLEAN:
        return o.via.boolean;
    case msgpack::type::POSITIVE_INTEGER:
        // Stays unsigned in the JSON, which the seed check in `onMessage` depends on.
        return o.via.u64;
    case msgpack::type::NEGATIVE_INTEGER:
        return o.via.i64;
    case msgpack::type::FLOAT32:
    case msgpack::type::FLOAT64:
        return o.via.f64;
    case msgpack::type::STR:
        return std::string(o.via.str.ptr, o.via.str.size);
    case msgpack::type::ARRAY: {
        nlohmann::json a = nlohmann::json::array();
        for (uint32_t i = 0; i < o.via.array.size; ++i)
            a.push_back(toJson(o.via.array.ptr[i], depth + 1));
        return a;
    }
    case msgpack::type::MAP: {
        nlohmann::json m = nlohmann::json::object();
        for (uint32_t i = 0; i < o.via.map.size; ++i) {
            const auto& kv = o.via.map.ptr[i];
            // Entries whose key is not a string are skipped with their value; of duplicate keys
            // the last one wins.
            if (kv.key.type == msgpack::type::STR)
                m[std::string(kv.key.via.str.ptr, kv.key.via.str.size)] = toJson(kv.val, depth + 1);
        }
        return m;
    }
    // Nil, binary and extension values end up as null. Their key stays in the map, so a reader has
    // to test the type as well as the presence.
    default:
        return nullptr;
    }
}

// `find` gives `end()` on a value that is not an object, so a malformed seat yields an empty
// string instead of an exception.
std::string text(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Accepts signed and unsigned integers alike. A number sent as floating point, even 5.0, counts as
// absent and gives 0.
int32_t whole(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_number_integer() ? it->get<int32_t>() : 0;
}

} // namespace

OnlineSession::~OnlineSession() = default;

void OnlineSession::setAddressOverride(std::string address) {
    addressOverride() = std::move(address);
}

std::string OnlineSession::configuredAddress(const fb::Profile& profile) {
    if (!addressOverride().empty()) return addressOverride();
    // A variable that is set but empty counts as unset, and the stored setting is used.
    if (const char* env = std::getenv("FLICKBOARD_SERVER"); env && *env) return env;
    return profile.getString(services::keys::ServerAddress);
}

bool OnlineSession::begin(const std::string& address, int stake, const std::string& name) {
    // Runs before the address is parsed, so even a bad address leaves the earlier match behind.
    end();
    std::string why;
    auto parsed = fb::net::ServerAddress::parse(address, &why);
    if (!parsed) {
        fb::Log::warn("online: the server address \"" + address + "\" cannot be used: " + why);
        return false;
    }
    // Kept for `comeBack`, which opens its new link to the same server.
    address_ = *parsed;
    link_ = std::make_unique<fb::net::RoomLink>(address_);
    link_->joinOrCreate("carrom", {{"stake", stake}, {"name", name}});
    fb::Log::info("online: looking for a player at stake " + std::to_string(stake) + " on " +
                  address_.hostPort());
    // True means only that the request was made. The seat arrives later, as a Connected event in
    // `beginFrame`.
    return true;
}

void OnlineSession::end() {
    // Leaving needs the link, so it comes before the reset; a link already in a final state is not
    // asked to leave.
    if (link_ && !fb::net::linkStateIsFinal(link_->state())) link_->leave();
    link_.reset();
    start_.reset();
    rests.clear();
    result.reset();
    abandoned.reset();
    opponentAway = false;
    shotInFlight = false;
    lastRest_ = nullptr;
    feeHeld = false;
    sessionId_.clear();
    // With a token left over, `state` would report Reconnecting instead of Idle and `comeBack`
    // would try the old seat.
    token_.clear();
}

void OnlineSession::dropLink() {
    // The token must be read before the link is destroyed. Start, rests and flags stay, so the
    // match can go on after `comeBack`.
    if (link_) token_ = link_->reconnectionToken();
    link_.reset();
}

void OnlineSession::comeBack() {
    if (link_ || token_.empty()) return;
    link_ = std::make_unique<fb::net::RoomLink>(address_);
    link_->reconnect(token_);
}

fb::net::LinkState OnlineSession::state() const {
    // A dropped link that has a seat to take back is reconnecting, as far as the match can tell.
    if (!link_) return token_.empty() ? fb::net::LinkState::Idle : fb::net::LinkState::Reconnecting;
    return link_->state();
}

std::string OnlineSession::mySeat() const {
    if (!start_) return {};
    // Any id other than white's counts as black, so `sessionId_` must be known before the start is
    // read.
    return sessionId_ == start_->whiteId ? "white" : "black";
}

std::string OnlineSession::opponentName() const {
    if (!start_) return {};
    return mySeat() == "white" ? start_->blackName : start_->whiteName;
}

void OnlineSession::sendShot(int64_t turn, float x, float dx, float dy, float power, int fine) {
    if (!link_) return;
    msgpack::sbuffer buffer;
    msgpack::packer<msgpack::sbuffer> pk(buffer);
    // Doubles carry each float exactly; the referee reads them back as the same floats.
    pk.pack_map(6);
    // The map header above announces six pairs, so exactly six keys with their values must follow;
    // a new field needs a higher count.
    pk.pack(std::string("turn"));
    pk.pack(turn);
    pk.pack(std::string("x"));
    pk.pack(static_cast<double>(x));
    pk.pack(std::string("dx"));
    pk.pack(static_cast<double>(dx));
    pk.pack(std::string("dy"));
    pk.pack(static_cast<double>(dy));
    pk.pack(std::string("power"));
    pk.pack(static_cast<double>(power));
    pk.pack(std::string("fine"));
    pk.pack(fine);
    const auto* data = reinterpret_cast<const uint8_t*>(buffer.data());
    link_->send("shot", std::span<const uint8_t>(data, buffer.size()));
    shotInFlight = true;
}

void OnlineSession::beginFrame() {
    if (!link_) return;
    for (auto& e : link_->poll()) {
        using Kind = fb::net::LinkEvent::Kind;
        if (e.kind == Kind::State && e.state == fb::net::LinkState::Connected) {
            // An event without an id leaves the known one, because losing it would turn a white
            // seat into black in `mySeat`.
            if (!e.sessionId.empty()) sessionId_ = e.sessionId;
            token_ = e.reconnectionToken;
        } else if (e.kind == Kind::Message) {
            onMessage(e.type, toJson(e.payload.object()));
        } else if (e.kind == Kind::ServerError) {
            fb::Log::warn("online: the server said " + std::to_string(e.code) + ": " + e.text);
        }
    }
}

void OnlineSession::onMessage(const std::string& type, const nlohmann::json& body) {
    // Past this point the body is an object, so the key lookups below need no further test of it.
    if (!body.is_object()) return;
    if (type == "start") {
        Start s;
        auto seed = body.find("seed");
        // A missing, negative or fractional seed becomes 0.
        s.seed = seed != body.end() && seed->is_number_unsigned() ? seed->get<uint32_t>() : 0;
        // A named object lets both references below bind without a copy. The `contains` tests are
        // needed because `[]` on a const object must not be given an absent key.
        const nlohmann::json none = nlohmann::json::object();
        const auto& white = body.contains("white") ? body["white"] : none;
        const auto& black = body.contains("black") ? body["black"] : none;
        s.whiteName = text(white, "name");
        s.whiteId = text(white, "sessionId");
        s.blackName = text(black, "name");
        s.blackId = text(black, "sessionId");
        if (auto st = body.find("stake"); st != body.end() && st->is_object()) {
            s.fee = whole(*st, "fee");
            s.prize = whole(*st, "prize");
        }
        start_ = s;
        // The opening board is remembered so that even a refused first shot has something to go
        // back to.
        if (body.contains("rest")) lastRest_ = body["rest"];
        fb::Log::info("online: match started, " + s.whiteName + " (white) against " + s.blackName +
                      " (black)");
    } else if (type == "rest") {
        // Only this seat's own rest state ends the wait: for white, one marked "black" leaves the
        // flag as it is.
        if (body.value("by", std::string()) == mySeat()) shotInFlight = false;
        if (body.contains("rest")) lastRest_ = body["rest"];
        rests.push_back(body);
    } else if (type == "resume" || type == "correct") {
        if (body.contains("rest") && body["rest"].is_object()) {
            lastRest_ = body["rest"];
            rests.push_back({{"rest", body["rest"]}});
        }
    } else if (type == "result") {
        result = body;
    } else if (type == "abandoned") {
        // A missing reason still sets the optional, to an empty string, so its presence is what
        // tells that the match was abandoned.
        abandoned = text(body, "reason");
    } else if (type == "opponent_dropped") {
        opponentAway = true;
    } else if (type == "opponent_back") {
        opponentAway = false;
    } else if (type == "refused") {
        fb::Log::warn("online: the server refused " + text(body, "type") + ": " + text(body, "reason"));
        // A refused shot was played on this board alone: it goes back to the referee's.
        if (text(body, "type") == "shot" && shotInFlight) {
            // Cleared first, so a second refusal does not queue the same board again. If no board
            // has arrived yet, nothing is queued.
            shotInFlight = false;
            if (lastRest_.is_object()) rests.push_back({{"rest", lastRest_}});
        }
    }
}

} // namespace carrom
