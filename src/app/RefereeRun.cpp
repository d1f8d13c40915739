#include "app/RefereeRun.h"

#include "app/BuildList.h"
#include "carrom/BlackPlacement.h"
#include "carrom/GameplayUi.h"
#include "carrom/InputControls.h"
#include "carrom/PlayControls.h"
#include "carrom/TurnTimer.h"
#include "carrom/WhitePlacement.h"
#include "engine/core/Engine.h"
#include "engine/storage/Profile.h"
#include "kit/BoardLayout.h"
#include "kit/DiscBody.h"
#include "kit/FineTurn.h"
#include "kit/SteadyAim.h"
#include "scenes/MenuScene.h"
#include "services/StoredKeys.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>

namespace {

using nlohmann::json;

constexpr size_t MaxLine = 4096;
constexpr size_t MaxNameLength = 16;
/// The striker's reach along its base line (the placement slider's ends).
constexpr float PlacementReach = kit::layout::SlideLength / 2;
/// The strongest shot a finger can fire (the striker input's maxPower).
constexpr float MaxPower = 29;
/// A shot, or a turn's time running out, that has not come to rest after this much play is reported as
/// stuck (every shot of the real board is at rest within a few seconds).
constexpr int SettleFrameLimit = 60 * 120;
constexpr const char* RefereeScene = "MatchLocal";

/// A line the referee refuses; `what()` is the reason, written to both outputs.
struct Refused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void refuseUnless(bool ok, const std::string& why) {
    if (!ok) throw Refused(why);
}

/// `s` for a message: cut short, so a refusal line stays one short line whatever a client sent.
std::string shown(const std::string& s) {
    return s.size() <= 40 ? s : s.substr(0, 40) + "...";
}

void onlyKeys(const json& j, std::initializer_list<const char*> allowed) {
    std::set<std::string> names(allowed.begin(), allowed.end());
    for (const auto& [key, value] : j.items())
        refuseUnless(names.count(key) > 0, "unknown field \"" + shown(key) + "\"");
}

const json& field(const json& j, const char* key) {
    auto it = j.find(key);
    refuseUnless(it != j.end(), std::string("missing field \"") + key + "\"");
    return *it;
}

double finiteNumber(const json& j, const char* key) {
    const json& v = field(j, key);
    refuseUnless(v.is_number(), std::string("\"") + key + "\" is not a number");
    double d = v.get<double>();
    refuseUnless(std::isfinite(d), std::string("\"") + key + "\" is not finite");
    return d;
}

/// A number the client measured as a float: it must fit one.
float exactFloat(const json& j, const char* key) {
    double d = finiteNumber(j, key);
    refuseUnless(std::fabs(d) <= 3.0e38, std::string("\"") + key + "\" does not fit a float");
    return static_cast<float>(d);
}

int64_t wholeNumber(const json& j, const char* key, int64_t lo, int64_t hi) {
    const json& v = field(j, key);
    refuseUnless(v.is_number_integer(), std::string("\"") + key + "\" is not a whole number");
    // Unsigned values above int64's range are out of every range asked for here.
    refuseUnless(!(v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(hi)),
                 std::string("\"") + key + "\" is out of range");
    int64_t n = v.get<int64_t>();
    refuseUnless(n >= lo && n <= hi, std::string("\"") + key + "\" is out of range (" + std::to_string(lo) +
                                         ".." + std::to_string(hi) + ")");
    return n;
}

/// At most MaxNameLength characters of valid UTF-8, none of them a control character.
bool printableName(const std::string& s) {
    size_t chars = 0;
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        uint32_t cp;
        size_t len;
        if (c < 0x80) {
            cp = c, len = 1;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1Fu, len = 2;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0Fu, len = 3;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07u, len = 4;
        } else {
            return false;
        }
        if (i + len > s.size()) return false;
        for (size_t k = 1; k < len; ++k) {
            auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3Fu);
        }
        // Overlong forms, surrogates and values past Unicode are not text.
        static const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < least[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0)) return false;
        i += len;
        ++chars;
    }
    return chars >= 1 && chars <= MaxNameLength;
}

/// One match: the game's two-player match scene in an engine of its own, fed shot by shot.
class Referee {
public:
    explicit Referee(std::ostream& out) : out_(out) {}

    void handle(const std::string& line) {
        json j = json::parse(line, nullptr, false);
        refuseUnless(!j.is_discarded(), "not a JSON line");
        refuseUnless(j.is_object(), "not a JSON object");
        const json& type = field(j, "type");
        refuseUnless(type.is_string(), "\"type\" is not a string");
        const std::string& t = type.get_ref<const std::string&>();
        if (t == "start") return start(j);
        refuseUnless(engine_ != nullptr, "the match has not started (send a start line first)");
        refuseUnless(!over(), "the match is over");
        refuseUnless(!stuck_, "the match cannot go on: a shot never came to rest");
        if (t == "shot") return shot(j);
        if (t == "timeout") return timeout(j);
        throw Refused("unknown type \"" + shown(t) + "\"");
    }

private:
    void start(const json& j) {
        onlyKeys(j, {"type", "seed", "scene", "stake", "names", "points"});
        refuseUnless(engine_ == nullptr, "the match has already started");
        const auto seed = static_cast<uint32_t>(wholeNumber(j, "seed", 0, UINT32_MAX));
        const json& scene = field(j, "scene");
        refuseUnless(scene.is_string() && scene.get<std::string>() == RefereeScene,
                     std::string("\"scene\" must be \"") + RefereeScene + "\", the match of two players");
        const auto& table = scenes::menu::locations();
        const auto level =
            static_cast<size_t>(wholeNumber(j, "stake", 0, static_cast<int64_t>(table.size()) - 1));
        const json& names = field(j, "names");
        refuseUnless(names.is_array() && names.size() == 2, "\"names\" must hold two names");
        for (const auto& n : names)
            refuseUnless(n.is_string() && printableName(n.get<std::string>()),
                         "a name must be 1 to 16 printable characters");
        bool points = false;
        if (auto it = j.find("points"); it != j.end()) {
            refuseUnless(it->is_boolean(), "\"points\" is not true or false");
            points = it->get<bool>();
        }

        engine_ = std::make_unique<fb::Engine>(fb::Profile::open(":memory:"));
        registerScenes(*engine_);
        fb::Profile& p = engine_->profile();
        p.setString(services::keys::OfflinePlayer1Name, names[0].get<std::string>());
        p.setString(services::keys::OfflinePlayer2Name, names[1].get<std::string>());
        p.setInt(services::keys::CounterType, points ? 1 : 0);
        p.setInt(services::keys::FeeModeSelected, table[level].fee);
        p.setInt(services::keys::PrizeModeSelected, table[level].prize);
        engine_->device().random().seed(seed);
        engine_->device().overrideNetwork(true);
        engine_->openScene(engine_->sceneIndex(RefereeScene));
        refuseUnless(playUntil([this] { return ready(); }), "the match did not start");
        turn_ = 1;

        json reply = state("start");
        reply["stake"] = {{"level", level}, {"fee", table[level].fee}, {"prize", table[level].prize}};
        reply["names"] = names;
        reply["points"] = points;
        write(reply);
    }

    void shot(const json& j) {
        onlyKeys(j, {"type", "turn", "x", "dx", "dy", "power", "fine"});
        checkTurn(j);
        const float x = exactFloat(j, "x");
        refuseUnless(x >= -PlacementReach && x <= PlacementReach, "\"x\" is off the base line (-1.15..1.15)");
        const float dx = exactFloat(j, "dx"), dy = exactFloat(j, "dy");
        const float length = std::hypot(dx, dy);
        refuseUnless(length > 1e-6f && length < 1e6f, "the direction (dx, dy) has no usable length");
        const float power = exactFloat(j, "power");
        refuseUnless(power > 0 && power <= MaxPower, "\"power\" must be above 0 and at most 29");
        const auto fine =
            static_cast<int>(wholeNumber(j, "fine", -kit::FineTurn::MaxSteps, kit::FineTurn::MaxSteps));

        auto& pc = *carrom::PlayControls::instance;
        // The placement controller slides the striker to the slider's place, as a finger's slide does, and
        // the overlap guard sees where it stands; then it stands exactly where the shooter's device had it.
        const float slider = std::clamp(x / kit::layout::SlideLength + 0.5f, 0.0f, 1.0f);
        if (pc.WhiteTurn) {
            if (auto* w = pc.WhiteBreakPoint.get()) w->setSliderValue(slider);
        } else if (auto* b = pc.BlackBreakPoint.get()) {
            b->setSliderValue(slider);
        }
        // The turn's time is the server's clock: the game's own timer may not run out in these frames (a
        // refused placement would otherwise eat into it), only on a timeout line.
        auto* timer = carrom::TurnTimer::InstanceTimer.get();
        const bool timerHeld = timer && timer->IsStop;
        if (timer) timer->IsStop = true;
        engine_->runFrames(3);
        if (timer) timer->IsStop = timerHeld;
        auto& input = *carrom::InputControls::instance;
        refuseUnless(!input.cannotHit, "the striker stands on a disc there");
        fb::GameObject* striker = pc.Striker.get();
        refuseUnless(striker != nullptr, "the board has no striker");
        fb::Vec3 at = striker->transform().position();
        at.x = x;
        striker->transform().setPosition(at);
        // The fine turn of steady aim, as the striker input turns a drag's direction by its live control.
        const fb::Vec2 dir =
            kit::turned(fb::Vec2{dx, dy}, -static_cast<float>(fine) * kit::FineTurn::StepDegrees);
        input.ShootStriker(dir.x, dir.y, power);
        auto* disc = striker->getComponent<kit::DiscBody>();
        refuseUnless(disc != nullptr && !disc->canHit, "the shot cannot be played now");
        stuck_ = !playUntil([this] { return ready(); });
        refuseUnless(!stuck_, "the shot did not come to rest");
        ++turn_;
        write(state("rest"));
    }

    void timeout(const json& j) {
        onlyKeys(j, {"type", "turn"});
        checkTurn(j);
        // The turn timer runs out on its own and passes the turn; the striker then glides to the next side.
        bool passed = false;
        stuck_ = !playUntil([&] {
            auto* pc = carrom::PlayControls::instance.get();
            if (pc && pc->isResettingStriker) passed = true;
            return passed && ready();
        });
        refuseUnless(!stuck_, "the turn time did not run out");
        ++turn_;
        write(state("rest"));
    }

    void checkTurn(const json& j) {
        const int64_t t = wholeNumber(j, "turn", 1, INT32_MAX);
        refuseUnless(t == turn_, "turn " + std::to_string(t) + " is out of turn (expected " +
                                     std::to_string(turn_) + ")");
    }

    bool over() const {
        auto* pc = carrom::PlayControls::instance.get();
        return pc && !pc->once;
    }

    /// The next shot can be played: the striker is at rest on the next shooter's base line with that
    /// side's placement on. A declared result also ends the waiting.
    bool ready() const {
        auto* pc = carrom::PlayControls::instance.get();
        if (!pc) return false;
        if (!pc->once) return true;
        if (pc->isResettingStriker) return false;
        fb::GameObject* s = pc->Striker.get();
        auto* disc = s ? s->getComponent<kit::DiscBody>() : nullptr;
        if (!disc || !disc->canHit) return false;
        if (pc->WhiteTurn) return pc->WhiteBreakPoint && pc->WhiteBreakPoint->IsBreakPoint;
        if (pc->BlackTurn) return pc->BlackBreakPoint && pc->BlackBreakPoint->IsBreakPointBlack;
        return false;
    }

    template <class Done> bool playUntil(Done done) {
        for (int i = 0; i < SettleFrameLimit; ++i) {
            engine_->runFrames(1);
            if (done()) return true;
        }
        return false;
    }

    static json where(const fb::GameObject* o) {
        if (!o || !o->activeInHierarchy()) return nullptr;
        fb::Vec3 p = o->transform().position();
        return json::array({static_cast<double>(p.x), static_cast<double>(p.y)});
    }

    json state(const char* type) const {
        const auto& pc = *carrom::PlayControls::instance;
        json pieces = json::object();
        auto add = [&](const fb::Ref<fb::GameObject>& r) {
            if (const fb::GameObject* o = r.get()) pieces[o->name()] = where(o);
        };
        for (const auto& d : pc.WhiteDiscs)
            add(d);
        for (const auto& d : pc.BlackDiscs)
            add(d);
        add(pc.Queen);
        add(pc.Striker);
        json result = nullptr;
        if (!pc.once) {
            auto* ui = carrom::GameplayUi::Instance1.get();
            std::string winner = ui ? ui->Winner : "";
            result = {{"winner", winner == "White" ? "white" : "black"}};
        }
        json j = {{"type", type},
                  {"turn", turn_},
                  {"next", pc.WhiteTurn ? "white" : "black"},
                  {"pieces", pieces},
                  {"counts",
                   {{"white", pc.NoOfWhiteDiscPocked},
                    {"black", pc.NoOfBlackDiscPocked},
                    {"whitePoints", pc.PlayerWScoreCounter},
                    {"blackPoints", pc.PlayerBScoreCounter},
                    {"pocketed", pc.TotalBallPockedCounter},
                    {"queenPending", pc.QueenEnter}}},
                  {"result", result}};
        return j;
    }

    void write(json j) {
        j.erase("digest");
        j["digest"] = refereeDigest(j.dump());
        out_ << j.dump() << '\n' << std::flush;
    }

    std::ostream& out_;
    std::unique_ptr<fb::Engine> engine_;
    int64_t turn_ = 0;
    /// A shot or a turn's time that never ended: the board is mid-play and no later line can be played.
    bool stuck_ = false;
};

/// Reads one line of at most MaxLine bytes; a longer one is read to its end and reported as too long.
bool readLine(std::istream& in, std::string& line, bool& tooLong) {
    line.clear();
    tooLong = false;
    int c;
    bool any = false;
    while ((c = in.get()) != std::char_traits<char>::eof()) {
        any = true;
        if (c == '\n') return true;
        if (line.size() < MaxLine)
            line.push_back(static_cast<char>(c));
        else
            tooLong = true;
    }
    return any;
}

void refuse(std::ostream& out, int line, const std::string& why) {
    std::cerr << "flickboard: referee: line " << line << ": " << why << "\n";
    out << json{{"type", "error"}, {"line", line}, {"error", why}}.dump(-1, ' ', false,
                                                                        json::error_handler_t::replace)
        << '\n'
        << std::flush;
}

} // namespace

int runReferee(std::istream& in, std::ostream& out) {
    Referee referee(out);
    std::string line;
    bool tooLong = false;
    for (int n = 1; readLine(in, line, tooLong); ++n) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos && !tooLong) continue;
        try {
            refuseUnless(!tooLong, "the line is longer than 4096 bytes");
            referee.handle(line);
        } catch (const Refused& e) {
            refuse(out, n, e.what());
        } catch (const std::exception& e) {
            refuse(out, n, std::string("the line cannot be used: ") + e.what());
        }
    }
    return 0;
}
