#pragma once
#include "engine/storage/Profile.h"

#include <string>
#include <string_view>

/// The names of every key the game keeps in the stored profile (fb::Profile), in one place.
///
/// The values are the stored names: a player's profile already holds them, so a value never changes,
/// odd spellings and casings included. Names are case-sensitive. A new key takes a name of its own here.
///
/// Reserved: the daily-reward calendar (src/engine/rewards) keeps its own keys "LastReward",
/// "LastRewardTime" and "DebugTime". The engine cannot include this header, so those names stay with the
/// calendar; no game key may take any of them.
///
/// Each entry says who writes the key and the default its readers give when it is absent. A count, an
/// index, a level or a length that the menus write only within a range is read through
/// fb::Profile::getIntIn: a stored value outside it (an edited profile, a replay's stored keys) plays as
/// the entry says, with one log line.
namespace services::keys {

// --- Balances ---

/// Coins (int). Every change goes through services::Balances (one transaction, saturating): the main
/// menu (1000 added once, on the first start), the gifts, the store's coin packs, a striker skin bought
/// with coins (spend-if-enough), the opponent search (the entry fee) and the match result. Readers
/// differ: 0 in the balance labels, the menus, the gifts and the opponent search's fee; 10 when buying a
/// skin and for a coin pack; 1000 in the location carousel's fee check; 100 when the match result pays.
inline constexpr std::string_view Coins = "Coins";
/// Gems (int); the stored name is "Currency". Changed through services::Balances by the gifts, the
/// store's gem packs (default 0) and a striker skin bought with gems. Every reader defaults to 0.
inline constexpr std::string_view Currency = "Currency";

// --- Player and statistics ---

/// The online player's name (string). Written by the main menu ("Guest_0" plus a number). Readers default
/// to "" (the menu's top bar then shows "Player").
inline constexpr std::string_view OnlinePlayer1Name = "OnlinePlayer1Name";
/// The online opponent's name (string). Written by the opponent search when a match is found. Readers
/// default to "".
inline constexpr std::string_view OnlinePlayer2Name = "OnlinePlayer2Name";
/// The first name of a two-players-on-one-device match (string). Written by the main menu when both name
/// fields are filled. Readers default to "Player1".
inline constexpr std::string_view OfflinePlayer1Name = "OfflinePlayer1Name";
/// The second name of a two-players-on-one-device match (string). Written by the main menu with the first.
/// Readers default to "Player2".
inline constexpr std::string_view OfflinePlayer2Name = "OfflinePlayer2Name";
/// Online matches started (int). Written by the opponent search (addInt 1, default 1, when an opponent is
/// found). The menu's statistics read it with default 1 and show it less one.
inline constexpr std::string_view TotalPlayed = "TotalPlayed";
/// Searches for an opponent started (int). Written by the opponent search (addInt 1, default 0); nothing
/// reads it.
inline constexpr std::string_view TotalGamePlayed = "TotalGamePlayed";
/// Matches won against the computer (int). Written by the match result (services::Balances, plus 1 with
/// default 0, in the transaction that pays the prize). The
/// menu's statistics read it with default 0.
inline constexpr std::string_view TotalWins = "TotalWins";

// --- First start ---

/// 1 once the first-start coins were given (int). Written and read (default 0) by the main menu, in the
/// transaction that adds the coins (services::Balances::grantOnce).
inline constexpr std::string_view FirstTime = "FirstTime";
/// 1 once the main menu has run (int). The stored name is spelled "FisrtPlay" and must stay so. Written
/// by the main menu; the splash, the main menu and the name panel read it with default 0.
inline constexpr std::string_view FirstPlay = "FisrtPlay";
/// 1 once the special-offer panel was closed (int). Written by the main menu; nothing reads it.
inline constexpr std::string_view IsshowSpecial = "IsshowSpecial";

// --- The chosen match ---

/// The location picked (int). Written by the main menu and the location carousel; nothing reads it.
inline constexpr std::string_view ModeSelected = "ModeSelected";
/// The prize of the location picked (int). Written by the main menu and the location carousel. Readers
/// default to 0.
inline constexpr std::string_view PrizeModeSelected = "Prize_ModeSelected";
/// The entry fee of the location picked (int). Written by the main menu and the location carousel.
/// Readers default to 0.
inline constexpr std::string_view FeeModeSelected = "Fee_ModeSelected";
/// The prize the carrom match about to open has staked (int): written by the opponent search in the
/// transaction that takes the entry fee (its "Prize_ModeSelected"), taken (read and deleted) by the match
/// display when a carrom match scene opens, and written back by it for a rematch. Absent: the match was
/// not reached through a search whose fee was taken, so a win pays no prize.
inline constexpr std::string_view MatchStake = "MatchStake";
/// The kind of game (int). Carrom: 1 the points game, 100 a match on one device, anything else the
/// standard game; written by the main menu, the carrom match reads it with default 0. Soccer: 0 the crazy
/// game, anything else the standard one; written by the soccer menu's mode buttons (0 for crazy mode, 100
/// for the others) and the tournament (100), and the soccer match reads it with default 0.
inline constexpr std::string_view CounterType = "CounterType";
/// Which scene a found match opens (int): nonzero build scene 3, else 2; and 1 for the soccer penalty
/// game. Written by the main menu (1 when CounterType is 1), the soccer menu's mode buttons and the
/// tournament (0); the opponent search, the soccer set-up and the soccer match read it with default 0.
inline constexpr std::string_view IsPenalty = "IsPenalty";
/// The soccer mode's sides (int): 0 one player against the computer, 1 two players on one device.
/// Written by the soccer menu's mode buttons, the tournament (0) and the main menu (0, when a location is
/// picked). The soccer set-up reads it with default 0 (which selectors show, which scene follows), the
/// match only when present (else 0), and the match scene for its formation pickers (default 0).
inline constexpr std::string_view GameMode = "GameMode";
/// 1 when the next soccer match is a league match (int). Written by the soccer menu's mode buttons (1 for
/// single player), the league list (1 when a league is taken), the tournament (0) and the main menu (0).
/// The match reads it with default 0: 1 plays the league's length and pays the league's prize.
inline constexpr std::string_view IsLeague = "IsLeague";
/// 1 when the crazy soccer game is chosen (int). Written by the soccer menu's mode buttons, the
/// tournament (0) and the main menu (1 unless CounterType is 1). The soccer set-up reads it with default
/// 0 to send crazy mode to the match; the match itself plays crazy on CounterType 0.
inline constexpr std::string_view IsCrazyMode = "IsCrazyMode";
/// 1 when the soccer match belongs to the tournament (int). Written by the soccer menu's mode buttons,
/// the tournament (1) and the main menu (0). Read with default 0 by the soccer set-up, the match (the
/// tournament's result keys), its summary and pause controls, and the pitch (a random field on 1).
inline constexpr std::string_view IsTournament = "IsTournament";
/// The soccer match length in seconds (int). Written by the soccer set-up (the chosen length label's
/// seconds) and by the main menu's match-length control. The match reads it with default 300 and plays
/// 300 for a value outside 1 to 3600; a league match plays LeagueDuration instead.
inline constexpr std::string_view GameTime = "GameTime";
/// Who breaks (int): 0 the first player, nonzero the second. Written by the carrom match at its start;
/// the turn timer reads it with default 0.
inline constexpr std::string_view Turn = "Turn";

// --- Skins and themes ---

/// The striker skin in use (int). Written by the skins screen. Readers default to 0.
inline constexpr std::string_view ActiveSkinIndex = "ActiveSkinIndex";
/// The board in use (int). Written by the store. Readers default to 0.
inline constexpr std::string_view BoardSkinIndex = "BoardSkinIndex";
/// The background tint in use, 0 to 3 (int). Written by the store. Readers default to 0.
inline constexpr std::string_view BgSkinIndex = "BgSkinIndex";

// --- Gifts and rewards ---

/// Gifts claimed in the current row, 0 to 5 (int). Written and read (default 0) by the gifts.
inline constexpr std::string_view UnlockGifts = "UnlockGifts";
/// 1 while the gifts wait for the next row (int). Written and read (default 0) by the gifts.
inline constexpr std::string_view IsWaitForgift = "IsWaitForgift";
/// The moment of the row's last claim, in the round-trip form (string). Written and read (default "") by
/// the gifts.
inline constexpr std::string_view RemainingTime = "RemainingTime";
/// The total the daily-reward calendar has handed out (int); the stored name is "MY_REWARD_KEY". Written by
/// the calendar's integration (addInt, default 0); the calendar screen reads it with default 0.
inline constexpr std::string_view DailyRewardTotal = "MY_REWARD_KEY";

// --- Removing ads ---
// Two keys whose names differ only in case: the store writes StoreRemoveAds, the ad manager reads the key
// named by its `removeAds_InAPPKey`, which the splash scene sets to StoreRemoveAds.

/// 1 once the player bought ads away (int). Written by the store; the ad manager reads it with default 0.
inline constexpr std::string_view StoreRemoveAds = "removeads";
/// The ad manager's `removeAds_InAPPKey` until a scene sets it (the key it then reads, default 0). Nothing
/// writes this key: a manager left on it always shows ads.
inline constexpr std::string_view AdsDefaultRemoveAds = "Removeads";

// --- Course game ---

/// Name of the course to play (string). Written by the course menu; the course scene reads it with
/// default "".
inline constexpr std::string_view Course = "Course";
/// 1 for a multiplayer course game, anything else single player (int). Written by the course menu; the
/// course scene reads it with default 0.
inline constexpr std::string_view IsMultiplayer = "IsMultiplayer";
/// Number of course players (int). Written by the course menu in multiplayer only; the course scene reads
/// it with default 0, brought within 1 to 4 (the nearest).
inline constexpr std::string_view PlayerCount = "PlayerCount";

// --- Aim ---

/// 1 when steady aim is on (int): a shot takes its direction from the drag as it stood 60 ms before the
/// finger lifted (its power stays the drag's at the lift), and the match screens show the fine-turn
/// control. Written by the main menu's settings toggle. Read with
/// default 0 (off) by that toggle, the carrom striker's aim (carrom::InputControls), the course ball's
/// (course::CourseShot), the soccer disc's (soccer::HumanUnit) and the match screens that add the fine-turn
/// control (all through kit::steadyAimOn).
inline constexpr std::string_view SteadyAim = "SteadyAim";

// --- Composed keys: a prefix plus a decimal index ---

/// The first part of a composed key. It is not a key itself: only `indexed` makes a stored name from it.
struct Prefix {
    std::string_view name;
};

/// The stored name of `prefix` with index `index` ("UnlockSkins", 3 -> "UnlockSkins3"). A negative index
/// is a programmer error (asserts).
inline std::string indexed(Prefix prefix, int index) {
    return fb::Profile::key(prefix.name, index);
}

/// Striker skin n is owned when 1 (int). Written by the skins screen (skin 0 on every start, others when
/// bought). Readers default to 0.
inline constexpr Prefix UnlockSkins{"UnlockSkins"};
/// Board n is unlocked when 1 (int). Written by the store (board 0 on every start). Readers default to 0.
inline constexpr Prefix UnlockedBoardSkinIndex{"UnlockedBoardSkinIndex"};
/// Background n is unlocked when 1 (int). Written by the store (background 0 on every start); nothing reads
/// it.
inline constexpr Prefix UnlockedBgSkinIndex{"UnlockedBgSkinIndex"};
/// The name of course player n (string): "_Striker" + n + "Name". Written by the course menu in
/// multiplayer for n below the player count; the course scene reads it with default "".
inline std::string coursePlayerName(int index) {
    return fb::Profile::key("_Striker", index, "Name");
}

// --- Soccer ---

/// Prize of a won league match in soccer coins (int). Written by the league list, in the transaction
/// that takes the fee; the soccer match reads it with default 0 in a league match (below 0 reads as 0).
inline constexpr std::string_view LeaguePrize = "LeaguePrize";
/// Length of a league match in seconds (int). Written by the league list, in the transaction that takes
/// the fee; the soccer match reads it in a league match and plays 300 when it is absent or outside 1 to
/// 3600.
inline constexpr std::string_view LeagueDuration = "LeagueDuration";
/// Entry fee of the league being played, in soccer coins (int). Written by the league list; the soccer
/// result's PLAY AGAIN takes it again (default 0).
inline constexpr std::string_view LeagueEntryFee = "LeagueEntryFee";
/// Number of the league being played (int). Written by the league list; the soccer match reads nothing
/// of it.
inline constexpr std::string_view LeagueID = "LeagueID";
/// The pitch chosen (int). Written by the soccer set-up; the soccer match reads it with default 0.
inline constexpr std::string_view GameField = "GameField";
/// Team of the first soccer side (int). Written by the soccer set-up and the tournament; readers default
/// to 0. Every team key reads through soccer::TeamsManager::storedTeam: outside 0 to 31, the nearest.
inline constexpr std::string_view PlayerFlag = "PlayerFlag";
/// Team of the second soccer side (int). Written by the soccer set-up. The match's turn time and the
/// computer's power read it with default 0, the second side's disc tops with default 1.
inline constexpr std::string_view Player2Flag = "Player2Flag";
/// Team of the computer side (int). Written by the soccer set-up and the tournament; the match reads it
/// with default 1.
inline constexpr std::string_view OpponentFlag = "OpponentFlag";
/// Formation of the first soccer side, 0 to 4 (int). Written by the set-up and the in-match picker; the
/// match reads it with default 0 (outside 0 to 4, 0 too).
inline constexpr std::string_view PlayerFormation = "PlayerFormation";
/// Formation of the second soccer side, 0 to 4 (int). As PlayerFormation.
inline constexpr std::string_view Player2Formation = "Player2Formation";
/// Formation of the computer side, 0 to 4 (int). Written by the set-up; read only when present, else 0.
inline constexpr std::string_view OpponentFormation = "OpponentFormation";
/// The soccer coin balance (int). Written by the match payout (addInt, default 0), leagues, the shop and
/// the coin screens. Readers default to 0.
inline constexpr std::string_view PlayerMoney = "PlayerMoney";
/// Single-player soccer matches won (int). Written by the match result (addInt 1, default 0), in the
/// transaction that pays the win's soccer coins and records a tournament match.
inline constexpr std::string_view PlayerWins = "PlayerWins";
/// The last restart of the soccer free-coin timer (int): whole seconds since 1970-01-01 08:00:00 UTC.
/// Written by the free-coin button on the first visit and whenever it shows with a prize; it tests the
/// key's presence first, then reads it with default 0.
inline constexpr std::string_view LastPlayTime = "lastPlayTime";
/// 1 once the soccer tutorial has been opened for a first visit to the soccer menu (int). Written by the
/// soccer menu when it opens the tutorial, and only then (so a build without the tutorial leaves it
/// absent); the menu tests its presence.
inline constexpr std::string_view SoccerTutorialSeen = "SoccerTutorialSeen";
/// Tournament stage reached, 0 to 3 (int); the stored name is spelled "TorunamentLevel". Written by the
/// match result of a tournament match (read with default 0, plus 1, at most 3, in one transaction with
/// the result; outside 0 to 3 it counts as the nearest stage) and the tournament screens (which draw no
/// ladder for a value outside 0 to 3).
inline constexpr std::string_view TorunamentLevel = "TorunamentLevel";
/// The player's last tournament match: 1 won, 0 not won (int); spelled "TorunamentMatchResult". Written
/// by the match result of a tournament match.
inline constexpr std::string_view TorunamentMatchResult = "TorunamentMatchResult";
/// Shop item n is bought when 1 (int): formation f is item f, team t is item t + 101. Written by the shop;
/// the team table and the formation table read it with default 0.
inline constexpr Prefix ShopItem{"shopItem-"};

/// Team n counts as bought in the set-up's lock when 1 (int). Nothing writes it (the shop keeps
/// "shopItem-"); the set-up reads it with default 0.
inline constexpr Prefix ShopTeam{"shopTeam-"};
/// Formation n counts as bought in the set-up's lock and in the in-match picker when 1 (int). Nothing
/// writes it; both read it with default 0.
inline constexpr Prefix ShopFormation{"shopFormation-"};

// The tournament ladder, all int and all read with default 0; the ladder deletes every one of them (and
// TorunamentLevel, TorunamentMatchResult) when it starts anew or ends.

/// Team number in first-round slot n, n 0 to 7; slot 0 is the player's team. Written by the ladder when
/// it draws the first round.
inline constexpr Prefix TournamentTeams{"TournamentTeams"};
/// First-round pairing n, n 0 to 3 (slots 2n and 2n + 1): 1 when slot 2n won, 0 when slot 2n + 1 won.
/// Written by the ladder once the player's first match is over.
inline constexpr Prefix MatchResultsLevelA{"MatchResultsLevelA"};
/// Team number of the winner of first-round pairing n, n 0 to 3. Written by the ladder; the presence of
/// index 0 marks the first round as decided.
inline constexpr Prefix WinnersLevelA{"WinnersLevelA"};
/// Second-round pairing n, n 0 or 1 (first-round winners 2n and 2n + 1), coded as MatchResultsLevelA.
inline constexpr Prefix MatchResultsLevelB{"MatchResultsLevelB"};
/// Team number of the winner of second-round pairing n, n 0 or 1: the two finalists. The presence of
/// index 0 marks the second round as decided.
inline constexpr Prefix WinnersLevelB{"WinnersLevelB"};

} // namespace services::keys
