/*
 * Runs the tournament ladder, whose whole state lives in the profile: a stage number, the last
 * match result, and the teams, results and winners of each level. On opening, start reads the
 * stage, decides the round just played, draws the rows and captions the main button. A press on
 * that button goes to processStart, which opens the next match or ends the tournament. recordMatch
 * stores a result and moves the stage on, so the next opening of this screen continues from there.
 */
#include "soccer/tournament/TournamentManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/device/Random.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/storage/Profile.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/Ads.h"
#include "soccer/teams/TeamsManager.h"

#include <algorithm>
#include <utility>

namespace soccer {

namespace keys = services::keys;

namespace {

/// Teams 0 to this number less one are drawn into level A.
constexpr int DrawnTeams = 8;
/// The stages of "TorunamentLevel".
constexpr int StageA = 0, StageB = 1, StageC = 2, StageD = 3;
/// "CounterType" of every soccer mode but crazy mode, as the tournament mode button writes it: the
/// match plays crazy on 0.
constexpr int StandardCounterType = 100;

} // namespace

void TournamentManager::hideExit() {
    fb::setActive(btnExit, false);
}

void TournamentManager::start() {
    time().setTimeScale(1);
    // The banners that the finished match put up would cover the ladder and its buttons.
    if (services::Ads* ads = services::Ads::Instance.get()) {
        ads->HideBannerAd();
        ads->HideRectBannerAd();
    }
    torunamentLevel = profile().getInt(keys::TorunamentLevel, 0);
    switch (torunamentLevel) {
    case StageA:
        // Resetting must come before the draw, which writes keys that the reset deletes. It also
        // removes old winners, whose presence would make decideLevel skip the new round. Opening
        // the screen again at this stage therefore draws new opponents.
        resetTournamentSettings();
        setLevelASettings();
        break;
    case StageB:
        setLevelBSettings();
        break;
    case StageC:
        setLevelCSettings();
        break;
    case StageD:
        setLevelDSettings();
        break;
    default:
        fb::Log::warn("TournamentManager: stored \"TorunamentLevel\" " + std::to_string(torunamentLevel) +
                      " is no stage (0 to 3); the ladder is not drawn");
        break;
    }
}

void TournamentManager::update() {
    const fb::Input& in = input();
#ifndef NDEBUG
    // These debug keys play out a match without playing it: W wins, L loses. They stop at the last
    // stage, which has no further match.
    if (torunamentLevel < StageD) {
        if (in.keyDown(fb::Key::W))
            AdvanceInTournament(1);
        else if (in.keyDown(fb::Key::L))
            AdvanceInTournament(0);
    }
    if (in.keyDown(fb::Key::R)) engine().reloadActiveScene();
#endif
    if (in.keyDown(fb::Key::Escape)) engine().loadScene("Menu-qz");
#ifndef NDEBUG
    if (in.keyDown(fb::Key::P)) printTeams();
#endif
}

void TournamentManager::playSfx(const fb::AudioClipPtr& clip) {
    auto* src = gameObject().getComponent<fb::AudioSource>();
    if (!src || !clip) return;
    src->setClip(clip);
    if (!src->isPlaying()) src->play();
}

// An absent key reads as 0, which is also a valid team number, so a missing entry looks like team
// 0.
int TournamentManager::stored(keys::Prefix prefix, int index) const {
    return profile().getInt(keys::indexed(prefix, index), 0);
}

// Reducing every other value to 0 keeps the callers in agreement: the winner drawn, the button's
// caption and the action behind the button all rest on this one reading.
int TournamentManager::matchResult() const {
    int r = profile().getInt(keys::TorunamentMatchResult, 0);
    if (r == 0 || r == 1) return r;
    fb::Log::warn("TournamentManager: stored \"TorunamentMatchResult\" " + std::to_string(r) +
                  " is neither 1 (won) nor 0; the match counts as not won");
    return 0;
}

void TournamentManager::ClickStart() {
    playSfx(tapSfx);
    processStart();
}

void TournamentManager::ClickExit() {
    playSfx(tapSfx);
    resetTournamentSettings();
    openMenu();
}

// Deletes the winners as well as the teams, because the first winner key of a level is the mark by
// which decideLevel knows the round is settled. Each level has one result and one winner per
// pairing, hence the shared slot counts.
void TournamentManager::resetTournamentSettings() {
    fb::Profile& p = profile();
    p.deleteKey(keys::TorunamentLevel);
    p.deleteKey(keys::TorunamentMatchResult);
    for (int i = 0; i < LevelASlots; ++i)
        p.deleteKey(keys::indexed(keys::TournamentTeams, i));
    for (int m = 0; m < LevelBSlots; ++m)
        p.deleteKey(keys::indexed(keys::MatchResultsLevelA, m));
    for (int m = 0; m < LevelBSlots; ++m)
        p.deleteKey(keys::indexed(keys::WinnersLevelA, m));
    for (int m = 0; m < LevelCSlots; ++m)
        p.deleteKey(keys::indexed(keys::MatchResultsLevelB, m));
    for (int m = 0; m < LevelCSlots; ++m)
        p.deleteKey(keys::indexed(keys::WinnersLevelB, m));
}

// Walks from the back and swaps each entry with one at a drawn index; positions behind i are
// final. A list of one or none is left as it is.
void TournamentManager::shuffleList(std::vector<int>& list) {
    for (int i = static_cast<int>(list.size()) - 1; i >= 1; --i) {
        int j = random().range(0, i);
        std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);
    }
}

void TournamentManager::showFlag(const fb::Ref<fb::GameObject>& slot, int team) {
    auto* o = slot.get();
    auto* img = o ? o->getComponent<fb::ui::Image>() : nullptr;
    if (!img) return;
    if (team >= 0 && team < static_cast<int>(availableFlags.size()))
        img->sprite = availableFlags[static_cast<size_t>(team)];
    else
        fb::Log::warn("TournamentManager: team " + std::to_string(team) + " has no flag (" +
                      std::to_string(availableFlags.size()) + " flags); " + o->name() + " keeps its picture");
    // Also reached when the team has no flag, so the slot then appears with the picture it already
    // had.
    img->setEnabled(true);
}

void TournamentManager::showRow(const std::vector<fb::Ref<fb::GameObject>>& slots, keys::Prefix teams) {
    for (size_t i = 0; i < slots.size(); ++i)
        showFlag(slots[i], stored(teams, static_cast<int>(i)));
}

// The stage setters call this after storing their teams, because a press makes processStart read
// those keys. At an unknown stage it is not called at all.
void TournamentManager::setMainButton(const std::string& caption) {
    if (auto* o = btnStartText.get())
        if (auto* t = o->getComponent<fb::ui::Text>()) t->text = caption;
    if (auto* o = btnStart.get())
        if (auto* b = o->getComponent<fb::ui::Button>()) b->setInteractable(true);
}

void TournamentManager::setLevelASettings() {
    const int player = TeamsManager::storedTeam(profile(), keys::PlayerFlag, 0);
    std::vector<int> others;
    // Leaves seven opponents in either case. Player team 3 gives 0, 1, 2, 4, 5, 6, 7; player team
    // 20 first gives all eight, and the last, team 7, is dropped before the shuffle.
    for (int t = 0; t < DrawnTeams; ++t)
        if (t != player) others.push_back(t);
    // A player's team outside the drawn numbers leaves room for seven of them only.
    if (static_cast<int>(others.size()) == DrawnTeams) others.pop_back();
    shuffleList(others);
    fb::Profile& p = profile();
    for (int i = 0; i < LevelASlots; ++i) {
        // The player always takes slot 0, so the first match is slot 0 against slot 1. decideLevel
        // and processStart rely on this.
        int team = i == 0 ? player : others[static_cast<size_t>(i - 1)];
        if (static_cast<size_t>(i) < LevelATeams.size()) showFlag(LevelATeams[static_cast<size_t>(i)], team);
        p.setInt(keys::indexed(keys::TournamentTeams, i), team);
    }
    setMainButton("Start");
}

// Pairing m is between entrants 2m and 2m + 1, and a result of 1 means the first of them wins. For
// m = 1, a result of 1 sends on entrant 2 and a result of 0 entrant 3. A winning player in slot 0
// therefore stays in slot 0 on the next level.
void TournamentManager::decideLevel(keys::Prefix results, keys::Prefix winners, keys::Prefix entrants,
                                    int pairings) {
    fb::Profile& p = profile();
    // Results are drawn only while the level has no first winner. Opening the screen again then
    // keeps the same outcomes instead of drawing new ones.
    if (!p.hasKey(keys::indexed(winners, 0))) {
        // Pairing 0 is the player's own match, so it takes the real result; the other pairings are
        // decided by an even draw.
        p.setInt(keys::indexed(results, 0), matchResult());
        for (int m = 1; m < pairings; ++m)
            p.setInt(keys::indexed(results, m), random().value() >= 0.5f ? 1 : 0);
    }
    for (int m = 0; m < pairings; ++m) {
        int slot = stored(results, m) == 1 ? 2 * m : 2 * m + 1;
        p.setInt(keys::indexed(winners, m), stored(entrants, slot));
    }
}

void TournamentManager::setLevelBSettings() {
    showRow(LevelATeams, keys::TournamentTeams);
    decideLevel(keys::MatchResultsLevelA, keys::WinnersLevelA, keys::TournamentTeams, LevelBSlots);
    showRow(LevelBTeams, keys::WinnersLevelA);
    bool won = matchResult() == 1;
    setMainButton(won ? "Continue" : "Exit");
    // After a loss the main button itself clears the ladder and opens the menu, so a second exit
    // button would only repeat it.
    if (!won) hideExit();
}

void TournamentManager::setLevelCSettings() {
    showRow(LevelATeams, keys::TournamentTeams);
    showRow(LevelBTeams, keys::WinnersLevelA);
    // Level A's winners are the entrants here. They were stored when the screen opened at the
    // stage before, so they are only shown again, not decided again.
    decideLevel(keys::MatchResultsLevelB, keys::WinnersLevelB, keys::WinnersLevelA, LevelCSlots);
    showRow(LevelCTeams, keys::WinnersLevelB);
    bool won = matchResult() == 1;
    setMainButton(won ? "Continue" : "Exit");
    if (!won) hideExit();
}

void TournamentManager::setLevelDSettings() {
    showRow(LevelATeams, keys::TournamentTeams);
    showRow(LevelBTeams, keys::WinnersLevelA);
    showRow(LevelCTeams, keys::WinnersLevelB);
    bool won = matchResult() == 1;
    // Only the player's match is left, so the champion follows directly from its result: slot 0
    // for the player, slot 1 for the opponent. Nothing is stored for this level.
    if (!LevelDTeams.empty()) showFlag(LevelDTeams[0], stored(keys::WinnersLevelB, won ? 0 : 1));
    setMainButton(won ? "Finish" : "Oh No!!");
    // Hidden after a win too: ClickExit clears the ladder without paying, while the main button
    // pays the prize first.
    hideExit();
}

void TournamentManager::startMatch(int team, int opponent) {
    fb::Profile& p = profile();
    p.setInt(keys::PlayerFlag, team);
    p.setInt(keys::OpponentFlag, opponent);
    p.setInt(keys::GameMode, 0);
    // LeagueController stores 1 under this key, and the value would otherwise carry over into the
    // tournament match.
    p.setInt(keys::IsLeague, 0);
    p.setInt(keys::IsCrazyMode, 0);
    p.setInt(keys::IsTournament, 1);
    p.setInt(keys::IsPenalty, 0);
    p.setInt(keys::CounterType, StandardCounterType);
    engine().loadScene("Game-qz");
}

void TournamentManager::openMenu() {
    engine().loadScene("Menu-qz");
}

// From stage B on, a lost match ends the tournament. After a win, slots 0 and 1 of the newest
// winners are the next match, with the player in slot 0. Uses the stage read at start, not a fresh
// one.
void TournamentManager::processStart() {
    const int result = matchResult();
    switch (torunamentLevel) {
    case StageA:
        startMatch(stored(keys::TournamentTeams, 0), stored(keys::TournamentTeams, 1));
        return;
    case StageB:
    case StageC:
    case StageD:
        break;
    default:
        fb::Log::warn("TournamentManager: the main button does nothing at stage " +
                      std::to_string(torunamentLevel));
        return;
    }
    if (result == 0) {
        resetTournamentSettings();
        openMenu();
    } else if (torunamentLevel == StageB) {
        startMatch(stored(keys::WinnersLevelA, 0), stored(keys::WinnersLevelA, 1));
    } else if (torunamentLevel == StageC) {
        startMatch(stored(keys::WinnersLevelB, 0), stored(keys::WinnersLevelB, 1));
    } else {
        // The prize and the clearing last together, so the prize is never paid twice for one final.
        profile().transaction([this] {
            profile().addInt(keys::PlayerMoney, ChampionPrize, 0);
            resetTournamentSettings();
            return true;
        });
        fb::Log::info("TournamentManager: the tournament is won; " + std::to_string(ChampionPrize) +
                      " soccer coins paid");
        openMenu();
    }
}

// Result and stage change in one transaction, so the ladder cannot meet a new stage with the
// previous match's result. The stage stops at the last one: 2 becomes 3, and 3 stays 3.
bool TournamentManager::recordMatch(fb::Profile& profile, int result) {
    return profile.transaction([&] {
        const int level = profile.getIntIn(keys::TorunamentLevel, StageA, StageA, StageD);
        profile.setInt(keys::TorunamentMatchResult, result);
        profile.setInt(keys::TorunamentLevel, std::min(level + 1, StageD));
        return true;
    });
}

void TournamentManager::AdvanceInTournament(int result) {
    recordMatch(profile(), result);
    // The reload makes start run again, and it is start that decides and draws the new stage.
    engine().reloadActiveScene();
}

// Levels not yet decided print 0 for each winner, the same as team 0.
void TournamentManager::printTeams() {
    for (int i = 0; i < LevelASlots; ++i)
        fb::Log::info("Team " + std::to_string(i) +
                      " Flag Index = " + std::to_string(stored(keys::TournamentTeams, i)));
    for (int m = 0; m < LevelBSlots; ++m)
        fb::Log::info("Winners A " + std::to_string(m) +
                      " Flag Index = " + std::to_string(stored(keys::WinnersLevelA, m)));
    for (int m = 0; m < LevelCSlots; ++m)
        fb::Log::info("Winners B " + std::to_string(m) +
                      " Flag Index = " + std::to_string(stored(keys::WinnersLevelB, m)));
}

void TournamentManager::reflect(fb::Reflection& r) {
    r.op("ClickStart", this, &TournamentManager::ClickStart);
    r.op("ClickExit", this, &TournamentManager::ClickExit);
    r.op("printTeams", this, &TournamentManager::printTeams);
    r.field("torunamentLevel", torunamentLevel);
}

} // namespace soccer
