#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/LazyList.h"
#include "engine/render/Sprite.h"
#include "services/StoredKeys.h"

#include <memory>
#include <string>
#include <vector>

namespace soccer {

/// The tournament ladder "Tournament-qz": eight teams, knocked out over three matches (level A, four
/// pairings; level B, two; level C, the final; level D, the champion). The player's team stands in slot 0
/// and plays the first pairing of every level; the other pairings are tossed the first time the next
/// level is shown and stay fixed after (the winners' keys exist then). The whole ladder lives in stored
/// keys: "TorunamentLevel" (0 to 3), "TorunamentMatchResult", "TournamentTeams" + 0..7,
/// "MatchResultsLevelA" + 0..3, "WinnersLevelA" + 0..3, "MatchResultsLevelB" + 0..1, "WinnersLevelB" +
/// 0..1. The match stores its result and raises the level; this screen starts the matches, shows the
/// ladder, pays ChampionPrize soccer coins ("PlayerMoney") for a won final and clears the ladder when the
/// tournament ends. Nothing else pays, and nothing is charged.
///
/// Slots are objects with a ui::Image: a slot shows a team by taking `availableFlags`[team] as its sprite
/// and is shown by enabling that image. A team number with no flag is bad data: logged, and the slot keeps
/// the picture it had.
///
/// The main button starts each match with the mode keys of the tournament mode ("IsTournament" 1,
/// "IsLeague" 0 and the rest), not only "PlayerFlag", "OpponentFlag" and "GameMode" 0: the set-up of any
/// mode sends a player with a ladder under way back here, and the match must still count as a
/// tournament match (and not pay a league prize). A stored result other than 0 or 1 counts as a loss.
///
/// The screen hides the ad banners when it opens (the match's end shows them, and they would cover the
/// ladder's buttons).
///
/// Debug builds (NDEBUG off) read the keys W (win the current match), L (lose it), R (reload) and P (log
/// the ladder); Escape goes to "Menu-qz" in every build and leaves the ladder as it is.
class TournamentManager : public fb::Component {
    FB_COMPONENT(TournamentManager)
public:
    /// The soccer coins a won final pays.
    static constexpr int ChampionPrize = 5000;
    /// Slots per level: A, B, C (the final) and D (the champion).
    static constexpr int LevelASlots = 8, LevelBSlots = 4, LevelCSlots = 2, LevelDSlots = 1;

    /// What a tournament match stores when it ends: "TorunamentMatchResult" `result` and
    /// "TorunamentLevel" one stage on, at most the last (3), in one transaction of `profile` (the level
    /// is read and written together, so another game on the profile cannot slip a change in between).
    /// A stored level outside 0 to 3 counts as the nearest stage (logged). Returns whether it committed.
    static bool recordMatch(fb::Profile& profile, int result);

    /// The stage read from "TorunamentLevel" when the screen opened.
    int torunamentLevel = 0;

    fb::LazyList<fb::Sprite> availableFlags;          ///< one per team number, made when a slot shows it
    std::vector<fb::Ref<fb::GameObject>> LevelATeams; ///< 8 slots
    std::vector<fb::Ref<fb::GameObject>> LevelBTeams; ///< 4 slots, hidden until filled
    std::vector<fb::Ref<fb::GameObject>> LevelCTeams; ///< 2 slots, hidden until filled
    std::vector<fb::Ref<fb::GameObject>> LevelDTeams; ///< 1 slot, hidden until filled
    fb::Ref<fb::GameObject> btnStart;                 ///< with a ui::Button
    fb::Ref<fb::GameObject> btnStartText;             ///< with a ui::Text
    fb::Ref<fb::GameObject> btnExit;
    fb::AudioClipPtr tapSfx;

    void start() override;
    void update() override;

    /// The main button: the button sound, then processStart.
    void ClickStart();
    /// The exit button: the button sound, clears the ladder and opens "Menu-qz".
    void ClickExit();

    /// Deletes every ladder key, the level and the result included.
    void resetTournamentSettings();
    /// Draws level A: the player's team ("PlayerFlag") in slot 0, seven others shuffled behind it.
    void setLevelASettings();
    void setLevelBSettings();
    void setLevelCSettings();
    void setLevelDSettings();
    /// Shuffles so that every entry leaves its place: for i from the last index down to 1, swaps entry i
    /// with an entry j drawn from 0 to i - 1.
    void shuffleList(std::vector<int>& list);
    /// What the main button does at this stage with the stored result: the next match, the payout or
    /// the end of the tournament.
    void processStart();
    /// The debug keys' way through a match: stores `result`, raises the level and reloads the screen.
    void AdvanceInTournament(int result);
    /// Logs the eight slots, the four level A winners and the two finalists.
    void printTeams();

protected:
    void reflect(fb::Reflection& r) override;

private:
    void playSfx(const fb::AudioClipPtr& clip);
    int stored(services::keys::Prefix prefix, int index) const;
    /// The stored result, a value other than 0 or 1 read as 0 (logged).
    int matchResult() const;
    void showFlag(const fb::Ref<fb::GameObject>& slot, int team);
    /// Shows `slots`[i] with the team stored under `teams` + i, for every slot.
    void showRow(const std::vector<fb::Ref<fb::GameObject>>& slots, services::keys::Prefix teams);
    /// Decides a level once (while `winners` + 0 is absent): pairing 0 from the stored result, the others
    /// by a coin toss; then writes `winners` + m from `entrants` + 2m or + 2m + 1 for each pairing.
    void decideLevel(services::keys::Prefix results, services::keys::Prefix winners,
                     services::keys::Prefix entrants, int pairings);
    void setMainButton(const std::string& caption);
    void hideExit();
    void startMatch(int team, int opponent);
    void openMenu();
};

} // namespace soccer
