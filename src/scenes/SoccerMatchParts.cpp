#include "scenes/SoccerMatchParts.h"

#include "engine/base/Assert.h"
#include "engine/core/Engine.h"
#include "engine/image/Image.h"
#include "engine/image/PictureCache.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/render/Palette.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "kit/EconomyArt.h"
#include "kit/FineTurn.h"
#include "kit/MenuKit.h"
#include "kit/ReplayButtons.h"
#include "kit/SteadyAim.h"
#include "soccer/art/AimArt.h"
#include "soccer/art/SoccerArt.h"
#include "soccer/art/TeamArt.h"
#include "soccer/match/GameController.h"
#include "soccer/match/GameSummaryManager.h"
#include "soccer/match/IngameFormation.h"
#include "soccer/match/MatchExit.h"
#include "soccer/match/MatchState.h"
#include "soccer/match/PauseManager.h"
#include "soccer/match/PenaltyModeController.h"
#include "soccer/match/ScreenPin.h"
#include "soccer/teams/FormationManager.h"

#include <cmath>
#include <map>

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
    root.addComponent<fb::ui::RectTransform>().setAnchor({0.5f, 0.5f}, {0, -170}, {820, 380});
    auto& sm = card.addComponent<GameSummaryManager>();
    sm.availableFlags = fb::LazyList<fb::Sprite>(TeamArt::TeamCount, [](int t) { return TeamArt::flag(t); });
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

/// Depth in front of the camera of the 3D buttons: nearer than the pitch, so a
/// press on a button never reaches a unit.
constexpr float ButtonDepth = 31;

/// A 3D button for `PauseManager`: a box collider named as the button, a face and a label, child of the
/// camera at (x, y) in the camera's own plane; the face draws at sorting order `order`, the label above.
GameObject& button3d(Engine& e, GameObject& parent, const std::string& name, const std::string& label,
                     float x, float y, float w, float h, fb::Color face, float depth = ButtonDepth,
                     int order = 20) {
    GameObject& b = e.create(name, &parent);
    b.transform().setLocalPosition({x, y, depth});
    b.transform().setLocalRotation(fb::Quat::identity());
    b.addComponent<fb::BoxCollider>().setSize({w, h, 0.1f});
    meshObject(b, fb::Mesh::plane(w, h), flat(face), order);
    GameObject& t = e.create("Label", &b);
    // A tenth of a unit in front of the face: less is lost in the depth buffer's rounding at this distance.
    t.transform().setLocalPosition({0, 0, -0.1f});
    t.transform().setLocalRotation(fb::Quat::identity());
    auto& tm = t.addComponent<fb::TextMesh>();
    tm.text = label;
    tm.characterSize = h * 0.45f;
    tm.bold = true;
    tm.color = pal::TextLight;
    tm.sortingOrder = order + 1;
    return b;
}

namespace {

/// The version of the formation picker's drawings kept in the PictureCache: bump it when they change.
constexpr uint32_t PickerArtVersion = 1;

/// The own half of the pitch seen as on the screen (the halfway line at the top), with the five spots of
/// `formation`: the keeper's spot gold, the others white. `yRight` is +1 when world +Y runs to the right
/// of the screen, else -1.
std::shared_ptr<fb::Texture> formationPicture(int formation, float yRight) {
    static std::map<std::pair<int, float>, std::shared_ptr<fb::Texture>> cache;
    auto& slot = cache[{formation, yRight}];
    if (slot) return slot;
    const std::string name =
        "SoccerFormation" + std::to_string(formation) + (yRight > 0 ? "-right" : "-left");
    fb::Image img = fb::PictureCache::get(name, PickerArtVersion, [&] {
        constexpr int W = 192, H = 232;
        constexpr float M = 14;                 // margin inside the card
        constexpr float Bottom = H - 46.0f;     // the goal line, above the label strip
        constexpr float HalfY = 9.8f + 7.8f;    // touchline to touchline
        constexpr float OwnHalf = 15.3f + 1.0f; // goal line to a little past the halfway line
        fb::Image img(W, H);
        img.gradientRoundedRect(0, 0, W, H, 22, fb::Color::hex(0x3F9A4A), fb::Color::hex(0x2C7A37));
        for (int band = 0; band < 4; ++band)
            img.fillRect(M, M + band * 2 * (Bottom - M) / 8, W - 2 * M, (Bottom - M) / 8,
                         fb::Color(1, 1, 1, 0.06f));
        const fb::Color line(1, 1, 1, 0.85f);
        img.strokeRoundedRect(M, M, W - 2 * M, Bottom - M, 3, 3, line);
        auto at = [&](float worldX, float worldY) {
            const float u = (worldY + 9.8f) / HalfY;
            const float px = yRight > 0 ? M + u * (W - 2 * M) : W - M - u * (W - 2 * M);
            const float py = Bottom - (worldX + 15.3f) / OwnHalf * (Bottom - M);
            return fb::Vec2{px, py};
        };
        // Halfway line with the centre circle, and the penalty box at the goal.
        const fb::Vec2 centre = at(0, -1);
        img.ring(centre, 2.5f / HalfY * (W - 2 * M), 3, line);
        img.line({M, centre.y}, {W - M, centre.y}, 3, line);
        const fb::Vec2 boxA = at(-15.3f + 5.6f, -1 - 7.2f), boxB = at(-15.3f + 5.6f, -1 + 7.2f);
        img.line(boxA, boxB, 3, line);
        img.line(boxA, {boxA.x, Bottom}, 3, line);
        img.line(boxB, {boxB.x, Bottom}, 3, line);
        img.fillRect(at(0, -4.7f).x < at(0, 2.7f).x ? at(0, -4.7f).x : at(0, 2.7f).x, Bottom - 2,
                     std::fabs(at(0, 2.7f).x - at(0, -4.7f).x), 7, fb::Color::white());
        for (int unit = 0; unit < 5; ++unit) {
            const Vec3 spot = FormationManager::getPositionInFormation(formation, unit);
            img.shadedDisc(at(spot.x, spot.y), 12, unit == 0 ? pal::GoldLight : fb::Color::white(), 0.4f);
        }
        // The strip for the label.
        img.fillRoundedRect(8, Bottom + 6, W - 16, H - Bottom - 14, 12, pal::withAlpha(pal::Navy, 0.85f));
        return img;
    });
    slot = fb::Texture::create(std::move(img), "formation-" + std::to_string(formation));
    return slot;
}

/// A gold frame a little larger than a formation button, with a check badge at its top-right corner.
std::shared_ptr<fb::Texture> tickPicture() {
    static std::shared_ptr<fb::Texture> tex;
    if (tex) return tex;
    fb::Image img = fb::PictureCache::get("SoccerFormationTick", PickerArtVersion, [] {
        constexpr int W = 232, H = 280;
        fb::Image img(W, H);
        img.strokeRoundedRect(10, 22, W - 42, H - 32, 26, 9, pal::GoldLight);
        const fb::Vec2 c{W - 34.0f, 34};
        img.shadedDisc(c, 28, pal::Green, 0.35f);
        img.line({c.x - 13, c.y + 1}, {c.x - 4, c.y + 11}, 7, fb::Color::white());
        img.line({c.x - 4, c.y + 11}, {c.x + 14, c.y - 10}, 7, fb::Color::white());
        return img;
    });
    tex = fb::Texture::create(std::move(img), "formation-tick");
    return tex;
}

fb::TextMesh& label3d(Engine& e, GameObject& parent, const std::string& name, const std::string& text,
                      float x, float y, float size, fb::Color color, int order) {
    GameObject& t = e.create(name, &parent);
    t.transform().setLocalPosition({x, y, -0.05f});
    t.transform().setLocalRotation(fb::Quat::identity());
    auto& tm = t.addComponent<fb::TextMesh>();
    tm.text = text;
    tm.characterSize = size;
    tm.bold = true;
    tm.color = color;
    tm.sortingOrder = order;
    return tm;
}

/// Depth of the picker panel: in front of the pause panel's buttons, so it takes every press.
constexpr float PickerDepth = ButtonDepth - 0.4f;

/// The formation picker for `IngameFormation`, hidden: a full-screen shade that takes every press, the
/// title and the side label, five formation buttons (two rows) with their labels and locks, the tick, and
/// "BtnDone" across the place of the pause panel's formation buttons, so the lifted finger that opened
/// the picker lands on it and picks nothing.
GameObject& addFormationPicker(Engine& e, GameObject& cam) {
    GameObject& plane = e.create("FormationPlane", &cam);
    plane.transform().setLocalPosition({0, 0, PickerDepth});
    plane.transform().setLocalRotation(fb::Quat::identity());
    plane.addComponent<fb::BoxCollider>().setSize({9.4f, 17, 0.1f});
    meshObject(plane, fb::Mesh::plane(9.4f, 17), flat(pal::Navy), 22);
    label3d(e, plane, "Title", "Formation", 0, 5.4f, 1.0f, pal::GoldLight, 24);
    auto& side = label3d(e, plane, "RequestBy", "(Player 1)", 0, 4.5f, 0.6f, pal::TextLight, 24);
    auto& picker = plane.addComponent<IngameFormation>();
    picker.requestByLabel = &side.gameObject();
    const float yRight = cam.transform().right().y >= 0 ? 1.0f : -1.0f;
    constexpr float BW = 2.5f, BH = BW * 232 / 192;
    const fb::Vec2 spots[5] = {{-2.9f, 2.1f}, {0, 2.1f}, {2.9f, 2.1f}, {-1.45f, -1.3f}, {1.45f, -1.3f}};
    auto lock = kit::EconomyArt::lock();
    for (int f = 0; f < 5; ++f) {
        GameObject& b = e.create("BtnFormation-0" + std::to_string(f + 1), &plane);
        b.transform().setLocalPosition({spots[f].x, spots[f].y, -0.1f});
        b.transform().setLocalRotation(fb::Quat::identity());
        b.addComponent<fb::BoxCollider>().setSize({BW, BH, 0.1f});
        meshObject(b, fb::Mesh::plane(BW, BH), flat(fb::Color::white(), formationPicture(f, yRight)), 23);
        label3d(e, b, "Label", FormationManager::getFormationString(f), 0, -BH / 2 + 0.27f, 0.34f,
                pal::TextLight, 24);
        GameObject& l = e.create("Lock", &b);
        l.transform().setLocalPosition({0, 0.25f, -0.05f});
        l.transform().setLocalRotation(fb::Quat::identity());
        meshObject(l, fb::Mesh::plane(1.0f, 1.0f), flat(fb::Color::white(), lock ? lock->texture : nullptr),
                   24);
        l.setActive(false);
        picker.availableFormationButtons.emplace_back(&b);
    }
    // The tick sits one unit in front of its button along world Z, which the tilted camera sees a little
    // off the button; its face is shifted back over the button.
    GameObject& tick = e.create("Tick", &plane);
    tick.transform().setLocalPosition({0, 0, -0.2f});
    tick.transform().setLocalRotation(fb::Quat::identity());
    const Vec3 d{0, 0, -1};
    const Vec3 f = cam.transform().forward();
    const Vec3 drift = d - f * Vec3::dot(d, f);
    GameObject& face = e.create("Face", &tick);
    face.transform().setLocalPosition(cam.transform().rotation().inverse() * (drift * -1.0f));
    face.transform().setLocalRotation(fb::Quat::identity());
    auto& tr = meshObject(face, fb::Mesh::plane(BW * 232 / 192 + 0.1f, BH * 280 / 232 + 0.1f),
                          flat(fb::Color::white(), tickPicture()), 25);
    tr.setEnabled(false);
    picker.tickGo = &tick;
    button3d(e, plane, "BtnDone", "Done", 0, -5.6f, 5.2f, 1.3f, pal::Green, -0.1f, 24);
    plane.setActive(false);
    return plane;
}

} // namespace

/// The pause button above the top right of the pitch and the pause panel with its buttons, all touched as
/// 3D objects by `PauseManager`.
void addPauseControls(Engine& e, PauseManager& pm, GameController& gc, bool tournament, bool twoPickers) {
    GameObject* camObj = e.findWithTag("MainCamera");
    FB_ASSERT(camObj, "the camera must be built before the pause controls");
    GameObject& cam = *camObj;
    // The strip under the score card, above the pitch: the pause button at its right, instant replay
    // at its left, over no part of the pitch a unit can reach.
    const float stripY = -(20 + SoccerArt::HudCardHeight + SoccerArt::HudStrip / 2);
    GameObject& replay = w::canvas(e, "ReplayCanvas", 6).gameObject();
    kit::addReplayButtons(replay, {0, 1}, {185, stripY});
    // A replay's strip along the bottom edge, over the near goal's net: the score board stays in sight.
    kit::markReplayStripBand(replay, false, 48, 96);
    // Built at its size on the reference screen (1920 canvas units high) and pinned beside the canvas's
    // strip on any other.
    const float unit =
        2 * ButtonDepth * std::tan(SoccerArt::CameraFieldOfView / 2 * 3.14159265f / 180) / 1920;
    GameObject& pause = button3d(e, cam, "PauseBtn", "II", 0, 0, 140 * unit, (SoccerArt::HudStrip - 6) * unit,
                                 pal::withAlpha(pal::Navy, 0.9f));
    auto& pin = pause.addComponent<ScreenPin>();
    pin.canvas = replay.getComponent<fb::ui::Canvas>();
    pin.offset = {-20 - 70, stripY};
    pin.depth = ButtonDepth;
    pin.pin();
    pm.pauseButton = &pause;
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
    auto& heading = label3d(e, plane, "FormationTitle", "Formation", 0, -4.5f, 0.55f, pal::TextLight, 21);
    heading.gameObject().transform().setLocalPosition({0, -4.5f, -0.35f});
    button3d(e, plane, "P1-newFormationButton", "Player 1", twoPickers ? -1.3f : 0, -5.6f, 2.4f, 1.1f,
             pal::Navy, -0.3f);
    gc.p2FormationButton =
        &button3d(e, plane, "P2-newFormationButton", "Player 2", 1.3f, -5.6f, 2.4f, 1.1f, pal::Navy, -0.3f);
    plane.setActive(false);
    pm.pausePlane = &plane;
    pm.formationPlane = &addFormationPicker(e, cam);
    pm.hiddenWhilePaused.emplace_back(&replay);
    // Steady aim's fine-turn along the bottom edge: its buttons in the corners beside the near goal and
    // its offset under the goal, over the wall where no unit can stand; on a canvas under the match
    // display's, whose panels cover it.
    if (kit::steadyAimOn(e.profile())) {
        GameObject& canvas = w::canvas(e, "FineTurnCanvas", 5).gameObject();
        kit::addFineTurn(canvas, {.anchor = {0.5f, 0},
                                  .minus = {-445, 54},
                                  .plus = {445, 54},
                                  .value = {0, 25},
                                  .buttonSize = {150, 92},
                                  .valueSize = {200, 38},
                                  .fontSize = 32,
                                  .caption = "AIM"});
        pm.hiddenWhilePaused.emplace_back(&canvas);
    }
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
                                   nullptr, {0.5f, 0.5f}, {x, -48}, {36, 36});
            light.raycastTarget = false;
            (side == 0 ? pm.player1Lights : pm.player2Lights).emplace_back(&light.gameObject());
        }
    // The time bars mean nothing in a shoot-out; the lights stand where they were.
    for (const char* bar : {"P1TimeBar", "P1TimeBarBack", "P2TimeBar", "P2TimeBarBack"})
        if (GameObject* b = e.find(std::string("Canvas/ScoreCard/") + bar)) b->setActive(false);
    GameObject& arrow = e.create("PenaltyHelperArrow");
    arrow.setTag("PenaltyHelperArrow");
    const Vec3 gk = soccer::MatchState::of(e).penaltyKickGKPosition;
    arrow.transform().setPosition({gk.x - 1.6f, gk.y, PlayZ - 0.6f});
    meshObject(arrow, fb::Mesh::plane(1.4f, 3.2f), flat(pal::GoldLight, AimArt::arrow()), 8);
}

/// The tutorial's panels: the hint card at the bottom of the screen, over the player's own goal and clear
/// of the drag and of the goal to aim at (the score card, which shows nothing in the tutorial, goes) and the
/// finished panel whose button leaves for the soccer menu. The hint takes no presses, so the drag on the
/// kicker under it reaches the pitch.
void addTutorialParts(Engine& e, GameController& gc, MatchExit& exit) {
    if (GameObject* card = e.find("Canvas/ScoreCard")) card->setActive(false);
    // The hint card stands where steady aim's fine-turn would be; the first kick goes without it.
    if (GameObject* fine = e.find("FineTurnCanvas")) fine->setActive(false);
    GameObject* canvas = e.find("Canvas");
    FB_ASSERT(canvas, "build the match display before the tutorial panels");
    auto& hint = w::panel(*canvas, "Toturial", {0.5f, 0}, {0, 190}, {1000, 300}, pal::PanelEdge);
    hint.raycastTarget = false;
    GameObject& h = hint.gameObject();
    w::panel(h, "Face", {0.5f, 0.5f}, {0, 0}, {988, 288}, pal::withAlpha(pal::Navy, 0.95f)).raycastTarget =
        false;
    kit::boldText(h, "Title", "Your first penalty!", {0.5f, 0.5f}, {0, 82}, {920, 80}, 58, pal::GoldLight);
    auto& how = kit::boldText(h, "HowTo",
                              "Drag your player down, away from the ball, and let go to kick the ball into "
                              "the goal.",
                              {0.5f, 0.5f}, {0, -40}, {920, 162}, 40, pal::TextLight);
    how.lineSpacing = 1.1f;
    h.setActive(false);
    gc.tutorial = &h;

    kit::Modal m = kit::modal(*canvas, "ToturialCompletePanel", "Well done!", {900, 760}, false);
    kit::boldText(*m.card, "Text", "Goal! You have taken your first penalty kick.", {0.5f, 0.5f}, {0, 90},
                  {780, 200}, 48, pal::TextLight);
    kit::boldText(*m.card, "Next", "Now pick a mode and play a whole match.", {0.5f, 0.5f}, {0, -50},
                  {780, 120}, 38, pal::GoldLight);
    auto& play = kit::button(*m.card, "PlayButton", "Play", {0.5f, 0}, {0, 120}, {460, 140});
    play.onClick.addOp(exit, "goToSoccerMenu");
    m.root->setActive(false);
    gc.tutorialCompletePanel = m.root;
}

} // namespace scenes::soccerparts
