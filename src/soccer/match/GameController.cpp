/*
 * Runs a match from setup to result: it loads the stored settings, passes the turn between the
 * sides, keeps clocks and scores, and pays and records the outcome. `awake` prepares the shared
 * `MatchState`, `start` opens the first turn, and `update` ticks the match clock and the shot
 * clocks. A shot or a goal starts a sequence that waits, sets the next `round` and reopens play
 * through `roundTurnManager`. Odd rounds belong to the first side, even ones to the other.
 * `goalHappened`, `shootHappened` and `gameIsFinished` keep the sequences and clocks from acting
 * over one another, so the order in which they change matters.
 */
#include "soccer/match/GameController.h"

#include "engine/ads/AdPosition.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/render/TrailRenderer.h"
#include "engine/replay/ReplayRecorder.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/Ads.h"
#include "services/StoredKeys.h"
#include "soccer/match/AIOpponent.h"
#include "soccer/match/AIPlayer.h"
#include "soccer/match/HumanUnit.h"
#include "soccer/match/MatchState.h"
#include "soccer/match/UnitMoves.h"
#include "soccer/teams/FormationManager.h"
#include "soccer/teams/TeamsManager.h"
#include "soccer/tournament/TournamentManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace soccer {

namespace keys = services::keys;

namespace {

// Seconds `managePostShoot` leaves a shot to become a goal before the turn passes on.
constexpr float NormalShotTime = 3;
/// A match's length when none is stored, or a stored one is not usable.
constexpr int FullMatchSeconds = 300;
/// The longest match a stored length may ask for: an hour, far above every length the menus write.
constexpr int LongestMatchSeconds = 3600;
// The shorter wait of crazy mode; a shoot-out keeps the normal one even when that mode is stored.
constexpr float CrazyShotTime = 1;
// The goal banner pops up from this fraction of its full size.
constexpr float BannerStartScale = 0.3f;
/// The longest a shoot-out turn waits for its units' glides (a glide at speed 1 takes one second); a
/// glide whose mover went away leaves its unit untouchable, and the turn must open all the same.
constexpr double MaxGlideWait = 1.5;

// Formats a vector for the log with one decimal, so (0, -0.81, -0.7) reads "(0.0, -0.8, -0.7)".
// `snprintf` cuts a text that is too long instead of running past the buffer.
std::string vec(fb::Vec3 v) {
    char b[96];
    std::snprintf(b, sizeof b, "(%.1f, %.1f, %.1f)", static_cast<double>(v.x), static_cast<double>(v.y),
                  static_cast<double>(v.z));
    return b;
}

// A profile that holds no value reads as the default 0, so crazy mode is what a match gets unless
// another value was stored.
bool crazy(const fb::Profile& p) {
    return p.getInt(keys::CounterType, 0) == 0;
}

} // namespace

MatchState& GameController::match() const {
    return MatchState::of(engine());
}

// Order matters here: the round and the penalty flag must be set before the destinations are
// worked out, and the tagged objects must be found before `checkReferences`, `manageGameModes` and
// `resetBall` use them.
void GameController::awake() {
    // These values are reached through the engine and not owned by this component, so whatever an
    // earlier match left in them has to be cleared before play.
    match().goalHappened = match().shootHappened = match().gameIsFinished = false;
    match().playerGoals = match().opponentGoals = 0;
    match().round = 1;
    seconds = minutes = 0;
    match().playerPasses = match().playerShoots = match().playerShootToGate = 0;
    match().opponentPasses = match().opponentShoots = match().opponentShootToGate = 0;
    match().lastPayout = 0;
    canPlayCrowdChants = true;

    fb::Profile& p = profile();
    match().isLeague = p.getInt(keys::IsLeague, 0);
    if (match().isLeague == 1) {
        fb::Log::info("This is a single-player league game...");
        // A prize below 0 would take coins for a win.
        leaguePrize = p.getIntIn(keys::LeaguePrize, 0, 0, INT32_MAX);
        leagueDuration = p.getIntIn(keys::LeagueDuration, 0, 1, LongestMatchSeconds, FullMatchSeconds);
    }
    // The tutorial is played as a shoot-out, so `isTutorial` alone turns penalty mode on. The
    // scene's name checked below can also turn it on, whatever the profile holds.
    match().isPenaltyKick = isTutorial || p.getInt(keys::IsPenalty, 0) == 1;
    if (engine().activeScene() && engine().activeScene()->name() == "Penalty-qz")
        match().isPenaltyKick = true;
    setDestinationForPenaltyMode();

    // The team's Y setting is added to the common base time: a base of 10 with a Y of 2 gives 12.
    // `updateTimeBars` divides by the sum, so it must stay above zero.
    p1ShootTime = match().baseShootTime +
                  TeamsManager::getTeamSettings(p, TeamsManager::storedTeam(p, keys::PlayerFlag, 0)).y;
    p2ShootTime = match().baseShootTime +
                  TeamsManager::getTeamSettings(p, TeamsManager::storedTeam(p, keys::Player2Flag, 0)).y;
    fb::Log::info("P1 shoot time: " + std::to_string(p1ShootTime) +
                  " // P2 shoot time: " + std::to_string(p2ShootTime));

    if (gameStatusPlane) gameStatusPlane->setActive(false);
    if (continueTournamentBtn) continueTournamentBtn->setActive(false);

    if (!p.hasKey(keys::GameTime)) fb::Log::info("No stored \"GameTime\"; the match lasts 300 seconds");
    // A match of no length would end in its first frame, before anyone could play.
    match().gameTimer = static_cast<float>(
        p.getIntIn(keys::GameTime, FullMatchSeconds, 1, LongestMatchSeconds, FullMatchSeconds));
    // The league's own length replaces the stored match length, so this has to come after the
    // general value is read.
    if (match().isLeague == 1) match().gameTimer = static_cast<float>(leagueDuration);

    if (!match().isPenaltyKick) {
        if (p1TimeBar) p1TimeBarInitScale = p1TimeBarCurrentScale = p1TimeBar->transform().localScale().x;
        if (p2TimeBar) p2TimeBarInitScale = p2TimeBarCurrentScale = p2TimeBar->transform().localScale().x;
        setBarScale(p1TimeBar.get(), 1);
        setBarScale(p2TimeBar.get(), 1);
    }

    match().gameMode = p.getIntIn(keys::GameMode, 0, 0, 1);
    // Read once: the score card shows it every frame, and a stored read is a database query.
    computerName_ = p.getString(keys::OnlinePlayer2Name, "");
    // No opponent search ran before this match: the side still needs a name on the score card.
    if (computerName_.empty()) computerName_ = ComputerName;
    playerAIController = engine().findWithTag("playerAI");
    opponentAIController = engine().findWithTag("opponentAI");
    ball = engine().findWithTag("ball");
    ballStartingPosition = {0, -0.81f, -0.7f};

    if (crazy(p) && !match().isPenaltyKick) {
        fb::Log::info("This is a CrazyMode game!");
        match().timeStepToAdvanceRound = CrazyShotTime;
    } else {
        match().timeStepToAdvanceRound = NormalShotTime;
    }
    // The check comes after the tag lookups, as it would otherwise report the two AI objects and
    // the ball as absent.
    checkReferences();
    manageGameModes();
    // The kick-off spot is where the penalty kicker stands: a shoot-out's ball waits on its own spot.
    if (match().isPenaltyKick) resetBall(true);
}

// Only warns and never stops the match; the methods that use these references test them again
// before touching them. The table takes the state of the references at the moment of the call.
void GameController::checkReferences() {
    struct Need {
        const char* name;
        bool present;
    } needs[] = {{"p1TimeBar", static_cast<bool>(p1TimeBar)},
                 {"p2TimeBar", static_cast<bool>(p2TimeBar)},
                 {"playerAIController (tag \"playerAI\")", static_cast<bool>(playerAIController)},
                 {"opponentAIController (tag \"opponentAI\")", static_cast<bool>(opponentAIController)},
                 {"goalPlane", static_cast<bool>(goalPlane)},
                 {"ball (tag \"ball\")", static_cast<bool>(ball)},
                 {"statusTextureObject", static_cast<bool>(statusTextureObject)}};
    for (const Need& n : needs)
        if (!n.present)
            fb::Log::warn("GameController: the scene has no " + std::string(n.name) +
                          "; what needs it is skipped");
}

// Puts the side that does not take part to sleep. Mode 1 has two human sides, so the computer's
// units and their AI object are switched off; mode 0 switches off the second human side instead.
// The units found are kept in `cpuTeam` or `player2Team`.
void GameController::manageGameModes() {
    if (match().gameMode == 1) {
        for (fb::GameObject* o : engine().findGameObjectsWithTag("Opponent")) {
            cpuTeam.emplace_back(o);
            o->setActive(false);
        }
        if (opponentAIController) opponentAIController->setActive(false);
    } else if (match().gameMode == 0) {
        for (fb::GameObject* o : engine().findGameObjectsWithTag("Player_2")) {
            player2Team.emplace_back(o);
            o->setActive(false);
        }
        // In a normal match against the computer there is no second human to pick a formation, so
        // the button goes too.
        if (!match().isPenaltyKick && p2FormationButton) p2FormationButton->setActive(false);
    }
}

void GameController::start() {
    startSequence(opening());
}

// The turn opens at once and the whistle follows 1.5 seconds later, so the whistle does not hold
// back the first shot. The flags set by `awake` must be in place before this runs.
fb::Sequence GameController::opening() {
    roundTurnManager();
    co_await fb::Wait(1.5);
    playSfx(startWhistle);
}

// Once `gameIsFinished` is up, the clock is no longer read, which keeps `manageGameStatus` from
// ending the same match again on the next frame. The crowd stands outside that test and goes on
// chanting after the final whistle.
void GameController::update() {
    if (!match().gameIsFinished) {
        manageGameStatus();
        if (!match().isPenaltyKick) updateTimeBars();
    }
    if (canPlayCrowdChants) startSequence(crowdChant());
}

// Whose turn it is and who may shoot are set together so that they start out in step. Both sides
// may be true at once, which is how crazy mode lets everyone shoot.
void GameController::setTurnFlags(bool players, bool opponents) {
    match().playersTurn = players;
    match().opponentsTurn = opponents;
    match().humanCanShoot = players;
    match().opponentCanShoot = opponents;
}

// Opens a turn for the side that `round` names. The rules are laid over one another, so their
// order counts: first the tutorial or odd and even rounds, then the two-human exception, then
// crazy mode, which overrides both outside a shoot-out.
void GameController::roundTurnManager() {
    // Nothing opens while a goal is being celebrated. `managePostGoal` therefore has to lower
    // `goalHappened` before it calls this, or play would stay closed.
    if (match().gameIsFinished || match().goalHappened) return;
    match().shootHappened = false;
    if (!match().isPenaltyKick) {
        fillTimeBar(1);
        fillTimeBar(2);
    }
    if (isTutorial) {
        // In the tutorial the turn is the player's whatever the round says.
        setTurnFlags(true, false);
        if (!tutorialCompleted && tutorial) tutorial->setActive(true);
    } else {
        // Round 1 gives the turn to the first side and round 2 to the other.
        bool odd = match().round % 2 != 0;
        setTurnFlags(odd, !odd);
    }
    // Both sides are played by people in this mode, so human shooting stays allowed in even rounds
    // too, while the turn flags still alternate.
    if (match().gameMode == 1) match().humanCanShoot = true;
    // Kicks alternate in a shoot-out and the tutorial whatever the stored mode: were both sides free
    // to shoot, the keeper would be flung at the ball during the other side's kick.
    if (crazy(profile()) && !match().isPenaltyKick) setTurnFlags(true, true);
}

// Takes the side whose time ran out and gives the turn to the other: side 1 leads to round 2, side
// 2 to round 1. Another value leaves the round as it is and only reopens the turn.
void GameController::setNewRound(int side) {
    if (side == 1)
        match().round = 2;
    else if (side == 2)
        match().round = 1;
    roundTurnManager();
}

void GameController::setBarScale(fb::GameObject* bar, float x) {
    if (!bar) return;
    fb::Vec3 s = bar->transform().localScale();
    bar->transform().setLocalScale({x, s.y, s.z});
}

// Refills both the counter that `updateTimeBars` drains and the bar on screen. A `side` other than
// 1 is taken as the second side. The counter is refilled even when the scene has no bar, so turns
// are still timed.
void GameController::fillTimeBar(int side) {
    fb::GameObject* bar = side == 1 ? p1TimeBar.get() : p2TimeBar.get();
    if (side == 1)
        p1TimeBarCurrentScale = p1TimeBarInitScale;
    else
        p2TimeBarCurrentScale = p2TimeBarInitScale;
    // The bar that waits is filled again every frame: a write of the scale it holds would only make its
    // world pose be worked out again.
    if (bar && bar->transform().localScale() != fb::Vec3{1, 1, 1}) bar->transform().setLocalScale({1, 1, 1});
}

void GameController::updateTimeBars() {
    // The shot clocks stand still from the shot until the next turn opens, so a side cannot lose
    // its turn while its ball is still rolling.
    if (match().gameIsFinished || match().goalHappened || match().shootHappened) return;
    // An empty bar ends the turn without a shot. `setNewRound` refills both bars through
    // `roundTurnManager`, so this branch is not taken again on the next frame.
    if (p1TimeBarCurrentScale <= 0) {
        p1TimeBarCurrentScale = 0;
        setNewRound(1);
        return;
    }
    if (p2TimeBarCurrentScale <= 0) {
        p2TimeBarCurrentScale = 0;
        setNewRound(2);
        return;
    }
    float dt = time().deltaTime();
    if (match().playersTurn) {
        // Dividing by the shot time makes the drain independent of the frame rate. With a shot
        // time of 10 and a frame of 0.02 seconds the bar loses 0.002, so a full scale of 1 lasts
        // 10 seconds.
        p1TimeBarCurrentScale -= dt / p1ShootTime;
        setBarScale(p1TimeBar.get(), p1TimeBarCurrentScale);
        fillTimeBar(2);
    } else {
        p2TimeBarCurrentScale -= dt / p2ShootTime;
        setBarScale(p2TimeBar.get(), p2TimeBarCurrentScale);
        fillTimeBar(1);
    }
}

void GameController::startPostShoot(const std::string& shooter) {
    startSequence(managePostShoot(shooter));
}

// Passes on who is concerned and whether the kick went in, 1 for a goal and 0 for none. A scene
// without the recorder, or a recorder without this operation, simply records nothing.
void GameController::callPenaltyResult(const std::string& shooter, int scored) {
    // The penalty recorder sits on this object when the scene has one; it is reached by name.
    fb::Component* pm = gameObject().componentByClass("PenaltyModeController");
    if (!pm) return;
    if (const auto* op = pm->reflection().findOp("updateResultArray"))
        op->call(nlohmann::json::array({shooter, scored}));
}

// Waits out a shot, then passes the turn if no goal came of it. `shooter` is taken by value
// because the sequence outlives the call that started it; a reference could dangle after the first
// wait.
fb::Sequence GameController::managePostShoot(std::string shooter) {
    match().shootHappened = true;
    fb::ReplayRecorder::shotStarted(engine());
    float elapsed = 0;
    while (elapsed < match().timeStepToAdvanceRound) {
        elapsed += time().deltaTime();
        // A goal takes over the flow: `managePostGoal` sets the round, the line-up and the next
        // turn, so this sequence must leave without touching them.
        if (match().goalHappened) {
            fb::ReplayRecorder::shotAtRest(engine());
            co_return;
        }
        co_await fb::NextFrame();
    }
    fb::ReplayRecorder::shotAtRest(engine());
    // The next round follows from who shot and is not counted up: 2 after "Player", 1 after anyone
    // else. `round` thus marks a side and does not tell how many turns were played.
    match().round = shooter == "Player" ? 2 : 1;
    if (match().isPenaltyKick) {
        callPenaltyResult(shooter, 0);
        // The kicker and keeper spots depend on `round`, so they are worked out after it changes
        // and before the units are sent to them.
        setDestinationForPenaltyMode();
        auto* ap = playerAIController ? playerAIController->getComponent<AIPlayer>() : nullptr;
        if (ap) ap->startSequence(ap->goToPosition(match().playerTeam, match().playerDestination, 1));
        if (match().gameMode == 1) {
            // The second human side swaps roles too: it kicks after keeping goal, and the reverse.
            if (ap) ap->startSequence(ap->goToPosition(match().player2Team, match().AIDestination, 1));
        } else if (!isTutorial) {
            if (auto* ao = opponentAIController ? opponentAIController->getComponent<AIOpponent>() : nullptr)
                ao->startSequence(ao->goToPosition(match().opponentTeam, match().AIDestination, 1));
        }
        resetBall(true);
    }
    // Should a goal fall during this pause, `roundTurnManager` below returns without opening a
    // turn and the goal's own sequence does it later.
    co_await fb::Wait(0.5);
    if (match().isPenaltyKick) {
        // The limit is measured from here, after the half second above, so a shoot-out turn opens
        // about 0.5 + 1.5 = 2 seconds after the ball is reset at the latest.
        const double until = time().timeSinceLevelLoad() + MaxGlideWait;
        co_await fb::WaitUntil(
            [this, until] { return penaltyUnitsTouchable() || time().timeSinceLevelLoad() >= until; });
    }
    roundTurnManager();
}

// Tells whether the units of the sides in play have finished their glides. Only the first unit of
// each team is asked. An empty team, a unit that is gone or an inactive one counts as ready, since
// waiting for it would only use up the time limit. The mode decides whether the second human team
// or the computer's is checked.
bool GameController::penaltyUnitsTouchable() const {
    auto ready = [](const std::vector<fb::Ref<fb::GameObject>>& team) {
        return team.empty() || !team.front() || !team.front()->activeInHierarchy() ||
               moves::touchable(*team.front());
    };
    return ready(match().playerTeam) && (match().gameMode != 1 || ready(match().player2Team)) &&
           (match().gameMode == 1 || ready(match().opponentTeam));
}

// The trail is stopped and cleared before the move, or the jump would draw a streak across the
// pitch. Both velocities are zeroed so that the ball does not roll on from its new spot.
void GameController::resetBall(bool toPenaltySpot) {
    if (!ball) return;
    if (auto* trail = ball->getComponentInChildren<fb::TrailRenderer>(true)) {
        trail->emitting = false;
        trail->clear();
    }
    if (auto* rb = ball->getComponent<fb::Rigidbody>()) {
        rb->setVelocity({});
        rb->setAngularVelocity({});
    }
    ball->transform().setPosition(toPenaltySpot ? match().penaltyKickBallPosition : ballStartingPosition);
}

// Tweens still running are stopped first, since an older one would fight over the scale set here.
// When shown, the banner grows from 0.3 to full size in 0.45 seconds, slightly overshooting on the
// way.
void GameController::showGoalPlane(bool on) {
    if (!goalPlane) return;
    auto& tween = fb::TweenRunner::on(*goalPlane);
    tween.stopAll();
    goalPlane->transform().setLocalScale({BannerStartScale, BannerStartScale, 1});
    goalPlane->setActive(on);
    if (on) tween.scaleTo({1, 1, 1}, 0.45, fb::Tween::Ease::BackOut);
}

// Sends the teams back to their places after a goal. In a shoot-out they go to the kicker and
// keeper spots, so `setDestinationForPenaltyMode` must have run for the new round. In a normal
// match the human sides take their stored formations and the computer draws one at random.
void GameController::lineUpAfterGoal() {
    fb::Profile& p = profile();
    auto* ap = playerAIController ? playerAIController->getComponent<AIPlayer>() : nullptr;
    auto* ao = opponentAIController ? opponentAIController->getComponent<AIOpponent>() : nullptr;
    if (ap) {
        if (match().isPenaltyKick)
            ap->startSequence(ap->goToPosition(match().playerTeam, match().playerDestination, 1));
        else
            ap->startSequence(ap->changeFormation(
                match().playerTeam, FormationManager::storedFormation(p, keys::PlayerFormation), 0.6f, 1));
    }
    if (match().gameMode == 1) {
        // In a shoot-out the second side's one unit takes its kick or keeper spot, as the computer's
        // would; a formation would send it behind its own goal line.
        if (ap && match().isPenaltyKick)
            ap->startSequence(ap->goToPosition(match().player2Team, match().AIDestination, 1));
        else if (ap)
            ap->startSequence(ap->changeFormation(
                match().player2Team, FormationManager::storedFormation(p, keys::Player2Formation), 0.6f, -1));
    } else if (!match().isPenaltyKick) {
        if (ao) ao->startSequence(ao->changeFormation(random().range(0, FormationManager::formations), 0.6f));
    } else if (!isTutorial) {
        // In the tutorial neither branch applies, so the computer's unit is left where it stands.
        if (ao) ao->startSequence(ao->goToPosition(match().opponentTeam, match().AIDestination, 1));
    }
}

fb::Sequence GameController::managePostGoal(std::string scorer) {
    // After the final whistle the ball may still roll in: it counts for nobody.
    if (match().goalHappened || match().gameIsFinished) co_return;
    // Raised before the first wait, so a second trigger for the same goal finds it set and counts
    // nothing. It also stops the shot clocks and makes a waiting `managePostShoot` leave.
    match().goalHappened = true;
    match().shootHappened = false;
    if (scorer == "Player") {
        ++match().playerGoals;
        // The side that conceded gets the next turn: a goal by "Player" leads to round 2, one by
        // "Opponent" to round 1.
        match().round = 2;
    } else if (scorer == "Opponent") {
        ++match().opponentGoals;
        match().round = 1;
    }
    if (!goalSfx.empty())
        playSfx(goalSfx[static_cast<size_t>(random().range(0, static_cast<int>(goalSfx.size())))]);
    if (!goalHappenedSfx.empty())
        if (auto* src = gameObject().getComponent<fb::AudioSource>())
            src->playOneShot(goalHappenedSfx[static_cast<size_t>(
                                 random().range(0, static_cast<int>(goalHappenedSfx.size())))],
                             1);
    showGoalPlane(true);
    co_await fb::Wait(2);
    showGoalPlane(false);
    // The clock ran out during the celebration: the goal stands, but nothing follows the result.
    if (match().gameIsFinished) co_return;
    if (match().isPenaltyKick) {
        setDestinationForPenaltyMode();
        callPenaltyResult(scorer, 1);
    }
    lineUpAfterGoal();
    resetBall(match().isPenaltyKick);
    // The trail stays off for a second after the ball was moved. With the waits around it, play
    // resumes 2 + 1 + 2 = 5 seconds after the goal.
    co_await fb::Wait(1);
    if (ball)
        if (auto* trail = ball->getComponentInChildren<fb::TrailRenderer>(true)) trail->emitting = true;
    co_await fb::Wait(2);
    // The match clock keeps running during these waits. Without this second test a match that
    // ended meanwhile could be finished twice, and a win paid twice.
    if (match().gameIsFinished) co_return;
    // The comparison is strict: with a limit of 4, it is the fifth goal that ends the match.
    if (match().playerGoals > match().goalLimit || match().opponentGoals > match().goalLimit) {
        match().gameIsFinished = true;
        manageGameFinishState();
    } else {
        // Must be lowered before `roundTurnManager`, which does nothing while it is set.
        match().goalHappened = false;
        roundTurnManager();
        playSfx(startWhistle);
    }
}

void GameController::setText(fb::GameObject* o, const std::string& text) {
    if (!o) return;
    if (auto* t = o->getComponentInChildren<fb::ui::Text>(true)) t->text = text;
}

void GameController::manageGameStatus() {
    if (isTutorial) return;
    // Rounding up keeps a started second on show. With a timer of 300, 0.4 seconds in gives 299.6
    // and shows "05 : 00", while 299.2 seconds in still shows "00 : 01".
    int remaining = static_cast<int>(std::ceil(match().gameTimer - time().timeSinceLevelLoad()));
    seconds = remaining % 60;
    minutes = remaining / 60;
    if (match().isPenaltyKick) {
        // A shoot-out has no time limit: the card shows a fixed "90 : 00", and the branch that
        // ends the match on time is skipped.
        seconds = 0;
        minutes = 90;
    } else if (seconds == 0 && minutes == 0) {
        match().gameIsFinished = true;
        manageGameFinishState();
    }
    char b[32];
    std::snprintf(b, sizeof b, "%02d : %02d", minutes, seconds);
    remainingTime = b;
    setText(timeText.get(), remainingTime);
    setText(playerGoalsText.get(), std::to_string(match().playerGoals));
    setText(opponentGoalsText.get(), std::to_string(match().opponentGoals));
    setText(playerOneName.get(), match().player1Name);
    setText(playerTwoName.get(), match().gameMode == 0 ? computerName_ : match().player2Name);
}

void GameController::setStatusText(const std::string& text) {
    if (!statusTextureObject) return;
    if (auto* t = statusTextureObject->getComponentInChildren<fb::ui::Text>(true)) {
        t->text = text;
        t->gameObject().setActive(true);
    }
}

void GameController::setStatusTexture(int index) {
    if (!statusTextureObject) return;
    // Checked before the index is used: one outside the list is logged, and the image on show
    // stays as it was.
    if (index < 0 || index >= static_cast<int>(statusModes.size())) {
        fb::Log::warn("GameController: no result image " + std::to_string(index) + " in statusModes");
        return;
    }
    if (auto* img = statusTextureObject->getComponentInChildren<fb::ui::Image>(true)) {
        img->sprite = statusModes[static_cast<size_t>(index)];
        img->gameObject().setActive(true);
    }
}

// Does nothing outside a tournament. The result is 1 for a win and 0 for anything else, and the
// button that leads on appears in both cases.
void GameController::recordTournament(int result) {
    fb::Profile& p = profile();
    if (p.getInt(keys::IsTournament, 0) != 1) return;
    TournamentManager::recordMatch(p, result);
    if (continueTournamentBtn) continueTournamentBtn->setActive(true);
}

// Shows, pays and stores the result, so it must run once per match; its callers raise
// `gameIsFinished` first. Only a win against the computer earns coins, either the league prize or
// 100. A match between two people changes neither coins nor tournament.
void GameController::manageGameFinishState() {
    playSfx(finishWhistle);
    fb::Log::info("GAME IS FINISHED.");
    if (gameStatusPlane) gameStatusPlane->setActive(true);
    fb::Profile& p = profile();
    if (match().gameMode == 0) {
        if (match().playerGoals > match().goalLimit || match().playerGoals > match().opponentGoals) {
            fb::Log::info("Player 1 is the winner!!");
            setStatusText("You Win");
            // The win count, the ladder's step and the prize last together or not at all.
            p.transaction([&] {
                p.addInt(keys::PlayerWins, 1, 0);
                recordTournament(1);
                if (p.getInt(keys::IsLeague, 0) == 1) {
                    fb::Log::info("LeaguePrize: " + std::to_string(leaguePrize));
                    match().lastPayout = leaguePrize;
                } else {
                    match().lastPayout = 100;
                }
                p.addInt(keys::PlayerMoney, match().lastPayout, 0);
                return true;
            });
        } else if (match().opponentGoals > match().goalLimit || match().opponentGoals > match().playerGoals) {
            fb::Log::info("CPU is the winner!!");
            setStatusText("You Lose");
            recordTournament(0);
        } else {
            fb::Log::info("(Single Player) We have a Draw!");
            setStatusText("Draw");
            // A draw is recorded as 0, just like a defeat, so only a win counts as one in the
            // tournament.
            recordTournament(0);
        }
    } else if (match().gameMode == 1) {
        // The winning side by its name, written out ("Player_2" reads "Player 2").
        auto wins = [](std::string name) {
            std::replace(name.begin(), name.end(), '_', ' ');
            return name + " Wins";
        };
        if (match().playerGoals > match().opponentGoals) {
            fb::Log::info("Player 1 is the winner!!");
            setStatusText(wins(match().player1Name));
        } else if (match().playerGoals == match().opponentGoals) {
            fb::Log::info("(Two-Player) We have a Draw!");
            setStatusText("Draw");
        } else {
            fb::Log::info("Player 2 is the winner!!");
            setStatusText(wins(match().player2Name));
        }
    }
    if (services::Ads* ads = services::Ads::Instance.get()) {
        ads->ShowBannerAd(fb::ads::AdPosition::TopRight);
        ads->ShowRectBannerAd(fb::ads::AdPosition::BottomRight);
        ads->ShowInterstitialAd();
    }
}

// In odd rounds, and throughout the tutorial, the player kicks and the other side keeps goal; in
// even rounds they swap. It reads `round`, so it has to be called again after each change and
// before the units are moved. With two human sides `AIDestination` serves the second one.
void GameController::setDestinationForPenaltyMode() {
    if (isTutorial || match().round % 2 != 0) {
        match().playerDestination = match().penaltyKickStartPosition;
        match().AIDestination = match().penaltyKickGKPosition;
    } else {
        match().playerDestination = match().penaltyKickGKPosition;
        match().AIDestination = match().penaltyKickStartPosition;
    }
    if (!isTutorial)
        fb::Log::debug("playerDestination: " + vec(match().playerDestination) +
                       " - & AIDestination: " + vec(match().AIDestination));
}

// Stays silent without an audio source or a clip. The clip is tested before it is moved into the
// source, as it may be empty afterwards.
void GameController::playSfx(fb::AudioClipPtr clip) {
    auto* src = gameObject().getComponent<fb::AudioSource>();
    if (!src || !clip) return;
    src->setClip(std::move(clip));
    if (!src->isPlaying()) src->play();
}

fb::Sequence GameController::crowdChant() {
    // Tested again here so that a sequence started while another is already waiting ends at once.
    // Raising the flag after the wait lets `update` start the next chant, 15 to 35 seconds after
    // the last began.
    if (!canPlayCrowdChants) co_return;
    canPlayCrowdChants = false;
    if (!crowdChants.empty())
        if (auto* src = gameObject().getComponent<fb::AudioSource>())
            src->playOneShot(
                crowdChants[static_cast<size_t>(random().range(0, static_cast<int>(crowdChants.size())))], 1);
    co_await fb::Wait(random().range(15, 35));
    canPlayCrowdChants = true;
}

fb::Sequence GameController::enableCrazyMoveForAi(float delay) {
    co_await fb::Wait(delay);
    match().canPerformCrazyMove = true;
    fb::Log::debug("Crazy move enabled for the computer at " + std::to_string(time().timeSinceLevelLoad()));
}

void GameController::tutorialComplete() {
    tutorialCompleted = true;
    // The delayed call goes by name: "waitComplet" is how `reflect` registers `waitComplete`, so
    // the two spellings must change together.
    invoke("waitComplet", 2);
}

void GameController::waitComplete() {
    if (tutorialCompletePanel) tutorialCompletePanel->setActive(true);
    if (tutorial) tutorial->setActive(false);
    fb::Log::info("completecalled");
}

// The names given here are what callers outside the class use, odd spellings included, so renaming
// one breaks whoever looks it up. Much of the list belongs to the shared `MatchState` and is only
// reached through this component.
void GameController::reflect(fb::Reflection& r) {
    r.op("manageGameModes", this, &GameController::manageGameModes);
    r.op("roundTurnManager", this, &GameController::roundTurnManager);
    r.op("setNewRound", this, &GameController::setNewRound);
    r.op("fillTimeBar", this, &GameController::fillTimeBar);
    r.op("updateTimeBars", this, &GameController::updateTimeBars);
    // Bound to the wrapper because calling `managePostShoot` itself would only create the
    // sequence; `startSequence` has to run it. The lambdas for goals and the crazy move do the
    // same.
    r.op("managePostShoot", this, &GameController::startPostShoot);
    r.op(
        "managePostGoal",
        [this](const fb::Reflection::Args& a) {
            startSequence(managePostGoal(fb::Reflection::argAs<std::string>(a.at(0))));
        },
        1);
    r.op("manageGameStatus", this, &GameController::manageGameStatus);
    r.op("manageGameFinishState", this, &GameController::manageGameFinishState);
    r.op("setDestinationForPenaltyMode", this, &GameController::setDestinationForPenaltyMode);
    r.op(
        "EnableCrazyMoveForAI",
        [this](const fb::Reflection::Args& a) {
            startSequence(enableCrazyMoveForAi(fb::Reflection::argAs<float>(a.at(0))));
        },
        1);
    r.op("toturialComplete", this, &GameController::tutorialComplete);
    r.op("waitComplet", this, &GameController::waitComplete);
    r.field("player1Name", match().player1Name);
    r.field("player2Name", match().player2Name);
    r.field("isLeague", match().isLeague);
    r.field("playerDestination", match().playerDestination);
    r.field("AIDestination", match().AIDestination);
    r.field("gameMode", match().gameMode);
    r.field("isPenaltyKick", match().isPenaltyKick);
    r.field("round", match().round);
    r.field("baseShootTime", match().baseShootTime);
    r.field("maxDistance", match().maxDistance);
    r.field("playersTurn", match().playersTurn);
    r.field("opponentsTurn", match().opponentsTurn);
    r.field("timeStepToAdvanceRound", match().timeStepToAdvanceRound);
    r.field("goalHappened", match().goalHappened);
    r.field("shootHappened", match().shootHappened);
    r.field("gameIsFinished", match().gameIsFinished);
    r.field("goalLimit", match().goalLimit);
    r.field("gameTimer", match().gameTimer);
    r.field("playerGoals", match().playerGoals);
    r.field("opponentGoals", match().opponentGoals);
    r.field("playerPasses", match().playerPasses);
    r.field("playerShoots", match().playerShoots);
    r.field("playerShootToGate", match().playerShootToGate);
    r.field("opponentPasses", match().opponentPasses);
    r.field("opponentShoots", match().opponentShoots);
    r.field("opponentShootToGate", match().opponentShootToGate);
    r.field("lastPayout", match().lastPayout);
    r.field("IsToturial", isTutorial);
    r.field("leaguePrize", leaguePrize);
    r.field("leagueDuration", leagueDuration);
    r.field("p1ShootTime", p1ShootTime);
    r.field("p2ShootTime", p2ShootTime);
    r.field("p1TimeBarCurrentScale", p1TimeBarCurrentScale);
    r.field("p2TimeBarCurrentScale", p2TimeBarCurrentScale);
    r.field("remainingTime", remainingTime);
    r.field("seconds", seconds);
    r.field("minutes", minutes);
    r.field("ball", ball);
    r.field("goalPlane", goalPlane);
    r.field("gameStatusPlane", gameStatusPlane);
    r.field("canPlayCrowdChants", canPlayCrowdChants);
    r.field("iscompletetoturial", tutorialCompleted);
}

} // namespace soccer
