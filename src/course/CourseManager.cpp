/*
 * Runs a round of the course game: it reads players and course from the profile, lays the holes in
 * a row under `courseParent`, gives the players their balls and moves the round on as balls sink.
 * awake fills `players`, then LoadCourse places and counts the holes, BuildCourse makes the balls
 * and TeeUp sets them on the first tee. From there SinkBall drives the flow, to NextPlayerTurn,
 * NextHole or CourseComplete. These share `players`, `curHole`, `curPlayerTurn` and `ballsLeft`,
 * so a change to one of them usually has to come before the call that reads it. The row of holes
 * slides past the camera by moving the parent.
 */
#include "course/CourseManager.h"

#include "course/CourseBook.h"
#include "course/CourseDisplay.h"
#include "course/HoleCup.h"
#include "course/HoleLayout.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "services/StoredKeys.h"

#include <algorithm>
#include <cmath>

namespace course {

namespace keys = services::keys;

// The players must exist before LoadCourse, which sizes their scores and goes on to BuildCourse,
// which indexes them by player number.
void CourseManager::awake() {
    if (IsOnline) startSequence(TakeOnlineBall());
    isMultiplayer = profile().getInt(keys::IsMultiplayer, 0) == 1;
    players.clear();
    if (isMultiplayer) {
        // The scene has tags, tee room and board rows for MaxPlayers; a count outside 1 to that is bad data.
        playerCount = profile().getIntIn(keys::PlayerCount, 0, 1, MaxPlayers);
        for (int i = 0; i < playerCount; ++i) {
            CoursePlayer s;
            s.name = profile().getString(keys::coursePlayerName(i), "");
            if (s.name.empty()) s.name = defaultPlayerName(i);
            players.push_back(std::move(s));
        }
    } else {
        // Single player gets one record too, without a name, so that code using `players[0]` works
        // in both modes.
        playerCount = 1;
        players.emplace_back();
    }
    LoadCourse(profile().getString(keys::Course, ""));
}

// The index counts from 0 and the name from 1: index 0 is "Player 1".
std::string CourseManager::defaultPlayerName(int index) {
    return "Player " + std::to_string(index + 1);
}

// The wait puts this after awake has built the course, so the tagged ball replaces the `curBall`
// chosen there. Later turn changes set `curBall` again.
fb::Sequence CourseManager::TakeOnlineBall() {
    co_await fb::Wait(3);
    if (fb::GameObject* s = engine().findWithTag("Striker")) curBall = s->getComponent<kit::DiscBody>();
}

// The scene's holes are replaced only when the course has both a resource and a plan. In the other
// cases they stay and are played as they are, so a wrong name still gives a playable round if the
// scene has holes.
void CourseManager::LoadCourse(const std::string& courseName) {
    std::string name = courseName;
    if (name.empty()) {
        // Nothing chosen yet: the first course rather than an empty parent.
        auto names = fb::Resources::names("Courses");
        if (!names.empty()) name = names.front();
    }
    std::optional<std::string> resource;
    if (!name.empty()) resource = fb::Resources::loadText("Courses/" + name);
    const CoursePlan* plan = resource ? findCoursePlan(name) : nullptr;
    if (!resource)
        fb::Log::warn("_Game_Manager: no course resource \"" + name +
                      "\"; playing the holes laid out in the scene");
    else if (!plan)
        fb::Log::warn("_Game_Manager: course \"" + name +
                      "\" has no plan of holes; playing the holes laid out in the scene");
    if (plan) layOut(plan->layouts);
    holeCount = 0;
    // Counts what really stands under the parent instead of taking the plan's length: layOut
    // leaves out layouts without an object, and the holes it destroyed may still be among the
    // children.
    if (auto* parent = courseParent.get())
        for (const auto& child : parent->children())
            if (child->getComponent<HoleLayout>() && !child->destroyRequested()) ++holeCount;
    // Clears earlier scores and keeps at least one slot, even with no hole found.
    for (auto& p : players)
        p.scores.assign(static_cast<size_t>(std::max(holeCount, 1)), 0);
    BuildCourse();
}

void CourseManager::layOut(const std::vector<int>& layouts) {
    fb::GameObject* parent = courseParent.get();
    if (!parent) return;
    // The designer's holes give way to the course's own.
    for (const auto& child : parent->children())
        if (child->getComponent<HoleLayout>()) engine().destroy(*child);
    // `n` counts holes placed, not plan entries. If the second of three layouts has no object, the
    // third becomes "Hole2" and takes the second position, leaving no gap in the row.
    int n = 0;
    for (int layout : layouts) {
        fb::GameObject* source = GetTilePrefab(layoutName(layout));
        if (!source) {
            fb::Log::warn("_Game_Manager: no course object " + layoutName(layout) + "; the hole is left out");
            continue;
        }
        fb::GameObject& hole = engine().instantiate(*source, parent);
        hole.setName("Hole" + std::to_string(++n));
        // Hole n stands at HoleSpacing * (n - 1). LerpToNextHole moves the parent by the same
        // amount the other way, so the two formulas must change together.
        hole.transform().setLocalPosition({HoleSpacing * static_cast<float>(n - 1), 0, 0});
        hole.setActive(true);
        if (auto* cup = hole.getComponentInChildren<HoleCup>(true)) cup->gameManager = this;
    }
}

// Multiplayer makes a ball for each player from the prefab; single player takes the scene's own
// ball. The positions given here are provisional, as TeeUp at the end moves the players' balls to
// the tee.
void CourseManager::BuildCourse() {
    fb::GameObject* parent = courseParent.get();
    if (isMultiplayer) {
        for (int i = 0; i < playerCount; ++i) {
            fb::GameObject* prefab = golfBallPrefab.get();
            if (!prefab) {
                fb::Log::warn("_Game_Manager: golfBallPrefab is not set; player " + std::to_string(i) +
                              " has no ball");
                continue;
            }
            fb::GameObject& ball = engine().instantiate(*prefab);
            ball.transform().setPosition({0, 0, 0});
            ball.transform().setRotation(fb::Quat{});
            // The second ball shares the name but is not stored in `players` and gets no manager.
            // TeeUp therefore leaves it where it is and playerOf returns -1 for it; tell the two
            // apart by `players[i].ball`, not by name.
            fb::GameObject& copy = engine().instantiate(*prefab);
            copy.transform().setPosition(ObjectBall);
            copy.transform().setRotation(fb::Quat{});
            std::string name = "_Striker" + std::to_string(i);
            ball.setName(name);
            copy.setName(name);
            ball.setActive(true);
            copy.setActive(true);
            // Under the parent the balls ride along when the holes slide. They become siblings of
            // the holes, which is why holes are recognised by their HoleLayout and not by child
            // position.
            if (parent) {
                ball.setParent(parent, true);
                copy.setParent(parent, true);
            }
            // The score board copies this colour, so it has to be set before SetScoreBoardPlayers
            // is called below.
            if (auto* r = ball.getComponent<fb::SpriteRenderer>())
                r->color = {random().range(0.0f, 1.0f), random().range(0.0f, 1.0f),
                            random().range(0.0f, 1.0f), 1};
            if (auto* r = copy.getComponent<fb::SpriteRenderer>())
                r->color = {random().range(0.0f, 3.0f), random().range(0.0f, 2.0f),
                            random().range(0.0f, 5.0f), 1};
            kit::DiscBody* body = ball.getComponent<kit::DiscBody>();
            if (body) body->gameManager = this;
            players[static_cast<size_t>(i)].ball = body;
        }
        // The scene's own ball belongs to single player.
        fb::setActive(ballObj, false);
        curBall = players.empty() ? fb::Ref<kit::DiscBody>() : players[0].ball;
        curPlayerTurn = 0;
        ballsLeft = playerCount;
        showTurn();
        if (auto* u = ui.get()) {
            u->UpdatePlayerStrokeUI();
            u->SetPlayerNameTags();
        }
    } else if (fb::GameObject* ball = ballObj.get()) {
        if (parent) ball->setParent(parent, true);
        kit::DiscBody* body = ball->getComponent<kit::DiscBody>();
        if (body) body->gameManager = this;
        // Relies on awake having added the single player's record.
        players[0].ball = body;
        curBall = body;
    } else {
        fb::Log::warn("_Game_Manager: ballObj is not set; single player has no ball");
    }
    // Set before the display and TeeUp are called, since both work from the current hole number.
    curHole = 1;
    if (auto* u = ui.get()) {
        u->SetScoreBoardPlayers();
        u->UpdateHoleInfo();
        u->UpdatePlayerStrokeUI();
    }
    TeeUp();
}

// Accepts exactly "Course_1" to "Course_24": "Course_07", "Course_25" and "Course_" give null.
// Null also comes back for a slot that was left unset, so callers must test the result.
fb::GameObject* CourseManager::GetTilePrefab(const std::string& name) const {
    const std::string prefix = "Course_";
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return nullptr;
    std::string digits = name.substr(prefix.size());
    // At most two digits reach stoi, so it can neither overflow nor meet a letter. The length test
    // above guarantees that `digits[0]` exists.
    if (digits.size() > 2 || digits[0] == '0' ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return nullptr;
    int n = std::stoi(digits);
    if (n < 1 || n > 24) return nullptr;
    return course_[static_cast<size_t>(n - 1)].get();
}

fb::GameObject* CourseManager::currentHole() const {
    fb::GameObject* parent = courseParent.get();
    if (!parent) return nullptr;
    // Asked every step by the shot and the cups: the hole found is kept while the hole number and the
    // parent's children stay as they were.
    const size_t children = parent->children().size();
    // An equal child count does not prove the hole is still there, as one child may have replaced
    // another. The kept hole must therefore also be alive and under this parent.
    if (foundHoleNumber_ == curHole && foundHoleSiblings_ == children)
        if (fb::GameObject* h = foundHole_.get(); h && !h->destroyRequested() && h->parent() == parent)
            return h;
    // Counts live holes from 1, so hole 1 is the first child with a HoleLayout that is not about
    // to be destroyed. A number past the last hole gives null, and that result is not kept.
    int n = 0;
    for (const auto& child : parent->children())
        if (child->getComponent<HoleLayout>() && !child->destroyRequested())
            if (++n == curHole) {
                foundHole_ = child.get();
                foundHoleNumber_ = curHole;
                foundHoleSiblings_ = children;
                return child.get();
            }
    return nullptr;
}

// Compares the object itself, not its name, and gives -1 for anything that is not a player's
// recorded ball.
int CourseManager::playerOf(const fb::GameObject& ball) const {
    for (size_t i = 0; i < players.size(); ++i)
        if (auto* b = players[i].ball.get(); b && &b->gameObject() == &ball) return static_cast<int>(i);
    return -1;
}

fb::GameObject* CourseManager::ballObject(int id) const {
    if (id < 0 || id >= static_cast<int>(players.size())) return nullptr;
    auto* b = players[static_cast<size_t>(id)].ball.get();
    return b ? &b->gameObject() : nullptr;
}

// Switches on the balls SinkBall hid and puts them on the current hole's tee. With no hole found
// they stay where they are, but are still stopped.
void CourseManager::TeeUp() {
    fb::GameObject* hole = currentHole();
    auto* grid = hole ? hole->getComponent<HoleLayout>() : nullptr;
    for (int i = 0; i < static_cast<int>(players.size()); ++i) {
        fb::GameObject* ball = ballObject(i);
        if (!ball) continue;
        ball->setActive(true);
        if (grid) ball->transform().setPosition(grid->teeSpot(i, playerCount));
        // Without this a ball would leave the tee with the speed it had when it was moved.
        if (auto* body = ball->getComponent<fb::Rigidbody2D>()) {
            body->setVelocity({0, 0});
            body->setAngularVelocity(0);
        }
    }
}

void CourseManager::showTurn() {
    if (curPlayerTurn < 0 || curPlayerTurn >= static_cast<int>(players.size())) return;
    if (auto* u = ui.get()) u->SetTurnText(players[static_cast<size_t>(curPlayerTurn)].name + "'s Turn");
}

// Ends the hole for one player. The pop-up text and the recorded score both come from `curStroke`,
// so they must be taken before NextHole sets it back to 0.
void CourseManager::SinkBall(int id) {
    if (id < 0 || id >= static_cast<int>(players.size())) {
        fb::Log::warn("_Game_Manager.SinkBall: no player " + std::to_string(id) + "; nothing sinks");
        return;
    }
    CoursePlayer& p = players[static_cast<size_t>(id)];
    // A second call for the same ball would lower `ballsLeft` twice and end the hole while others
    // are still playing.
    if (courseFinished || p.sunkBall) {
        fb::Log::warn("_Game_Manager.SinkBall: player " + std::to_string(id) +
                      "'s ball is already in; ignored");
        return;
    }
    if (fb::GameObject* ball = ballObject(id)) ball->setActive(false);
    if (auto* u = ui.get()) u->SetHoleScoreText(GetHoleScore(id));
    // Makes room when the hole number is beyond the slots LoadCourse made; holes in between count
    // 0.
    if (curHole - 1 >= static_cast<int>(p.scores.size())) p.scores.resize(static_cast<size_t>(curHole), 0);
    if (curHole >= 1) p.scores[static_cast<size_t>(curHole - 1)] = p.curStroke;
    if (auto* u = ui.get()) u->BeginHoleScorePopUp();
    if (isMultiplayer) {
        --ballsLeft;
        // Marked before NextPlayerTurn, which skips players whose ball is in.
        p.sunkBall = true;
        if (ballsLeft > 0) {
            NextPlayerTurn();
            return;
        }
    } else {
        p.sunkBall = true;
    }
    // Using >= also ends the round after the first hole when `holeCount` is 0.
    if (curHole >= holeCount)
        CourseComplete();
    else
        NextHole();
}

// Overwrites the current player's count with three strokes, whose value 2 reads "Bogey". The ball
// stays in play.
void CourseManager::SetPlayerStroke() {
    if (curPlayerTurn < 0 || curPlayerTurn >= static_cast<int>(players.size())) return;
    CoursePlayer& p = players[static_cast<size_t>(curPlayerTurn)];
    p.curStroke = 2;
    p.strokes = 3;
    if (auto* u = ui.get()) u->UpdatePlayerStrokeUI();
}

// The stroke values are set first because SinkBall records `curStroke` as the hole's score. From
// there the hole ends just as if the ball had gone in.
void CourseManager::PickUpAtLimit(int id) {
    if (id < 0 || id >= static_cast<int>(players.size())) return;
    CoursePlayer& p = players[static_cast<size_t>(id)];
    p.strokes = StrokeLimit;
    p.curStroke = StrokeLimit - 1;
    if (auto* u = ui.get()) u->UpdatePlayerStrokeUI();
    SinkBall(id);
}

void CourseManager::NextPlayerTurn() {
    if (ballsLeft <= 0 || players.empty()) return;
    int n = static_cast<int>(players.size());
    // At least one ball is left, so the search ends within one round.
    for (int step = 0; step < n; ++step) {
        // Wraps round past the last player. With three players, player 2 at turn and player 0
        // already in, the search steps to 0, skips it and stops at 1. If only the current player
        // is left, the last step comes back to them.
        curPlayerTurn = (curPlayerTurn + 1) % n;
        if (!players[static_cast<size_t>(curPlayerTurn)].sunkBall) break;
    }
    curBall = players[static_cast<size_t>(curPlayerTurn)].ball;
    showTurn();
}

// The value is one less than the strokes played, as SetPlayerStroke and PickUpAtLimit set it.
// Value 0 picks entry 3, "Birdie", 1 is "Par" and 4 is "Triple-Bogey"; 5 gives "6 Strokes". The
// two tests before the lookup keep the index within the table.
std::string CourseManager::holeScoreName(int stroke) {
    static const char* const names[] = {"Condor", "Albatross", "Eagle",        "Birdie",
                                        "Par",    "Bogey",     "Double-Bogey", "Triple-Bogey"};
    if (stroke <= -4) return "";
    if (stroke >= 5) return std::to_string(stroke + 1) + " Strokes";
    return names[stroke + 3];
}

std::string CourseManager::GetHoleScore(int id) const {
    if (id < 0 || id >= static_cast<int>(players.size())) return "";
    return holeScoreName(players[static_cast<size_t>(id)].curStroke);
}

// Clears the players' state for the hole but leaves `scores`, which the totals are summed from.
void CourseManager::NextHole() {
    for (auto& p : players) {
        p.sunkBall = false;
        p.curStroke = 0;
        p.strokes = 0;
    }
    // Raised before TeeUp, which finds the tee by this number. The balls are thus on the new tee
    // before the slide starts, and travel in with it.
    ++curHole;
    TeeUp();
    if (isMultiplayer) {
        curPlayerTurn = 0;
        ballsLeft = playerCount;
        curBall = players.empty() ? fb::Ref<kit::DiscBody>() : players[0].ball;
        showTurn();
    }
    if (auto* u = ui.get()) {
        u->UpdatePlayerStrokeUI();
        u->UpdateHoleInfo();
    }
    startSequence(LerpToNextHole());
}

// Waits, then eases the parent along until the current hole is at the world origin. The parent is
// fetched anew each frame, as it may be gone after a wait.
fb::Sequence CourseManager::LerpToNextHole() {
    co_await fb::Wait(1.5);
    // Read after the wait, so it is the hole being played when the slide starts. For hole 3 the
    // target is -2 * HoleSpacing.
    const int hole = curHole;
    const fb::Vec3 target{HoleSpacing - HoleSpacing * static_cast<float>(hole), 0, 0};
    for (;;) {
        fb::GameObject* parent = courseParent.get();
        if (!parent) co_return;
        fb::Vec3 at = parent->transform().position();
        if (at == target) co_return;
        // The share of the remaining distance covered this frame: 10% at 0.02 seconds, and never
        // more than all of it on a slow frame.
        float f = std::min(1.0f, time().deltaTime() * 5);
        fb::Vec3 next = at + (target - at) * f;
        // Close in, the step rounds to nothing before the gap is gone: the slide lands on the target.
        const bool lands = (next - target).length() < 0.00001f || next == at;
        if (lands) next = target;
        parent->transform().setPosition(next);
        // If the hole number has changed meanwhile, this slide stops and leaves the parent to the
        // one started for the new hole.
        if (lands || curHole != hole) co_return;
        co_await fb::NextFrame();
    }
}

double CourseManager::secondsToMenu() const {
    if (!courseFinished) return MenuDelay;
    return std::max(0.0, completedAt_ + MenuDelay - time().time());
}

// Fewest wins. With totals 4, 2 and 2 the first player is listed, the second clears the list and
// the third joins it, so a tie keeps player order. The empty test lets the first player set
// `fewest`, whose starting 0 is never compared.
std::vector<std::string> CourseManager::winners() const {
    std::vector<std::string> best;
    int fewest = 0;
    for (const auto& p : players) {
        int total = 0;
        for (int s : p.scores)
            total += s;
        if (best.empty() || total < fewest) {
            best.clear();
            fewest = total;
        }
        if (total == fewest) best.push_back(p.name);
    }
    return best;
}

// The flag goes up before the display is called: from then on SinkBall, the board toggle and the
// Tab key do nothing. The board's countdown and the scene change both run on MenuDelay from this
// point.
void CourseManager::CourseComplete() {
    courseFinished = true;
    completedAt_ = time().time();
    if (auto* u = ui.get()) {
        u->SetScoreBoard();
        u->ShowResult();
    }
    startSequence(CourseCompleteTimer());
}

fb::Sequence CourseManager::CourseCompleteTimer() {
    co_await fb::Wait(MenuDelay);
    engine().loadScene("Menu");
}

// Copies the players into side-by-side lists in which one index means the same player. It goes one
// way only: a value written to a list is lost at the next copy and does not reach `players`.
void CourseManager::mirror() {
    // Assigned in place, so that a frame reuses what the last one sized.
    const size_t n = players.size();
    playerNames_.resize(n);
    curStrokes_.resize(n);
    strokes_.resize(n);
    scores_.resize(n);
    sunkBalls_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const CoursePlayer& p = players[i];
        playerNames_[i] = p.name;
        curStrokes_[i] = p.curStroke;
        strokes_[i] = p.strokes;
        scores_[i] = p.scores;
        sunkBalls_[i] = p.sunkBall ? 1 : 0;
    }
}

void CourseManager::lateUpdate() {
    mirror();
}

void CourseManager::update() {
    // Also keeps a Tab released after the last ball from hiding the final board.
    if (courseFinished) return;
    auto* u = ui.get();
    if (!u) return;
    // The board shows while Tab is held down.
    if (input().keyDown(fb::Key::Tab)) u->SetScoreBoard();
    if (input().keyUp(fb::Key::Tab)) u->HideScoreBoard();
}

void CourseManager::reflect(fb::Reflection& r) {
    // Scripts read the players' mirrors right after a call, before the frame refreshes them.
    auto byPlayer = [&](const char* name, void (CourseManager::*op)(int)) {
        // Wraps an operation that takes a player number so that the mirrors are refreshed before
        // it returns. A wrong number of arguments throws before the operation has changed
        // anything.
        r.op(
            name,
            [this, op](const fb::Reflection::Args& a) {
                if (!a.is_array() || a.size() != 1) throw std::invalid_argument("expects 1 argument(s)");
                (this->*op)(fb::Reflection::argAs<int>(a[0]));
                mirror();
            },
            1);
    };
    // The same refresh for operations without arguments. LoadCourse, BuildCourse and TeeUp are
    // registered without it, so their changes reach the mirrors at the next lateUpdate.
    auto plain = [&](const char* name, void (CourseManager::*op)()) {
        r.op(name, [this, op](const fb::Reflection::Args&) {
            (this->*op)();
            mirror();
        });
    };
    byPlayer("SinkBall", &CourseManager::SinkBall);
    byPlayer("PickUpAtLimit", &CourseManager::PickUpAtLimit);
    plain("SetPlayerStroke", &CourseManager::SetPlayerStroke);
    plain("NextPlayerTurn", &CourseManager::NextPlayerTurn);
    r.op("LoadCourse", this, &CourseManager::LoadCourse);
    r.op("BuildCourse", this, &CourseManager::BuildCourse);
    r.op("TeeUp", this, &CourseManager::TeeUp);
    r.field("curBall", curBall);
    r.field("isMultiplayer", isMultiplayer);
    r.field("playerCount", playerCount);
    r.field("curPlayerTurn", curPlayerTurn);
    r.field("ballsLeft", ballsLeft);
    r.field("courseParent", courseParent);
    r.field("courseFinished", courseFinished);
    r.field("curHole", curHole);
    r.field("ui", ui);
    // The field names count from 1 like the layouts: "course_1" is entry 0, the one GetTilePrefab
    // returns for "Course_1".
    for (size_t i = 0; i < course_.size(); ++i)
        r.field("course_" + std::to_string(i + 1), course_[i]);
    r.field("golfBallPrefab", golfBallPrefab);
    r.field("IsOnline", IsOnline);
    r.field("ObjectBall", ObjectBall);
    r.field("ballObj", ballObj);
    r.field("cupSound", cupSound);
    r.field("holeCount", holeCount);
    // The players' records, for scripts: names, stroke values, scores and sunk flags side by side.
    r.field("playerNames", playerNames_);
    r.field("curStrokes", curStrokes_);
    r.field("strokes", strokes_);
    r.field("scores", scores_);
    r.field("sunkBalls", sunkBalls_);
}

} // namespace course
