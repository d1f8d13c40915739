#include "scenes/SoccerMatchParts.h"

#include "engine/core/Assert.h"
#include "engine/core/Engine.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/render/Palette.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "kit/MenuKit.h"
#include "soccer/AimArt.h"
#include "soccer/GameController.h"
#include "soccer/GameSummaryManager.h"
#include "soccer/PauseManager.h"
#include "soccer/PenaltyModeController.h"
#include "soccer/TeamArt.h"

namespace scenes::soccerparts {

using namespace soccer;
namespace pal = fb::palette;
namespace w = fb::ui::widgets;
using fb::Engine;
using fb::GameObject;
using fb::Vec3;

namespace {

constexpr float PlayZ = -0.5f;

} // namespace

std::shared_ptr<fb::Material> flat(fb::Color c, std::shared_ptr<fb::Texture> tex, bool lit) {
    auto m = fb::Material::create(c, std::move(tex));
    m->lit = lit;
    return m;
}

fb::MeshRenderer& meshObject(GameObject& o, std::shared_ptr<fb::Mesh> mesh, std::shared_ptr<fb::Material> m,
                             int order) {
    auto& r = o.addComponent<fb::MeshRenderer>();
    r.mesh = std::move(mesh);
    r.sharedMaterial = std::move(m);
    r.sortingOrder = order;
    return r;
}

/// The statistics table on the result panel: flags, then goals, shots, passes and shots on goal.
void addSummary(Engine& e, GameObject& card) {
    GameObject& root = e.create("Summary", &card);
    root.addComponent<fb::ui::RectTransform>().setAnchor({0.5f, 0.5f}, {0, 70}, {820, 380});
    auto& sm = card.addComponent<GameSummaryManager>();
    for (int t = 0; t < TeamArt::TeamCount; ++t)
        sm.availableFlags.push_back(TeamArt::flag(t));
    auto flag = [&](const char* name, float x) {
        auto& i = w::image(root, name, nullptr, {0.5f, 0.5f}, {x, 150}, {96, 96});
        i.preserveAspect = true;
        i.raycastTarget = false;
        return &i.gameObject();
    };
    sm.uiP1Flag = flag("P1Flag", -300);
    sm.uiP2Flag = flag("P2Flag", 300);
    struct Row {
        const char* label;
        fb::Ref<fb::GameObject>* p1;
        fb::Ref<fb::GameObject>* p2;
    } rows[] = {{"Goals", &sm.uiP1Goals, &sm.uiP2Goals},
                {"Shots", &sm.uiP1Shoots, &sm.uiP2Shoots},
                {"Passes", &sm.uiP1Pass, &sm.uiP2Pass},
                {"Shots on goal", &sm.uiP1ShootsToGate, &sm.uiP2ShootsToGate}};
    float y = 60;
    for (const Row& r : rows) {
        const std::string n = r.label;
        kit::boldText(root, n + "Label", n, {0.5f, 0.5f}, {0, y}, {420, 60}, 40, pal::TextLight);
        *r.p1 = &kit::boldText(root, n + "P1", "0", {0.5f, 0.5f}, {-300, y}, {160, 60}, 46, pal::GoldLight)
                     .gameObject();
        *r.p2 = &kit::boldText(root, n + "P2", "0", {0.5f, 0.5f}, {300, y}, {160, 60}, 46, pal::GoldLight)
                     .gameObject();
        y -= 66;
    }
}

/// Depth in front of the camera of the 3D buttons: just past the near plane, nearer than the pitch, so a
/// press on a button never reaches a unit.
constexpr float ButtonDepth = 31;

/// A 3D button for `PauseManager`: a box collider named as the button, a face and a label, child of the
/// camera at (x, y) in the camera's own plane.
GameObject& button3d(Engine& e, GameObject& parent, const std::string& name, const std::string& label,
                     float x, float y, float w, float h, fb::Color face, float depth = ButtonDepth) {
    GameObject& b = e.create(name, &parent);
    b.transform().setLocalPosition({x, y, depth});
    b.transform().setLocalRotation(fb::Quat::identity());
    b.addComponent<fb::BoxCollider>().setSize({w, h, 0.1f});
    meshObject(b, fb::Mesh::plane(w, h), flat(face), 20);
    GameObject& t = e.create("Label", &b);
    t.transform().setLocalPosition({0, 0, -0.02f});
    t.transform().setLocalRotation(fb::Quat::identity());
    auto& tm = t.addComponent<fb::TextMesh>();
    tm.text = label;
    tm.characterSize = h * 0.45f;
    tm.bold = true;
    tm.color = pal::TextLight;
    tm.sortingOrder = 21;
    return b;
}

/// The pause button at the top right of the pitch and the pause panel with its buttons, all touched as
/// 3D objects by `PauseManager`.
void addPauseControls(Engine& e, PauseManager& pm, bool tournament) {
    GameObject* camObj = e.findWithTag("MainCamera");
    FB_ASSERT(camObj, "the camera must be built before the pause controls");
    GameObject& cam = *camObj;
    button3d(e, cam, "PauseBtn", "II", 3.7f, 5.3f, 1.2f, 1.0f, pal::withAlpha(pal::Navy, 0.9f));
    GameObject& plane = e.create("PausePlane", &cam);
    plane.transform().setLocalPosition({0, 0, ButtonDepth + 0.3f});
    plane.transform().setLocalRotation(fb::Quat::identity());
    plane.addComponent<fb::BoxCollider>().setSize({9.4f, 17, 0.1f});
    meshObject(plane, fb::Mesh::plane(9.4f, 17), flat(pal::withAlpha(fb::Color::black(), 0.6f)), 19);
    GameObject& title = e.create("Title", &plane);
    title.transform().setLocalPosition({0, 3.6f, -0.35f});
    title.transform().setLocalRotation(fb::Quat::identity());
    auto& tm = title.addComponent<fb::TextMesh>();
    tm.text = "Paused";
    tm.characterSize = 1.1f;
    tm.bold = true;
    tm.color = pal::GoldLight;
    tm.sortingOrder = 21;
    button3d(e, plane, "ResumeBtn", "Resume", 0, 1.8f, 5, 1.2f, pal::Green, -0.3f);
    button3d(e, plane, "RestartBtn", "Restart", 0, 0.2f, 5, 1.2f, pal::Teal, -0.3f);
    button3d(e, plane, "MenuBtn", "Menu", 0, -1.4f, 5, 1.2f, pal::Coral, -0.3f);
    if (tournament)
        button3d(e, plane, "ContinueTournamentBtn", "Tournament", 0, -3.0f, 5, 1.2f, pal::Gold, -0.3f);
    plane.setActive(false);
    pm.pausePlane = &plane;
}

/// The shoot-out's extras: every kick goes at the positive-X goal, so the "Player" side's trigger moves
/// beside the other one there (only the one opened for the kick is live); ten lights under the score
/// card, five a side; the hint arrow by the human keeper's spot.
void addPenaltyParts(Engine& e, GameObject& ref) {
    auto& pm = ref.addComponent<PenaltyModeController>();
    GameObject* own = e.findWithTag("playerGoalTrigger");
    GameObject* other = e.findWithTag("opponentGoalTrigger");
    if (own && other) own->transform().setPosition(other->transform().position());
    pm.playerGoalTrigger = own;
    pm.opponentGoalTrigger = other;
    GameObject* card = e.find("Canvas/ScoreCard");
    FB_ASSERT(card, "build the match display before the penalty lights");
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < 5; ++i) {
            const float x = (side == 0 ? -330.0f : 330.0f) + (i - 2) * 56.0f;
            auto& light = w::image(*card, (side == 0 ? "P1Light" : "P2Light") + std::to_string(i + 1),
                                   nullptr, {0.5f, 0.5f}, {x, -62}, {40, 40});
            light.raycastTarget = false;
            (side == 0 ? pm.player1Lights : pm.player2Lights).emplace_back(&light.gameObject());
        }
    // The time bars mean nothing in a shoot-out; the lights stand where they were.
    for (const char* bar : {"P1TimeBar", "P1TimeBarBack", "P2TimeBar", "P2TimeBarBack"})
        if (GameObject* b = e.find(std::string("Canvas/ScoreCard/") + bar)) b->setActive(false);
    GameObject& arrow = e.create("PenaltyHelperArrow");
    arrow.setTag("PenaltyHelperArrow");
    const Vec3 gk = GameController::penaltyKickGKPosition;
    arrow.transform().setPosition({gk.x - 1.6f, gk.y, PlayZ - 0.6f});
    meshObject(arrow, fb::Mesh::plane(1.4f, 3.2f), flat(pal::GoldLight, AimArt::arrow()), 8);
}

} // namespace scenes::soccerparts
