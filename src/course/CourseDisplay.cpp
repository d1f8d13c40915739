/*
 * Shows the state of the round that `gameManager` holds: turn line, stroke list, name tags, score
 * board, hole line and pop-up. Mostly the manager changes its own state first and then calls a
 * method here, which reads the players back and writes the texts. Two jobs run each frame instead:
 * lateUpdate places the name tags round the balls, and update writes the countdown once the course
 * is over. The pop-up runs as a sequence over several frames, with at most one kept going.
 */
#include "course/CourseDisplay.h"

#include "course/CourseManager.h"
#include "engine/core/Engine.h"
#include "engine/render/Fonts.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

namespace course {

namespace {
// A null row, a missing child and a child without a text all come back as null, so callers need
// only one test.
fb::ui::Text* childText(fb::GameObject* row, const char* name) {
    fb::GameObject* c = row ? row->findChild(name) : nullptr;
    return c ? c->getComponent<fb::ui::Text>() : nullptr;
}
} // namespace

// A tagged object replaces whatever `strokeText` was set to, even with null if it carries no text.
// Without one the set reference stays.
void CourseDisplay::awake() {
    if (fb::GameObject* o = engine().findWithTag("StrokeText")) strokeText = o->getComponent<fb::ui::Text>();
}

// The caller must pass an index whose tag exists. The width is kept per text alone, so changing
// the font size, weight or character size at run time has no effect on it until the text changes
// too.
fb::Vec2 CourseDisplay::tagSize(size_t i) {
    fb::TextMesh* tag = playerNameTags[i].get();
    if (tagWidths_.size() <= i) tagWidths_.resize(i + 1);
    auto& [text, width] = tagWidths_[i];
    if (text != tag->text || width < 0) {
        fb::Fonts::Style style;
        style.size = tag->fontSize;
        style.bold = tag->bold;
        fb::Vec2 px = fb::Fonts::measure(tag->text, style);
        text = tag->text;
        // Pixels become world units through the shape of the text: 120 x 40 pixels at a character
        // size of 0.2 is 3 x 0.2 = 0.6 wide. Text measured with no height gets width 0 instead of
        // a division by zero.
        width = px.y > 0 ? px.x / px.y * tag->characterSize : 0;
    }
    return {width, tag->characterSize};
}

void CourseDisplay::lateUpdate() {
    CourseManager* gm = gameManager.get();
    if (!gm || !gm->isMultiplayer || gm->playerCount < 1) return;
    size_t n = std::min(gm->players.size(), playerNameTags.size());
    // The balls in play, which no tag may cover.
    std::vector<fb::Vec2>& balls = ballsInPlay_;
    balls.clear();
    // Goes over all players, not just the first `n`, because a ball without a tag of its own must
    // still stay uncovered.
    for (size_t i = 0; i < gm->players.size(); ++i)
        if (fb::GameObject* b = gm->ballObject(static_cast<int>(i));
            b && b->activeInHierarchy() && !gm->players[i].sunkBall)
            balls.push_back(b->transform().position().xy());
    std::vector<TagBox>& placed = placedTags_;
    placed.clear();
    // Two boxes collide only when they overlap on both axes; boxes that just touch count as clear.
    auto clear = [&](const TagBox& box) {
        for (const TagBox& o : placed)
            if (std::fabs(o.centre.x - box.centre.x) < o.half.x + box.half.x &&
                std::fabs(o.centre.y - box.centre.y) < o.half.y + box.half.y)
                return false;
        // Measures from the ball's centre to the nearest point of the box, 0 when the centre is
        // inside. With a half size of 0.4 x 0.1 and a ball 0.5 across and 0.3 up, dx is 0.1 and dy
        // 0.2; their squares sum to 0.05, just over 0.22 squared (0.0484), so the spot is clear.
        for (fb::Vec2 b : balls) {
            float dx = std::max(0.0f, std::fabs(b.x - box.centre.x) - box.half.x);
            float dy = std::max(0.0f, std::fabs(b.y - box.centre.y) - box.half.y);
            if (dx * dx + dy * dy < TagBallRoom * TagBallRoom) return false;
        }
        return true;
    };
    // Player order is also priority: a tag avoids those placed before it, and later ones have to
    // give way.
    for (size_t i = 0; i < n; ++i) {
        fb::TextMesh* tag = playerNameTags[i].get();
        if (!tag) continue;
        fb::GameObject* ball = gm->ballObject(static_cast<int>(i));
        // A hidden tag is not added to `placed`, so it takes no room from the others.
        if (gm->players[i].sunkBall || !ball || !ball->activeInHierarchy()) {
            tag->gameObject().setActive(false);
            continue;
        }
        // Over the ball where there is room, else under it, then a step further out each way.
        fb::Vec2 at = ball->transform().position().xy();
        // Both boxes carry the padding, so two texts in clear spots stay at least 0.06 apart on
        // one axis.
        fb::Vec2 half = tagSize(i) / 2 + fb::Vec2{TagPadding, TagPadding};
        // The tag's own ball is in `balls` as well. A tag with a character size above 0.4 has a
        // half height above 0.23, which comes within 0.22 of its ball at 0.45, so it moves on to
        // the slots further out.
        size_t chosen = 0;
        while (chosen < TagSlots.size() && !clear({at + fb::Vec2{0, TagSlots[chosen]}, half}))
            ++chosen;
        // With no clear slot the tag goes over its ball and may overlap, rather than vanish.
        if (chosen == TagSlots.size()) chosen = 0;
        fb::Vec2 centre = at + fb::Vec2{0, TagSlots[chosen]};
        placed.push_back({centre, half});
        tag->transform().setPosition({centre.x, centre.y, ball->transform().position().z});
        tag->gameObject().setActive(true);
    }
}

// Needs the players' names filled in. A changed text makes tagSize measure that tag again in the
// next lateUpdate.
void CourseDisplay::SetPlayerNameTags() {
    CourseManager* gm = gameManager.get();
    if (!gm) return;
    for (int i = 0; i < gm->playerCount && i < static_cast<int>(playerNameTags.size()); ++i) {
        fb::TextMesh* tag = playerNameTags[static_cast<size_t>(i)].get();
        if (!tag || i >= static_cast<int>(gm->players.size())) continue;
        tag->gameObject().setActive(true);
        tag->text = gm->players[static_cast<size_t>(i)].name;
        // A shadow copy under the tag, when the scene gave it one.
        if (fb::GameObject* s = tag->gameObject().findChild("Shadow"))
            if (auto* t = s->getComponent<fb::TextMesh>()) t->text = tag->text;
    }
}

// Rebuilds the whole list from the players. Every entry begins with a line break, so the text
// opens with an empty line.
void CourseDisplay::UpdatePlayerStrokeUI() {
    CourseManager* gm = gameManager.get();
    fb::ui::Text* t = strokeText.get();
    if (!gm || !t) return;
    const std::string limit = "/" + std::to_string(CourseManager::StrokeLimit);
    t->text.clear();
    for (const auto& p : gm->players) {
        std::string label = gm->isMultiplayer ? p.name + "'s Stroke: " : "Strokes: ";
        t->text += "\n" + label + "<size=30>" + std::to_string(p.strokes) + "</size>" + limit;
    }
}

// Totals are summed when the board is opened; a board already on show keeps its figures until this
// or UpdateScoreBoardPlayers runs again.
void CourseDisplay::SetScoreBoard() {
    fb::setActive(scoreBoard, true);
    UpdateScoreBoardPlayers();
}

void CourseDisplay::HideScoreBoard() {
    fb::setActive(scoreBoard, false);
}

void CourseDisplay::ToggleScoreBoard() {
    CourseManager* gm = gameManager.get();
    // Once the course is over the board carries the result, so the toggle must not close it.
    if (gm && gm->courseFinished) return;
    fb::GameObject* b = scoreBoard.get();
    if (b && b->activeSelf())
        HideScoreBoard();
    else
        SetScoreBoard();
}

// Relies on the final scores being recorded already, since winners() sums them. The close button
// goes even when there is no result text.
void CourseDisplay::ShowResult() {
    CourseManager* gm = gameManager.get();
    if (!gm) return;
    fb::setActive(scoreBoardClose, false);
    fb::ui::Text* t = resultText.get();
    if (!t) return;
    std::vector<std::string> best = gm->winners();
    if (!gm->isMultiplayer || best.empty()) {
        t->text = "Round complete!";
        return;
    }
    std::string names = best[0];
    // The last name is joined with "and", the ones before it with commas: three names give "Ann,
    // Bo and Cy tie!".
    for (size_t i = 1; i < best.size(); ++i)
        names += (i + 1 == best.size() ? " and " : ", ") + best[i];
    t->text = names + (best.size() == 1 ? " wins!" : " tie!");
}

void CourseDisplay::update() {
    CourseManager* gm = gameManager.get();
    fb::ui::Text* t = countdownText.get();
    if (!gm || !t || !gm->courseFinished) return;
    // Rounding up makes 4.2 seconds read 5, and 0 appears only when the time has run out.
    int left = std::max(static_cast<int>(std::ceil(gm->secondsToMenu())), 0);
    // The line is made anew only when the count changes.
    if (left != countdownSeconds_ || countdownLine_.empty()) {
        countdownSeconds_ = left;
        countdownLine_ = "Back to the menu in " + std::to_string(left);
    }
    if (t->text != countdownLine_) t->text = countdownLine_;
}

void CourseDisplay::UpdateScoreBoardPlayers() {
    CourseManager* gm = gameManager.get();
    if (!gm) return;
    for (int i = 0; i < gm->playerCount && i < static_cast<int>(playerScores.size()); ++i) {
        if (i >= static_cast<int>(gm->players.size())) break;
        int total = 0;
        for (int s : gm->players[static_cast<size_t>(i)].scores)
            total += s;
        if (auto* t = childText(playerScores[static_cast<size_t>(i)].get(), "TotalScore"))
            t->text = std::to_string(total);
    }
}

// Must run after the players have their balls, as the row pictures copy the balls' colours once
// and do not follow later changes. Single player uses the first row only, labelled "Score" in
// place of a name.
void CourseDisplay::SetScoreBoardPlayers() {
    CourseManager* gm = gameManager.get();
    if (!gm) return;
    for (size_t i = 0; i < playerScores.size(); ++i) {
        fb::GameObject* row = playerScores[i].get();
        if (!row) continue;
        bool shown = gm->isMultiplayer ? i < gm->players.size() : i == 0;
        row->setActive(shown);
        if (!shown) continue;
        if (auto* t = childText(row, "Name")) t->text = gm->isMultiplayer ? gm->players[i].name : "Score";
        // The row's ball picture, when it has one, wears the player's ball colour.
        fb::GameObject* dot = row->findChild("Ball");
        fb::GameObject* ball = gm->ballObject(static_cast<int>(i));
        auto* image = dot ? dot->getComponent<fb::ui::Image>() : nullptr;
        auto* sprite = ball ? ball->getComponent<fb::SpriteRenderer>() : nullptr;
        if (image && sprite) image->color = sprite->color;
    }
}

void CourseDisplay::SetTurnText(const std::string& text) {
    if (auto* t = playerTurnText.get()) t->text = text;
}

void CourseDisplay::SetHoleScoreText(const std::string& text) {
    if (auto* t = holeScoreText.get()) t->text = text;
}

void CourseDisplay::UpdateHoleInfo() {
    CourseManager* gm = gameManager.get();
    auto* t = holeText.get();
    if (!gm || !t) return;
    // A course in which no holes were found still reads "Hole 1 of 1".
    t->text = "Hole " + std::to_string(gm->curHole) + " of " + std::to_string(std::max(gm->holeCount, 1));
}

// The running pop-up is stopped first; otherwise two sequences would pull the scale of the same
// text in different directions.
void CourseDisplay::BeginHoleScorePopUp() {
    if (popUp_) stopSequence(popUp_);
    popUp_ = startSequence(HoleScoreTextPopUp());
}

// Grows the text from nothing, holds it half a second, shrinks it and hides it. The reference is
// tested again after each wait because the text may be destroyed in between.
fb::Sequence CourseDisplay::HoleScoreTextPopUp() {
    fb::ui::Text* t = holeScoreText.get();
    if (!t) co_return;
    fb::Ref<fb::ui::Text> ref(t);
    auto scaleX = [&] { return ref ? ref->transform().localScale().x : 1.0f; };
    auto setScale = [&](float s) {
        if (ref) ref->transform().setLocalScale({s, s, 1});
    };
    // Scaled to zero before it is switched on, so the text does not flash up at the size it had
    // before.
    setScale(0);
    t->gameObject().setActive(true);
    while (ref && scaleX() < 0.99f) {
        float s = scaleX();
        // Each frame closes a share of the remaining gap: at 0.02 seconds a frame that is 20%, so
        // the scale goes 0, 0.2, 0.36 and passes 0.99 after 21 frames. The cap at 1 stops a frame
        // longer than 0.1 seconds from overshooting. The gap never quite closes by itself, hence
        // the 0.99 and 0.01 limits.
        setScale(s + (1 - s) * std::min(1.0f, time().deltaTime() * 10));
        co_await fb::NextFrame();
    }
    co_await fb::Wait(0.5);
    while (ref && scaleX() > 0.01f) {
        float s = scaleX();
        setScale(s - s * std::min(1.0f, time().deltaTime() * 10));
        co_await fb::NextFrame();
    }
    if (ref) ref->gameObject().setActive(false);
}

// The tag widths, countdown line and pop-up id are left out, being working state that is rebuilt
// as the display runs.
void CourseDisplay::reflect(fb::Reflection& r) {
    r.op("SetPlayerNameTags", this, &CourseDisplay::SetPlayerNameTags);
    r.op("UpdatePlayerStrokeUI", this, &CourseDisplay::UpdatePlayerStrokeUI);
    r.op("SetScoreBoard", this, &CourseDisplay::SetScoreBoard);
    r.op("UpdateScoreBoardPlayers", this, &CourseDisplay::UpdateScoreBoardPlayers);
    r.op("SetScoreBoardPlayers", this, &CourseDisplay::SetScoreBoardPlayers);
    r.op("HideScoreBoard", this, &CourseDisplay::HideScoreBoard);
    r.op("ToggleScoreBoard", this, &CourseDisplay::ToggleScoreBoard);
    r.field("courseName", courseName);
    r.field("courseInfo", courseInfo);
    r.field("strokeText", strokeText);
    r.field("powerBar", powerBar);
    r.field("holeScoreText", holeScoreText);
    r.field("playerTurnText", playerTurnText);
    r.field("playerNameTags", playerNameTags);
    r.field("scoreBoard", scoreBoard);
    r.field("playerScores", playerScores);
    r.field("gameManager", gameManager);
    r.field("holeText", holeText);
    r.field("scoreBoardClose", scoreBoardClose);
    r.field("resultText", resultText);
    r.field("countdownText", countdownText);
}

} // namespace course
