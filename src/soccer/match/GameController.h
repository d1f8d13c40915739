#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vec3.h"
#include "engine/render/Sprite.h"
#include "soccer/match/MatchState.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace soccer {

/// The referee of one soccer match, on the object tagged "GameController": reads the match settings
/// from the stored keys when the scene opens, gives turns, runs the two turn-time bars and the match
/// clock, reacts to every shot and goal, ends the match by time or goal limit, writes result and payout
/// and shows the result panel.
///
/// The match state that units, ball and computer read lives in the engine's MatchState (see match()): it
/// keeps its last values between scenes until the next controller's awake resets what a match resets;
/// scripts still reach it as this component's fields ("GameController.playerGoals").
/// Hazard: `timeStepToAdvanceRound` is set to 1 by a crazy match ("CounterType" 0) and back to 3 by any
/// other, so every match opens with its own shot length. A shoot-out and the tutorial ignore the crazy
/// mode: their kicks alternate and play out for 3 s. Their ball starts on `penaltyKickBallPosition`.
///
/// Against the computer side 2 is named by stored "OnlinePlayer2Name" as it stood at awake, or
/// `ComputerName` without one.
///
/// Designer references are set on the scene; the result panel, the tournament button and the clock,
/// score and name texts may be missing. A missing required reference is logged once at awake and the
/// step that needs it is skipped, so a match still plays.
class GameController : public fb::Component {
    FB_COMPONENT(GameController)
public:
    /// Side 2's name against the computer when no opponent search stored one.
    static constexpr const char* ComputerName = "CPU";

    // --- Per-scene fields ---
    bool isTutorial = false;
    int32_t leaguePrize = 0;
    int32_t leagueDuration = 0;
    fb::Ref<fb::GameObject> p2FormationButton;
    float p1ShootTime = 0;
    float p2ShootTime = 0;
    fb::Ref<fb::GameObject> p1TimeBar;
    fb::Ref<fb::GameObject> p2TimeBar;
    float p1TimeBarInitScale = 1;
    float p1TimeBarCurrentScale = 1;
    float p2TimeBarInitScale = 1;
    float p2TimeBarCurrentScale = 1;
    std::string remainingTime;
    int32_t seconds = 0;
    int32_t minutes = 0;
    fb::Ref<fb::GameObject> playerAIController;
    fb::Ref<fb::GameObject> opponentAIController;
    /// The goal banner; its own scale is tweened in when it is shown.
    fb::Ref<fb::GameObject> goalPlane;
    fb::Ref<fb::GameObject> ball;
    fb::Vec3 ballStartingPosition{};
    fb::AudioClipPtr startWhistle;
    fb::AudioClipPtr finishWhistle;
    std::vector<fb::AudioClipPtr> goalSfx;
    std::vector<fb::AudioClipPtr> goalHappenedSfx;
    std::vector<fb::AudioClipPtr> crowdChants;
    bool canPlayCrowdChants = true;
    fb::Ref<fb::GameObject> gameStatusPlane;
    fb::Ref<fb::GameObject> continueTournamentBtn;
    /// Carries a UI text (single-player wins and losses) and a UI image (the other results).
    fb::Ref<fb::GameObject> statusTextureObject;
    /// Result images; entries 2 (first side wins), 3 (second side wins) and 4 (draw) are used.
    std::vector<std::shared_ptr<fb::Sprite>> statusModes;
    fb::Ref<fb::GameObject> tutorial;
    fb::Ref<fb::GameObject> tutorialCompletePanel;
    std::vector<fb::Ref<fb::GameObject>> player2Team;
    std::vector<fb::Ref<fb::GameObject>> cpuTeam;
    fb::Ref<fb::GameObject> timeText;
    fb::Ref<fb::GameObject> playerGoalsText;
    fb::Ref<fb::GameObject> opponentGoalsText;
    fb::Ref<fb::GameObject> playerOneName;
    fb::Ref<fb::GameObject> playerTwoName;
    bool tutorialCompleted = false;

    /// Creation: resets the match state and reads the settings.
    void awake() override;
    /// The opening sequence.
    void start() override;
    void update() override;

    void manageGameModes();
    void roundTurnManager();
    /// 1: the "Player" side ran out of time; 2: the other side.
    void setNewRound(int side);
    void fillTimeBar(int side);
    void updateTimeBars();
    /// After a shot by "Player", "Player_2" or "Opponent": lets it play out, then passes the turn. In a
    /// shoot-out the next turn opens only once both kick units have glided to their spots and can be
    /// touched again.
    fb::Sequence managePostShoot(std::string shooter);
    /// After the ball entered a goal trigger; the scorer is "Player" or "Opponent". A second call while
    /// a goal is being celebrated does nothing, and neither does a call once the match is finished; a
    /// celebration that the final whistle overtakes ends there, with no line-up and no kick-off.
    fb::Sequence managePostGoal(std::string scorer);
    void manageGameStatus();
    /// The final whistle: the result text, and for a single player's win "PlayerWins" + 1, the
    /// tournament's step and the soccer coins (100, or the league's prize) in one transaction.
    void manageGameFinishState();
    void setDestinationForPenaltyMode();
    /// Puts the clip on the controller's audio source and starts it unless that source is playing.
    void playSfx(fb::AudioClipPtr clip);
    fb::Sequence enableCrazyMoveForAi(float delay);
    void tutorialComplete();
    void waitComplete();

    /// Starts managePostShoot on this controller (units and the computer call it).
    void startPostShoot(const std::string& shooter);

    /// This engine's match state.
    MatchState& match() const;

protected:
    void reflect(fb::Reflection& r) override;

private:
    std::string computerName_; ///< side 2's name against the computer, read at awake
    fb::Sequence opening();
    fb::Sequence crowdChant();
    void setTurnFlags(bool players, bool opponents);
    void setBarScale(fb::GameObject* bar, float x);
    void setText(fb::GameObject* o, const std::string& text);
    void setStatusText(const std::string& text);
    void setStatusTexture(int index);
    void showGoalPlane(bool on);
    void resetBall(bool toPenaltySpot);
    /// The shoot-out's units (the first of each side that plays) have their colliders on again.
    bool penaltyUnitsTouchable() const;
    void lineUpAfterGoal();
    void recordTournament(int result);
    void checkReferences();
    void callPenaltyResult(const std::string& shooter, int scored);
};

} // namespace soccer
