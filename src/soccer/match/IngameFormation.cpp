/*
 * Lets a side choose its formation from a board of buttons during a match. onEnable reads which
 * formations are owned, dims and locks the others, and puts the tick on the stored choice. From
 * then on each update looks for a lifted finger or mouse button, casts a ray from the camera and,
 * on a formation button, moves the tick and stores the number. formationChangeRequestID in
 * MatchState says whose choice it is, 1 or 2, and so which key is read for the tick and written on
 * a choice.
 */
#include "soccer/match/IngameFormation.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/physics3d/Collider3D.h"
#include "engine/physics3d/Physics3D.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "services/StoredKeys.h"
#include "soccer/match/MatchState.h"
#include "soccer/teams/FormationManager.h"

namespace soccer {

namespace keys = services::keys;

namespace {

/// "BtnFormation-01" .. "BtnFormation-05" give 0 .. 4; any other name -1.
int formationOfButton(const std::string& name) {
    static const std::string prefix = "BtnFormation-0";
    // The length must match exactly, so a name with two digits after the prefix is refused.
    // "BtnFormation-03" gives '3' - '1' = 2, while a last character of '0' or '6' falls outside 0
    // to 4 and gives -1.
    if (name.size() != prefix.size() + 1 || name.compare(0, prefix.size(), prefix) != 0) return -1;
    const int n = name.back() - '1';
    return n >= 0 && n < 5 ? n : -1;
}

} // namespace

void IngameFormation::onEnable() {
    FetchFormations();
}

void IngameFormation::setOwned(fb::GameObject& button, bool owned) {
    const float alpha = owned ? 1.0f : 0.5f;
    if (auto* r = button.getComponent<fb::MeshRenderer>()) r->material().color = fb::Color(1, 1, 1, alpha);
    // The labels fade with the face, so a locked button reads as one dimmed piece.
    std::vector<fb::TextMesh*> labels;
    button.getComponentsInChildren(labels, true);
    for (fb::TextMesh* t : labels)
        t->color.a = alpha;
    if (fb::GameObject* lock = button.findChild("Lock")) lock->setActive(!owned);
    // Ownership is enforced here: touchManager does not check it, and relies on a locked button
    // having no enabled collider for its ray to hit.
    for (fb::Collider3D* c : button.getComponents<fb::Collider3D>())
        c->setEnabled(owned);
}

void IngameFormation::FetchFormations() {
    MatchState& match = MatchState::of(engine());
    const fb::Profile& p = profile();
    for (int i = 0; i < FormationManager::formations; ++i) {
        // Either source is enough: a formation whose info has y equal to 1, or one whose shop key
        // is stored as 1. A key that was never stored counts as not bought.
        const bool owned = FormationManager::getFormationInfo(p, i).y == 1 ||
                           p.getInt(keys::indexed(keys::ShopFormation, i), 0) == 1;
        if (i >= static_cast<int>(availableFormationButtons.size()) || !availableFormationButtons[i]) {
            // A missing button costs only its own entry; the loop goes on, so the remaining
            // formations still get their state.
            fb::Log::warn("IngameFormation: no button for formation " + std::to_string(i));
            continue;
        }
        setOwned(*availableFormationButtons[static_cast<size_t>(i)], owned);
    }
    player1Formation = FormationManager::storedFormation(p, keys::PlayerFormation);
    player2Formation = FormationManager::storedFormation(p, keys::Player2Formation);
    fb::Log::info("formationChangeRequestID: " + std::to_string(match.formationChangeRequestID));
    fb::Log::info("player1FormationID: " + std::to_string(player1Formation) +
                  " | player2FormationID: " + std::to_string(player2Formation));
    // With any other request number the tick is left alone.
    if (match.formationChangeRequestID == 2)
        tickOn(player2Formation);
    else if (match.formationChangeRequestID == 1)
        tickOn(player1Formation);
}

void IngameFormation::tickOn(int formation) {
    // This covers a number outside the list as well as an empty slot within it, either of which
    // would otherwise be dereferenced below.
    if (formation < 0 || formation >= static_cast<int>(availableFormationButtons.size()) ||
        !availableFormationButtons[static_cast<size_t>(formation)]) {
        fb::Log::warn("IngameFormation: the stored formation " + std::to_string(formation) +
                      " has no button; the tick stays where it is");
        return;
    }
    moveTickToPosition(availableFormationButtons[static_cast<size_t>(formation)]->transform().position());
}

void IngameFormation::moveTickToPosition(fb::Vec3 newPos) {
    if (!tickGo) return;
    std::vector<fb::Renderer*> renderers;
    tickGo->getComponentsInChildren(renderers, true);
    // Moving alone would not show a tick whose renderers are off, so they are switched on with
    // each move.
    for (fb::Renderer* r : renderers)
        r->setEnabled(true);
    tickGo->transform().setPosition(newPos + fb::Vec3{0, 0, -1});
}

void IngameFormation::update() {
    touchManager();
    if (requestByLabel)
        if (auto* t = requestByLabel->getComponentInChildren<fb::TextMesh>(true))
            t->text = "(Player " + std::to_string(MatchState::of(engine()).formationChangeRequestID) + ")";
}

void IngameFormation::touchManager() {
    const fb::Input& in = input();
    fb::Vec2 at;
    // Only the first touch is looked at, and only in the frame it ends. Without such a touch the
    // mouse button's release is tried, so both kinds of input share the ray below.
    if (in.touchCount() > 0 && in.touch(0).phase == fb::TouchPhase::Ended)
        at = in.touch(0).position;
    else if (in.mouseButtonUp(0))
        at = in.mousePosition();
    else
        return;
    fb::Camera* cam = fb::Camera::main(engine());
    if (!cam) return;
    ray = cam->screenPointToRay(at);
    hitInfo = fb::Physics3D::raycast(engine(), ray, fb::Physics3D::NoLimit, false);
    if (!hitInfo || !hitInfo->gameObject) return;
    const int f = formationOfButton(hitInfo->gameObject->name());
    // Hits on anything that is not a formation button end here, before the tick or the stored
    // choice is touched.
    if (f < 0) return;
    moveTickToPosition(hitInfo->gameObject->transform().position());
    saveNewFormationSetting(f);
}

// Writes just the profile key. player1Formation and player2Formation keep what the last
// FetchFormations read, so they follow a new choice only when it runs again.
void IngameFormation::saveNewFormationSetting(int newFormationID) {
    MatchState& match = MatchState::of(engine());
    fb::Profile& p = profile();
    if (match.formationChangeRequestID == 1)
        p.setInt(keys::PlayerFormation, newFormationID);
    else if (match.formationChangeRequestID == 2)
        p.setInt(keys::Player2Formation, newFormationID);
    fb::Log::info("New formation setting has been saved for Player " +
                  std::to_string(match.formationChangeRequestID) +
                  " | Formation ID: " + std::to_string(newFormationID));
}

void IngameFormation::reflect(fb::Reflection& r) {
    r.op("FetchFormations", this, &IngameFormation::FetchFormations);
    r.op("saveNewFormationSetting", this, &IngameFormation::saveNewFormationSetting);
    // Bound to the shared match state and not to a member, so a script that sets this field
    // changes the side that the tick, the label and the saving use.
    r.field("formationChangeRequestID", MatchState::of(engine()).formationChangeRequestID);
    r.field("availableFormationButtons", availableFormationButtons);
    r.field("tickGo", tickGo);
    r.field("requestByLabel", requestByLabel);
    r.field("player1Formation", player1Formation);
    r.field("player2Formation", player2Formation);
}

} // namespace soccer
