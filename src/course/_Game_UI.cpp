/*
 * Shows the game manager's state in the scene's texts, name tags and score rows; it reads the
 * manager and writes nothing back to it. Only the name tags are followed frame by frame. The other
 * displays are snapshots that change when their method is called, so whoever changes strokes,
 * scores or the hole has to call the matching update afterwards. The hole score pop-up runs as a
 * sequence over several frames, and one handle makes sure that a single one is active.
 */
#include "course/_Game_UI.h"

#include "course/_Game_Manager.h"
#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

namespace course {

namespace {
// Gives null when the row, the child or its text component is absent, so callers need just one
// check.
fb::ui::Text* childText(fb::GameObject* row, const char* name) {
    fb::GameObject* c = row ? row->findChild(name) : nullptr;
    return c ? c->getComponent<fb::ui::Text>() : nullptr;
}
} // namespace

void _Game_UI::awake() {
    // An object with this tag takes precedence over the reference set through reflection, which
    // stays only when no such object is found.
    if (fb::GameObject* o = engine().findWithTag("StrokeText")) strokeText = o->getComponent<fb::ui::Text>();
}

// Runs late so that the tags are placed after the frame's updates. In single player it returns
// before touching any tag.
void _Game_UI::lateUpdate() {
    _Game_Manager* gm = gameManager.get();
    if (!gm || !gm->isMultiplayer || gm->playerCount < 1) return;
    size_t n = std::min(gm->players.size(), playerNameTags.size());
    for (size_t i = 0; i < n; ++i) {
        fb::TextMesh* tag = playerNameTags[i].get();
        if (!tag) continue;
        fb::GameObject* ball = gm->ballObject(static_cast<int>(i));
        // Hiding is undone further down: once the player has a ball in play again, the tag comes
        // back without another call.
        if (gm->players[i].sunkBall || !ball) {
            tag->gameObject().setActive(false);
            continue;
        }
        // Balls wait on the tee side by side in pairs: the second of a pair wears its tag below the ball,
        // so two names never run into each other.
        float above = i % 2 == 0 ? 0.5f : -0.5f;
        tag->transform().setPosition(ball->transform().position() + fb::Vec3{0, above, 0});
        tag->gameObject().setActive(true);
    }
}

// Copies the names, so a later change of name needs another call. Players beyond the number of
// tags go without one.
void _Game_UI::SetPlayerNameTags() {
    _Game_Manager* gm = gameManager.get();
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

// Rebuilds the whole text on each call. Every entry begins with a line break, so the text opens
// with an empty line; a player Ann with 3 strokes reads "Ann's Stroke: 3/" and then the stroke
// limit, with size tags round the 3.
void _Game_UI::UpdatePlayerStrokeUI() {
    _Game_Manager* gm = gameManager.get();
    fb::ui::Text* t = strokeText.get();
    if (!gm || !t) return;
    const std::string limit = "/" + std::to_string(_Game_Manager::StrokeLimit);
    t->text.clear();
    for (const auto& p : gm->players) {
        std::string label = gm->isMultiplayer ? p.name + "'s Stroke: " : "Strokes: ";
        t->text += "\n" + label + "<size=30>" + std::to_string(p.strokes) + "</size>" + limit;
    }
}

// Refreshes the totals only; names, colours and which rows are visible come from
// SetScoreBoardPlayers.
void _Game_UI::SetScoreBoard() {
    if (auto* b = scoreBoard.get()) b->setActive(true);
    UpdateScoreBoardPlayers();
}

void _Game_UI::HideScoreBoard() {
    if (auto* b = scoreBoard.get()) b->setActive(false);
}

void _Game_UI::UpdateScoreBoardPlayers() {
    _Game_Manager* gm = gameManager.get();
    if (!gm) return;
    for (int i = 0; i < gm->playerCount && i < static_cast<int>(playerScores.size()); ++i) {
        if (i >= static_cast<int>(gm->players.size())) break;
        // Summed afresh from the list, so repeated calls don't add up: scores of 3, 4 and 2 show 9
        // each time.
        int total = 0;
        for (int s : gm->players[static_cast<size_t>(i)].scores)
            total += s;
        if (auto* t = childText(playerScores[static_cast<size_t>(i)].get(), "TotalScore"))
            t->text = std::to_string(total);
    }
}

void _Game_UI::SetScoreBoardPlayers() {
    _Game_Manager* gm = gameManager.get();
    if (!gm) return;
    // Goes over the rows rather than the players, so that surplus rows are hidden. Single player
    // keeps the first row alone, labelled "Score" in place of a name.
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
        // The colour is copied once; a ball recoloured later needs another call.
        if (image && sprite) image->color = sprite->color;
    }
}

void _Game_UI::SetTurnText(const std::string& text) {
    if (auto* t = playerTurnText.get()) t->text = text;
}

void _Game_UI::SetHoleScoreText(const std::string& text) {
    if (auto* t = holeScoreText.get()) t->text = text;
}

void _Game_UI::UpdateHoleInfo() {
    _Game_Manager* gm = gameManager.get();
    auto* t = holeText.get();
    if (!gm || !t) return;
    // A hole count of 0 is shown as 1, so the text never says "of 0".
    t->text = "Hole " + std::to_string(gm->curHole) + " of " + std::to_string(std::max(gm->holeCount, 1));
}

void _Game_UI::BeginHoleScorePopUp() {
    // Two sequences would pull the same scale in opposite directions, so a running one is stopped
    // first. The new one starts again from scale 0.
    if (popUp_) stopSequence(popUp_);
    popUp_ = startSequence(HoleScoreTextPopUp());
}

fb::Sequence _Game_UI::HoleScoreTextPopUp() {
    fb::ui::Text* t = holeScoreText.get();
    if (!t) co_return;
    // The text may be destroyed while the sequence is suspended, so after the first wait only this
    // reference is used, checked each time, and not the raw pointer.
    fb::Ref<fb::ui::Text> ref(t);
    auto scaleX = [&] { return ref ? ref->transform().localScale().x : 1.0f; };
    auto setScale = [&](float s) {
        if (ref) ref->transform().setLocalScale({s, s, 1});
    };
    // Shrunk before it is activated, so the text doesn't flash up at its old size.
    setScale(0);
    t->gameObject().setActive(true);
    while (ref && scaleX() < 0.99f) {
        float s = scaleX();
        // Covers a share of the remaining way each frame: at 0.02 s a frame that is a fifth,
        // giving 0.2, 0.36, 0.488 and so on. The cap of 1 keeps a long frame from overshooting.
        // The scale only creeps up on 1, hence the loop's limit of 0.99.
        setScale(s + (1 - s) * std::min(1.0f, time().deltaTime() * 10));
        co_await fb::NextFrame();
    }
    co_await fb::Wait(0.5);
    while (ref && scaleX() > 0.01f) {
        float s = scaleX();
        setScale(s - s * std::min(1.0f, time().deltaTime() * 10));
        co_await fb::NextFrame();
    }
    // The shrinking stops just short of zero, so deactivating the object is what removes the last
    // speck.
    if (ref) ref->gameObject().setActive(false);
}

// The turn text, hole score text, hole info and pop-up methods are not registered as ops here.
void _Game_UI::reflect(fb::Reflection& r) {
    r.op("SetPlayerNameTags", this, &_Game_UI::SetPlayerNameTags);
    r.op("UpdatePlayerStrokeUI", this, &_Game_UI::UpdatePlayerStrokeUI);
    r.op("SetScoreBoard", this, &_Game_UI::SetScoreBoard);
    r.op("UpdateScoreBoardPlayers", this, &_Game_UI::UpdateScoreBoardPlayers);
    r.op("SetScoreBoardPlayers", this, &_Game_UI::SetScoreBoardPlayers);
    r.op("HideScoreBoard", this, &_Game_UI::HideScoreBoard);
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
}

} // namespace course
