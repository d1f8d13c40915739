#pragma once
#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec3.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fb {
class Engine;
}

namespace soccer {

/// What one soccer match shares between its referee, units, ball, keeper and computer: turns, score,
/// shot counts, the teams on the pitch and the shoot-out's results. One per engine (an engine system made
/// on first use), so a replay engine beside a live match, or two test engines, never see each other's
/// match.
///
/// It outlives scenes: values stay from one match to the next until the next GameController's awake
/// resets what a match resets (the units and the computer keep their teams here until their own awake
/// fills them again).
class MatchState : public fb::EngineSystem {
public:
    explicit MatchState(fb::Engine&) {}
    /// The match state of `e`, made on first use.
    static MatchState& of(fb::Engine& e);

    // --- Referee (GameController) ---
    std::string player1Name = "Player_1";
    std::string player2Name = "Player_2";
    int32_t isLeague = 0;
    fb::Vec3 penaltyKickStartPosition{0, -1, -0.5f};
    fb::Vec3 penaltyKickGKPosition{13, -1, -0.5f};
    fb::Vec3 penaltyKickBallPosition{5, -1, -0.5f};
    fb::Vec3 playerDestination{};
    fb::Vec3 AIDestination{};
    int32_t gameMode = 0;
    bool isPenaltyKick = false;
    /// Odd: the "Player" side has the turn; even: the other side.
    int32_t round = 0;
    float baseShootTime = 15;
    float maxDistance = 3;
    bool playersTurn = false;
    bool opponentsTurn = false;
    float timeStepToAdvanceRound = 3;
    bool goalHappened = false;
    bool shootHappened = false;
    bool gameIsFinished = false;
    int32_t goalLimit = 10;
    float gameTimer = 0;
    int32_t playerGoals = 0;
    int32_t opponentGoals = 0;
    int32_t playerPasses = 0;
    int32_t playerShoots = 0;
    int32_t playerShootToGate = 0;
    int32_t opponentPasses = 0;
    int32_t opponentShoots = 0;
    int32_t opponentShootToGate = 0;
    /// Soccer coins the finished match paid ("PlayerMoney"), 0 until a win against the computer pays.
    int32_t lastPayout = 0;

    // --- Sides on the pitch ---
    /// The "Player" side's units, filled by its AIPlayer at awake, and its formation.
    std::vector<fb::Ref<fb::GameObject>> playerTeam;
    int32_t playerFormation = 0;
    /// The second human side's units in a two-player match ("Player_2"), its formation and flag.
    std::vector<fb::Ref<fb::GameObject>> player2Team;
    int32_t player2Formation = 0;
    int32_t player2Flag = 0;
    /// The computer's units ("Opponent"), filled by its AIOpponent at awake.
    std::vector<fb::Ref<fb::GameObject>> opponentTeam;
    /// The human units may be dragged (their side has the turn).
    bool humanCanShoot = true;
    /// The computer may take its shot (its side has the turn).
    bool opponentCanShoot = true;
    /// The computer's next shot may be a crazy move.
    bool canPerformCrazyMove = true;

    // --- Pause menu and shoot-out ---
    /// The side whose formation the in-match picker changes: 1 or 2, set before the picker opens.
    int32_t formationChangeRequestID = 0;
    /// Number of the next shoot-out kick, 1 to 10 (11 once the shoot-out is over). Odd: "Player" kicks.
    int32_t penaltyRound = 1;
    /// Each side's kicks so far: 1 scored, 0 missed.
    std::vector<int32_t> p1ResultArray;
    std::vector<int32_t> p2ResultArray;
};

} // namespace soccer
