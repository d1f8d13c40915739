/*
 * Runs the set-up scene on a few counters that index the lists of teams, formations, lengths and
 * fields. At the start the stored mode decides whether side 2 can be chosen, and labels, bars and
 * locks are filled to match. A selector button then moves its counter, wraps it and redraws what
 * depends on it. The lock objects carry state between methods: the lock checks switch them on or
 * off, and the start button and the lock message follow what they show, so the checks must run
 * first. The choices are stored when the start button is pressed, just before the next scene
 * loads.
 */
#include "soccer/menus/ConfigController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/BalanceLabel.h"
#include "services/StoredKeys.h"
#include "soccer/teams/FormationManager.h"
#include "soccer/teams/TeamsManager.h"

#include <algorithm>
#include <charconv>

namespace soccer {

namespace keys = services::keys;

namespace {

// An empty reference counts as not shown, so a lock that was never assigned does not hold the
// start button.
bool shown(const fb::Ref<fb::GameObject>& o) {
    auto* g = o.get();
    return g && g->activeSelf();
}

// A missing object, a missing text or an index outside the list leaves the old text standing. That
// also covers an empty list, where the wrapped counter is 0 and 0 is already out of range.
void setText(const fb::Ref<fb::GameObject>& o, const std::vector<std::string>& list, int index) {
    auto* g = o.get();
    auto* t = g ? g->getComponent<fb::ui::Text>() : nullptr;
    if (t && index >= 0 && index < static_cast<int>(list.size())) t->text = list[static_cast<size_t>(index)];
}

void setPicture(const fb::Ref<fb::GameObject>& o, const fb::LazyList<fb::Sprite>& list, int index) {
    auto* g = o.get();
    auto* img = g ? g->getComponent<fb::ui::Image>() : nullptr;
    if (img && index >= 0 && index < static_cast<int>(list.size()))
        img->sprite = list[static_cast<size_t>(index)];
}

void say(const fb::Ref<fb::GameObject>& o, const std::string& text) {
    auto* g = o.get();
    if (auto* t = g ? g->getComponent<fb::ui::Text>() : nullptr) t->text = text;
}

// Made for steps of one, not a modulo: with 8 entries 8 becomes 0 and -1 becomes 7, but 10 becomes
// 0 as well. An empty list gives 0.
void wrap(int& counter, size_t length) {
    int n = static_cast<int>(length);
    if (counter >= n) counter = 0;
    if (counter < 0) counter = n > 0 ? n - 1 : 0;
}

} // namespace

// Reads the leading number and compares everything after it, space included, with the known units.
// "5 min" splits into 5 and " min" and gives 300; "90 sec" gives 90; "5min" matches no unit and
// falls through to the full match.
int ConfigController::lengthSeconds(const std::string& label) {
    int value = 0;
    auto [end, ec] = std::from_chars(label.data(), label.data() + label.size(), value);
    std::string unit(end, label.data() + label.size());
    // A number that cannot be read or does not fit leaves an error in ec, and the second test
    // turns away zero and negative lengths such as "0 min".
    if (ec == std::errc() && value > 0) {
        if (unit == " min") return value * 60;
        if (unit == " sec") return value;
    }
    // "Full match" carries no number and arrives here in the normal course, so it alone is not
    // logged.
    if (label != "Full match")
        fb::Log::warn("ConfigController: the length label \"" + label + "\" names no length; a full match (" +
                      std::to_string(FullMatchSeconds) + " s) is played");
    return FullMatchSeconds;
}

// Works out the mode first, because oneSide_ steers everything filled in afterwards.
void ConfigController::start() {
    selectedFieldIndex = 0;
    isTournamentMode = profile().getInt(keys::IsTournament, 0);
    oneSide_ = false;
    // What remains for two sides is a nonzero GameMode with neither the tournament nor penalties
    // switched on.
    if (isTournamentMode == 1 || profile().getInt(keys::GameMode, 0) == 0 ||
        profile().getInt(keys::IsPenalty, 0) == 1) {
        if (profile().getInt(keys::TorunamentLevel, 0) >= 1) {
            engine().loadScene("Tournament-qz");
            return;
        }
        oneSide_ = true;
        fb::setActive(p2TeamSel, false);
        fb::setActive(p2FormationSel, false);
        fb::setActive(timeSel, false);
        fb::setActive(fieldSel, false);
        if (auto* g = p1TeamSel.get()) {
            // On the canvas the selector's place is its anchored position.
            if (auto* rt = g->getComponent<fb::ui::RectTransform>())
                rt->anchoredPosition = {0, 150};
            else
                g->transform().setLocalPosition({0, 150, 0});
        }
        if (auto* g = p1LabelText.get())
            if (auto* t = g->getComponent<fb::ui::Text>()) t->text = "Select your team";
        // The tournament's ladder names its own opponents.
        if (isTournamentMode != 1) opponentOffset_ = random().range(1, TeamsManager::TeamCount);
    }
    fb::setActive(opponentLabel, oneSide_ && isTournamentMode != 1);
    // The selector opens at the stored length (a full match when it names none of the labels).
    const int stored = profile().getInt(keys::GameTime, FullMatchSeconds);
    // The first pass looks for the stored length, the second for a full match. With the labels "3
    // min" and "Full match", a stored 180 selects index 0, while a stored 200 matches nothing and
    // selects index 1. If both passes fail, timeCounter keeps its value.
    for (int want : {stored, static_cast<int>(FullMatchSeconds)}) {
        auto at = std::find_if(availableTimes.begin(), availableTimes.end(),
                               [want](const std::string& l) { return lengthSeconds(l) == want; });
        if (at != availableTimes.end()) {
            timeCounter = static_cast<int>(at - availableTimes.begin());
            // Without this break the second pass would replace the stored length with the full
            // match.
            break;
        }
    }
    setText(p1FormationLabel, availableFormations, p1FormationCounter);
    // Side 1 has to come before side 2: against the computer this call sets p2TeamCounter, which
    // showTeam(2) then draws.
    showTeam(1);
    checkFormationLockState(p1FormationLock.get(), p1FormationCounter);
    setText(p2FormationLabel, availableFormations, p2FormationCounter);
    showTeam(2);
    checkFormationLockState(p2FormationLock.get(), p2FormationCounter);
    if (oneSide_) {
        // The computer's side is never held by a lock: it plays whatever team it is given.
        fb::setActive(p2TeamLock, false);
        fb::setActive(p2FormationLock, false);
    }
    setText(gameTimeLabel, availableTimes, timeCounter);
    // Comes last because it reads the locks that the calls above have just set.
    showLockReason();
}

// Side 1 does more than redraw itself: against the computer outside a tournament it also derives
// the opponent from the new team. Side 2's flag and bars are not redrawn on that path, as its
// selector is hidden.
void ConfigController::showTeam(int side) {
    if (side == 1) {
        setPicture(p1Team, availableTeams, p1TeamCounter);
        say(p1TeamName, TeamsManager::teamName(p1TeamCounter));
        fillBars(p1TeamCounter, p1PowerBar.get(), p1TimeBar.get(), p1AimBar.get());
        checkTeamLockState(p1TeamLock.get(), p1TeamCounter);
        if (!oneSide_ || isTournamentMode == 1) return;
        // The offset stays the same for the whole visit, so the opponent moves along with the
        // player's team instead of being drawn anew at each step.
        p2TeamCounter = TeamsManager::opponentFor(p1TeamCounter, opponentOffset_);
        say(opponentLabel, "vs " + TeamsManager::teamName(p2TeamCounter));
        return;
    }
    setPicture(p2Team, availableTeams, p2TeamCounter);
    say(p2TeamName, TeamsManager::teamName(p2TeamCounter));
    fillBars(p2TeamCounter, p2PowerBar.get(), p2TimeBar.get(), p2AimBar.get());
    // Against the computer the lock is left alone, so a team the player does not own can still be
    // the opponent.
    if (!oneSide_) checkTeamLockState(p2TeamLock.get(), p2TeamCounter);
}

// Names one locked item at a time: each helper writes only while why is still empty, so the order
// of the calls is the order of priority. If side 1's team and formation are both locked, the team
// is named, and the formation follows once an open team is chosen.
void ConfigController::showLockReason() {
    auto coins = [](int n) { return services::BalanceLabel::withSeparators(n) + " coins"; };
    std::string why;
    auto team = [&](const fb::Ref<fb::GameObject>& lock, int n) {
        if (why.empty() && shown(lock))
            why = TeamsManager::teamName(n) + " is locked: buy it in the SHOP for " +
                  coins(TeamsManager::teamPrice(n));
    };
    // A formation without a label is named by its number. The x of the formation's info is its
    // price, while its y is the ownership flag that checkFormationLockState reads.
    auto formation = [&](const fb::Ref<fb::GameObject>& lock, int n) {
        if (why.empty() && shown(lock))
            why = "Formation " +
                  (n >= 0 && n < static_cast<int>(availableFormations.size())
                       ? availableFormations[static_cast<size_t>(n)]
                       : std::to_string(n)) +
                  " is locked: buy it in the SHOP for " +
                  coins(static_cast<int>(FormationManager::getFormationInfo(profile(), n).x));
    };
    team(p1TeamLock, p1TeamCounter);
    formation(p1FormationLock, p1FormationCounter);
    // Side 2's locks count only when a player chooses that side, the same condition update uses
    // for the start button.
    if (!oneSide_) {
        team(p2TeamLock, p2TeamCounter);
        formation(p2FormationLock, p2FormationCounter);
    }
    say(lockReason, why);
    fb::setActive(lockReason, !why.empty());
}

// Reads the locks anew each frame, so the selector buttons need not touch the start button
// themselves.
void ConfigController::update() {
    if (input().keyDown(fb::Key::Escape)) {
        engine().loadScene("Menu-qz");
        return;
    }
    bool locked = shown(p1TeamLock) || shown(p1FormationLock) ||
                  (!oneSide_ && (shown(p2TeamLock) || shown(p2FormationLock)));
    if (auto* g = startButton.get())
        if (auto* b = g->getComponent<fb::ui::Button>()) b->setInteractable(!locked);
}

// The sound is started only when the source is idle, so play is not called again for a tap that
// comes while it is still playing.
void ConfigController::playSfx(const fb::AudioClipPtr& clip) {
    auto* src = gameObject().getComponent<fb::AudioSource>();
    if (!src || !clip) return;
    src->setClip(clip);
    if (!src->isPlaying()) src->play();
}

void ConfigController::fillBars(int team, fb::GameObject* power, fb::GameObject* time, fb::GameObject* aim) {
    TeamSettings s = TeamsManager::getTeamSettings(profile(), team);
    // A divider of 0 is replaced by 1 to avoid dividing by zero. With the default of 10, a setting
    // of 7 fills 0.7 of the bar.
    float divider = barScaleDivider != 0 ? static_cast<float>(barScaleDivider) : 1.0f;
    auto fill = [divider](fb::GameObject* bar, float value) {
        if (auto* img = bar ? bar->getComponent<fb::ui::Image>() : nullptr) img->fillAmount = value / divider;
    };
    fill(power, s.x);
    fill(time, s.y);
    fill(aim, s.z);
}

// A team is open if either source says so: the w of its settings is 1, or the profile holds a 1
// under the team's shop key. The lock may be null; the state is then only logged.
void ConfigController::checkTeamLockState(fb::GameObject* lock, int team) {
    float available = TeamsManager::getTeamSettings(profile(), team).w;
    fb::Log::debug((lock ? lock->name() : std::string("<no lock>")) + " (" + std::to_string(team) +
                   ") state is: " + std::to_string(static_cast<int>(available)));
    bool open = available == 1;
    // A negative team number is looked up as 0, so that the key is never built from a negative
    // index.
    if (!open && profile().getInt(keys::indexed(keys::ShopTeam, team < 0 ? 0 : team), 0) == 1) {
        fb::Log::debug("Player has already purchased this team!");
        open = true;
    }
    if (lock) lock->setActive(!open);
}

// Follows the same two steps as the team check, with the y of the formation's info as the first
// source and the formation's shop key as the second.
void ConfigController::checkFormationLockState(fb::GameObject* lock, int formation) {
    float owned = FormationManager::getFormationInfo(profile(), formation).y;
    fb::Log::debug((lock ? lock->name() : std::string("<no lock>")) + " (" + std::to_string(formation) +
                   ") state is: " + std::to_string(static_cast<int>(owned)));
    bool open = owned == 1;
    if (!open &&
        profile().getInt(keys::indexed(keys::ShopFormation, formation < 0 ? 0 : formation), 0) == 1) {
        fb::Log::debug("Player has already purchased this formation!");
        open = true;
    }
    if (lock) lock->setActive(!open);
}

// Wraps all the counters although a button moves only one. Those already in range are unchanged,
// so one call serves every selector.
void ConfigController::fixCounterLengths() {
    wrap(p1FormationCounter, availableFormations.size());
    wrap(p2FormationCounter, availableFormations.size());
    wrap(p1TeamCounter, availableTeams.size());
    wrap(p2TeamCounter, availableTeams.size());
    wrap(timeCounter, availableTimes.size());
    wrap(selectedFieldIndex, availableFields.size());
}

// The order matters: the counter is wrapped before showTeam uses it as an index, and the lock
// message comes last because it reads the lock that showTeam may have changed.
void ConfigController::stepTeam(int side, int by) {
    playSfx(tapSfx);
    (side == 1 ? p1TeamCounter : p2TeamCounter) += by;
    fixCounterLengths();
    showTeam(side);
    showLockReason();
}

// Redraws only the label and lock of the side that moved, then the message, which may now have to
// name another item.
void ConfigController::stepFormation(int side, int by) {
    playSfx(tapSfx);
    (side == 1 ? p1FormationCounter : p2FormationCounter) += by;
    fixCounterLengths();
    if (side == 1) {
        setText(p1FormationLabel, availableFormations, p1FormationCounter);
        checkFormationLockState(p1FormationLock.get(), p1FormationCounter);
    } else {
        setText(p2FormationLabel, availableFormations, p2FormationCounter);
        checkFormationLockState(p2FormationLock.get(), p2FormationCounter);
    }
    showLockReason();
}

// These wrappers fix the side and the direction, so that each button can be registered as an
// operation without arguments.
void ConfigController::ButtonP1TeamNext() {
    stepTeam(1, 1);
}
void ConfigController::ButtonP1TeamPrevious() {
    stepTeam(1, -1);
}
void ConfigController::ButtonP2TeamNext() {
    stepTeam(2, 1);
}
void ConfigController::ButtonP2TeamPrevious() {
    stepTeam(2, -1);
}
void ConfigController::ButtonP1FormationNext() {
    stepFormation(1, 1);
}
void ConfigController::ButtonP1FormationPrevious() {
    stepFormation(1, -1);
}
void ConfigController::ButtonP2FormationNext() {
    stepFormation(2, 1);
}
void ConfigController::ButtonP2FormationPrevious() {
    stepFormation(2, -1);
}

// Lengths and fields have no locks, so these steps leave the lock message alone.
void ConfigController::ButtonDurationNext() {
    playSfx(tapSfx);
    ++timeCounter;
    fixCounterLengths();
    setText(gameTimeLabel, availableTimes, timeCounter);
}
void ConfigController::ButtonDurationPrevious() {
    playSfx(tapSfx);
    --timeCounter;
    fixCounterLengths();
    setText(gameTimeLabel, availableTimes, timeCounter);
}
void ConfigController::ButtonFieldNext() {
    playSfx(tapSfx);
    ++selectedFieldIndex;
    fixCounterLengths();
    setPicture(fieldIcon, availableFields, selectedFieldIndex);
}
void ConfigController::ButtonFieldPrevious() {
    playSfx(tapSfx);
    --selectedFieldIndex;
    fixCounterLengths();
    setPicture(fieldIcon, availableFields, selectedFieldIndex);
}

// Leaves without writing to the profile, so the choices made on this visit are dropped.
void ConfigController::ButtonBack() {
    playSfx(tapSfx);
    engine().loadScene("Menu-qz");
}

// Relies on update to keep the button unpressable while a lock is shown. Everything is stored
// before a scene is loaded, so the next scene can read the new values.
void ConfigController::ButtonStartGame() {
    playSfx(tapSfx);
    fb::Profile& p = profile();
    p.setInt(keys::PlayerFormation, p1FormationCounter);
    p.setInt(keys::PlayerFlag, p1TeamCounter);
    p.setInt(keys::Player2Formation, p2FormationCounter);
    p.setInt(keys::Player2Flag, p2TeamCounter);
    p.setInt(keys::OpponentFormation, p2FormationCounter);
    p.setInt(keys::OpponentFlag, p2TeamCounter);
    // Where the length selector is hidden the stored length (the main menu's choice) stays.
    if (!oneSide_) {
        // An index outside the list, as with an empty one, stores the full match of 300 seconds.
        // Otherwise the chosen label is converted, for example "3 min" to 180.
        int seconds = timeCounter >= 0 && timeCounter < static_cast<int>(availableTimes.size())
                          ? lengthSeconds(availableTimes[static_cast<size_t>(timeCounter)])
                          : FullMatchSeconds;
        p.setInt(keys::GameTime, seconds);
    }
    // Written in every mode: where the field selector is hidden, this is the 0 that start has set.
    p.setInt(keys::GameField, selectedFieldIndex);
    // The order of the tests decides the scene: a tournament wins over everything, and IsPenalty
    // counts only when GameMode is 0 and crazy mode is off.
    if (isTournamentMode == 1)
        engine().loadScene("Tournament-qz");
    else if (p.getInt(keys::GameMode, 0) != 0 || p.getInt(keys::IsCrazyMode, 0) == 1)
        engine().loadScene("Game-qz");
    else if (p.getInt(keys::IsPenalty, 0) == 1)
        engine().loadScene("Penalty-qz");
    else
        engine().loadScene("Leagues");
}

// The registered names are plain strings, so renaming a method or a field does not rename its
// entry here.
void ConfigController::reflect(fb::Reflection& r) {
    r.op("ButtonP1TeamNext", this, &ConfigController::ButtonP1TeamNext);
    r.op("ButtonP1TeamPrevious", this, &ConfigController::ButtonP1TeamPrevious);
    r.op("ButtonP1FormationNext", this, &ConfigController::ButtonP1FormationNext);
    r.op("ButtonP1FormationPrevious", this, &ConfigController::ButtonP1FormationPrevious);
    r.op("ButtonP2TeamNext", this, &ConfigController::ButtonP2TeamNext);
    r.op("ButtonP2TeamPrevious", this, &ConfigController::ButtonP2TeamPrevious);
    r.op("ButtonP2FormationNext", this, &ConfigController::ButtonP2FormationNext);
    r.op("ButtonP2FormationPrevious", this, &ConfigController::ButtonP2FormationPrevious);
    r.op("ButtonDurationNext", this, &ConfigController::ButtonDurationNext);
    r.op("ButtonDurationPrevious", this, &ConfigController::ButtonDurationPrevious);
    r.op("ButtonFieldNext", this, &ConfigController::ButtonFieldNext);
    r.op("ButtonFieldPrevious", this, &ConfigController::ButtonFieldPrevious);
    r.op("ButtonBack", this, &ConfigController::ButtonBack);
    r.op("ButtonStartGame", this, &ConfigController::ButtonStartGame);
    r.field("isTournamentMode", isTournamentMode);
    r.field("barScaleDivider", barScaleDivider);
    r.field("availableFormations", availableFormations);
    r.field("availableTimes", availableTimes);
    r.field("selectedFieldIndex", selectedFieldIndex);
    r.field("p1FormationCounter", p1FormationCounter);
    r.field("p1TeamCounter", p1TeamCounter);
    r.field("p2FormationCounter", p2FormationCounter);
    r.field("p2TeamCounter", p2TeamCounter);
    r.field("timeCounter", timeCounter);
    r.field("p1TeamLock", p1TeamLock);
    r.field("p2TeamLock", p2TeamLock);
    r.field("p1FormationLock", p1FormationLock);
    r.field("p2FormationLock", p2FormationLock);
}

} // namespace soccer
