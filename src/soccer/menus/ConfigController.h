#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/LazyList.h"
#include "engine/render/Sprite.h"

#include <memory>
#include <string>
#include <vector>

namespace soccer {

/// The soccer set-up "Config-qz": steps through teams and formations for one or both sides and, for two
/// players, the match length and the field; writes the choices to the stored keys and opens the mode's
/// next scene ("Leagues", "Game-qz", "Tournament-qz" or "Penalty-qz").
///
/// Every mode but two players shows side 1 only; while stored "TorunamentLevel" is 1 or more those modes
/// go straight on to "Tournament-qz". Counters wrap at both ends of their lists. A locked team or
/// formation (its lock shown) keeps the start button unpressable.
///
/// "GameTime" is written as the chosen length label's seconds (lengthSeconds), never as its index: the
/// match reads seconds. The length selector starts at the label of the stored length (the main menu's
/// SOCCER MATCH LENGTH writes it too); where the selector is hidden the stored length is left as it is.
///
/// Against the computer the set-up also picks the computer's team: never the player's, a fixed number
/// of places on from it, drawn once per visit from the seeded random numbers; it is written under both
/// side 2 key pairs and named under `opponentLabel` ("vs Red Foxes"; hidden in the tournament, whose
/// ladder names the opponent). `lockReason` says why the start button is held: which locked item,
/// where to buy it and its price.
class ConfigController : public fb::Component {
    FB_COMPONENT(ConfigController)
public:
    /// The match's own length, which a "Full match" label (and any unreadable one) stands for.
    static constexpr int FullMatchSeconds = 300;

    int isTournamentMode = 0;
    fb::Ref<fb::GameObject> startButton;
    fb::Ref<fb::GameObject> p1TeamSel, p1FormationSel;
    fb::Ref<fb::GameObject> p1LabelText;
    fb::Ref<fb::GameObject> p2TeamSel, p2FormationSel;
    fb::Ref<fb::GameObject> timeSel, fieldSel;
    int barScaleDivider = 10;
    fb::AudioClipPtr tapSfx;
    fb::LazyList<fb::Sprite> availableTeams; ///< flags by team number, each made when first shown
    std::vector<std::string> availableFormations;
    std::vector<std::string> availableTimes;
    fb::LazyList<fb::Sprite> availableFields; ///< field icons, each made when first shown
    fb::Ref<fb::GameObject> fieldIcon;
    int selectedFieldIndex = 0;
    fb::Ref<fb::GameObject> p1Team, p1TeamLock, p1FormationLock, p1PowerBar, p1TimeBar, p1AimBar;
    fb::Ref<fb::GameObject> p2Team, p2TeamLock, p2FormationLock, p2PowerBar, p2TimeBar, p2AimBar;
    fb::Ref<fb::GameObject> p1FormationLabel, p2FormationLabel, gameTimeLabel;
    /// Texts (all optional): each side's team name, the computer's team, why the start is held.
    fb::Ref<fb::GameObject> p1TeamName, p2TeamName, opponentLabel, lockReason;
    int p1FormationCounter = 0, p1TeamCounter = 0, p2FormationCounter = 0, p2TeamCounter = 0, timeCounter = 0;

    /// The seconds a length label stands for: "N min" is N × 60, "N sec" N; "Full match" and anything
    /// unreadable (logged) FullMatchSeconds.
    static int lengthSeconds(const std::string& label);

    void start() override;
    void update() override;

    void ButtonP1TeamNext();
    void ButtonP1TeamPrevious();
    void ButtonP1FormationNext();
    void ButtonP1FormationPrevious();
    void ButtonP2TeamNext();
    void ButtonP2TeamPrevious();
    void ButtonP2FormationNext();
    void ButtonP2FormationPrevious();
    void ButtonDurationNext();
    void ButtonDurationPrevious();
    void ButtonFieldNext();
    void ButtonFieldPrevious();
    void ButtonBack();
    void ButtonStartGame();

    /// Shows `lock` unless team `team` is available in the table or bought ("shopTeam-" + team).
    void checkTeamLockState(fb::GameObject* lock, int team);
    /// Shows `lock` unless formation `formation` is owned or bought ("shopFormation-" + formation).
    void checkFormationLockState(fb::GameObject* lock, int formation);
    void fixCounterLengths();

protected:
    void reflect(fb::Reflection& r) override;

private:
    void playSfx(const fb::AudioClipPtr& clip);
    void fillBars(int team, fb::GameObject* power, fb::GameObject* time, fb::GameObject* aim);
    void stepTeam(int side, int by);
    void stepFormation(int side, int by);
    /// One side's flag, name, bars and lock for its team counter.
    void showTeam(int side);
    void showLockReason();
    /// True against the computer: side 2 is hidden and is the computer's team.
    bool oneSide_ = false;
    int opponentOffset_ = 1;
};

} // namespace soccer
