#include "scenes/SoccerScenes.h"

#include "scenes/SoccerMatchParts.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/physics3d/CylinderCollider.h"
#include "engine/physics3d/PhysicsMaterial.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/physics3d/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Palette.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "kit/MenuKit.h"
#include "kit/PanelKit.h"
#include "kit/PictureShelf.h"
#include "kit/ReplayButtons.h"
#include "services/StoredKeys.h"
#include "soccer/art/AimArt.h"
#include "soccer/art/SoccerArt.h"
#include "soccer/art/TeamArt.h"
#include "soccer/match/AIOpponent.h"
#include "soccer/match/AIPlayer.h"
#include "soccer/match/AnimationController.h"
#include "soccer/match/Ball.h"
#include "soccer/match/CharacterFacing.h"
#include "soccer/match/ComputerUnit.h"
#include "soccer/match/FingerMarker.h"
#include "soccer/match/GameController.h"
#include "soccer/match/HitBallSoundPlayer.h"
#include "soccer/match/HumanUnit.h"
#include "soccer/match/Keeper.h"
#include "soccer/match/MatchExit.h"
#include "soccer/match/PauseManager.h"
#include "soccer/match/ResultScreen.h"
#include "soccer/match/SoccerFieldBgController.h"
#include "soccer/teams/FormationManager.h"
#include "soccer/teams/TeamsManager.h"

namespace scenes {

// Scene builders are where the games meet: they name the games' components directly.
using namespace soccer;
using namespace soccerparts;

namespace {

namespace pal = fb::palette;
namespace w = fb::ui::widgets;
namespace keys = services::keys;
using fb::Engine;
using fb::GameObject;
using fb::Vec2;
using fb::Vec3;
using T = SoccerTuning;

constexpr float PlayZ = -0.5f;
constexpr float GoalLineX = 15.3f;
constexpr float MouthTop = 2.7f, MouthBottom = -4.7f;
constexpr float WallThickness = 1;
constexpr float WallHeight = 1.2f;
/// Inner faces of the boundary, just outside the ball's push lines.
constexpr float WallTopFace = 8.35f, WallBottomFace = -10.35f, WallEndFace = 15.85f;
constexpr float PostRadius = 0.2f;
constexpr float GoalBackFace = 17.0f;
constexpr float CrossbarZ = -1.4f;

/// A fixed solid box, drawn.
GameObject& wall(Engine& e, GameObject* parent, const std::string& name, Vec3 centre, Vec3 size,
                 const std::string& tag, std::shared_ptr<fb::Material> m,
                 fb::PhysicsMaterial surface = {T::WallFriction, T::WallBounciness}) {
    GameObject& o = e.create(name, parent);
    o.setTag(tag);
    o.transform().setPosition(centre);
    auto& box = o.addComponent<fb::BoxCollider>();
    box.setSize(size);
    box.setMaterial(surface);
    if (m) meshObject(o, fb::Mesh::box(size), std::move(m));
    return o;
}

void addCamera(Engine& e, int field) {
    GameObject& cam = e.create("Main Camera");
    cam.setTag("MainCamera");
    auto& c = cam.addComponent<fb::Camera>();
    c.orthographic = false;
    c.fieldOfView = SoccerArt::CameraFieldOfView;
    // Near enough for the formation picker's tick, which stands a unit nearer than the buttons at 30.5.
    c.nearClipPlane = 20;
    c.farClipPlane = 120;
    c.backgroundColor = SoccerArt::backdrop(field);
    // Rolled a quarter turn so that the pitch runs up the portrait screen, the "Player" side's goal at
    // the bottom, and tilted from behind that goal so the near half reads large.
    cam.transform().setPosition({-27.5f, -1, -66});
    cam.transform().lookAt({1, -1, 0}, {1, 0, 0});
}

void addPitch(Engine& e) {
    GameObject& pitch = e.create("Pitch");
    pitch.transform().setPosition({0, SoccerArt::PitchCentreY, 0});
    // The surface is the field controller's choice (a tournament draws one), made when it wakes; the plain
    // material stands in until then, so the only pitch picture made is the one shown.
    meshObject(pitch, fb::Mesh::plane(SoccerArt::PlaneLength, SoccerArt::PlaneWidth),
               flat(fb::Color::white()), -10);
    pitch.addComponent<SoccerFieldBgController>().availableFields = fb::LazyList<fb::Material>(
        SoccerArt::FieldCount, [](int f) { return flat(fb::Color::white(), SoccerArt::pitch(f)); });
    // A floor under the play plane for the finger marker's ray; it touches nothing on the pitch.
    GameObject& floor = e.create("PitchFloor", &pitch);
    floor.transform().setLocalPosition({0, 0, 0.15f});
    floor.addComponent<fb::BoxCollider>().setSize(
        {SoccerArt::PlaneLength + 20, SoccerArt::PlaneWidth + 20, 0.2f});
}

void addBoundary(Engine& e) {
    GameObject& root = e.create("Boundary");
    auto board = flat(pal::withAlpha(fb::Color::hex(0xF4F1E6), 1), nullptr, true);
    const float z = PlayZ;
    const float len = 2 * (WallEndFace + WallThickness);
    wall(e, &root, "WallTop", {0, WallTopFace + WallThickness / 2, z}, {len, WallThickness, WallHeight},
         "Wall", board);
    wall(e, &root, "WallBottom", {0, WallBottomFace - WallThickness / 2, z}, {len, WallThickness, WallHeight},
         "Wall", board);
    // The end walls stop at the goal mouths, which stay open.
    const float upperLen = WallTopFace - (MouthTop + PostRadius);
    const float lowerLen = (MouthBottom - PostRadius) - WallBottomFace;
    for (float sx : {-1.0f, 1.0f}) {
        const std::string side = sx < 0 ? "Left" : "Right";
        const float x = sx * (WallEndFace + WallThickness / 2);
        wall(e, &root, "WallEndUpper" + side, {x, WallTopFace - upperLen / 2, z},
             {WallThickness, upperLen, WallHeight}, "Wall", board);
        wall(e, &root, "WallEndLower" + side, {x, WallBottomFace + lowerLen / 2, z},
             {WallThickness, lowerLen, WallHeight}, "Wall", board);
    }
}

void addGoal(Engine& e, bool positive) {
    const float sx = positive ? 1.0f : -1.0f;
    const std::string side = positive ? "Right" : "Left";
    GameObject& goal = e.create("Goal" + side);
    auto post = flat(SoccerArt::postColor(), nullptr, true);
    auto net = flat(fb::Color(1, 1, 1, 0.85f), SoccerArt::goalNet());
    net->blend = fb::Material::Blend::Alpha;
    const float mouth = MouthTop - MouthBottom;
    const float midY = (MouthTop + MouthBottom) / 2;
    const float depth = GoalBackFace - GoalLineX;
    for (float y : {MouthTop, MouthBottom}) {
        GameObject& p = e.create(std::string("Post") + (y > 0 ? "Upper" : "Lower"), &goal);
        p.setTag("gatePost");
        p.transform().setPosition({sx * GoalLineX, y, CrossbarZ / 2});
        auto& c = p.addComponent<fb::CylinderCollider>();
        c.setRadius(PostRadius);
        c.setHeight(-CrossbarZ);
        c.setDirection(2);
        c.setMaterial({T::WallFriction, T::WallBounciness});
        meshObject(p, fb::Mesh::cylinder(PostRadius, -CrossbarZ, 16), post);
    }
    GameObject& bar = e.create("Crossbar", &goal);
    bar.transform().setPosition({sx * GoalLineX, midY, CrossbarZ});
    meshObject(bar, fb::Mesh::box({2 * PostRadius, mouth + 2 * PostRadius, 2 * PostRadius}), post);
    // The net: solid behind and at both sides, so that a ball in the goal stays in it.
    // The net gives: a ball driven in stays in rather than bouncing back out.
    const fb::PhysicsMaterial netSurface{0.6f, 0};
    wall(e, &goal, "NetBack", {sx * (GoalBackFace + 0.1f), midY, PlayZ}, {0.2f, mouth + 0.8f, WallHeight},
         "Untagged", nullptr, netSurface);
    for (float y : {MouthTop + PostRadius + 0.1f, MouthBottom - PostRadius - 0.1f})
        wall(e, &goal, y > 0 ? "NetSideUpper" : "NetSideLower", {sx * (GoalLineX + depth / 2), y, PlayZ},
             {depth, 0.2f, WallHeight}, "Untagged", nullptr, netSurface);
    GameObject& roof = e.create("NetRoof", &goal);
    roof.transform().setPosition({sx * (GoalLineX + depth / 2), midY, CrossbarZ});
    auto& rr = meshObject(roof, fb::Mesh::plane(depth, mouth), net, 5);
    rr.material().mainTextureScale = {depth / SoccerArt::NetTileSize, mouth / SoccerArt::NetTileSize};
    GameObject& back = e.create("NetBackFace", &goal);
    back.transform().setPosition({sx * GoalBackFace, midY, CrossbarZ / 2});
    back.transform().setEulerAngles({0, 90, 0});
    auto& br = meshObject(back, fb::Mesh::plane(-CrossbarZ, mouth), net, 5);
    br.material().mainTextureScale = {-CrossbarZ / SoccerArt::NetTileSize, mouth / SoccerArt::NetTileSize};
    // The trigger lies just behind the goal line: a ball whose centre is over the line touches it.
    GameObject& trigger = e.create(positive ? "OpponentGoalTrigger" : "PlayerGoalTrigger", &goal);
    trigger.setTag(positive ? "opponentGoalTrigger" : "playerGoalTrigger");
    trigger.transform().setPosition({sx * (GoalLineX + T::BallSize / 2 + depth / 2), midY, PlayZ});
    auto& t = trigger.addComponent<fb::BoxCollider>();
    t.setSize({depth, mouth - 0.2f, 2});
    t.setTrigger(true);
    if (!positive) {
        GameObject& centre = e.create("PlayerBasketCenter", &goal);
        centre.setTag("PlayerBasketCenter");
        centre.transform().setPosition({-GoalLineX, midY, PlayZ});
    }
}

/// A flat picture facing the camera, child of `parent`, placed at a world position.
GameObject& decal(Engine& e, GameObject& parent, const std::string& name, std::shared_ptr<fb::Texture> tex,
                  fb::Color color, Vec3 world, float size, int order) {
    GameObject& o = e.create(name, &parent);
    o.transform().setPosition(world);
    o.transform().setRotation(fb::Quat::identity());
    meshObject(o, fb::Mesh::plane(size, size), flat(color, std::move(tex)), order);
    return o;
}

struct Units {
    std::vector<GameObject*> player, player2, opponent;
};

GameObject& addUnit(Engine& e, GameObject& parent, const std::string& tag, int index, int team, float xSign,
                    GameObject& ball) {
    const auto colors = TeamArt::teamColors(team);
    GameObject& u = e.create(tag + "Unit" + std::to_string(index + 1), &parent);
    u.setTag(tag);
    Vec3 spot = FormationManager::getPositionInFormation(0, index);
    u.transform().setPosition({spot.x * xSign, spot.y, PlayZ});
    // Forward along +Y and right along -X: the aim display measures its angle against these two.
    u.transform().setRotation(fb::Quat::lookRotation({0, 1, 0}, {0, 0, 1}));
    u.transform().setLocalScale({T::UnitSize, T::UnitSize, T::UnitSize});
    auto& rb = u.addComponent<fb::Rigidbody>();
    rb.setMass(T::UnitMass);
    rb.setDrag(T::UnitDrag);
    rb.setAngularDrag(T::UnitAngularDrag);
    rb.setUseGravity(false);
    rb.setConstraints(fb::RigidbodyConstraints::FreezePositionZ | fb::RigidbodyConstraints::FreezeRotation);
    rb.setContinuousCollision(true);
    auto& col = u.addComponent<fb::CylinderCollider>();
    col.setRadius(0.5f);
    col.setHeight(T::UnitHeight);
    col.setDirection(1);
    col.setMaterial({T::UnitFriction, T::UnitBounciness});
    const float topZ = PlayZ - T::UnitSize * T::UnitHeight / 2;
    Vec3 at = u.transform().position();
    // The drawn disc stands square on the pitch whatever the unit's own turn.
    GameObject& body = e.create("Body", &u);
    body.transform().setPosition(at);
    body.transform().setRotation(fb::Quat::identity());
    // A flattened sphere reads as a rounded puck; the collider under it is the flat cylinder.
    body.transform().setLocalScale({1, 1, T::UnitHeight});
    meshObject(body, fb::Mesh::sphere(0.5f, 32, 12), flat(colors.rim, nullptr, true));
    decal(e, u, "Top", AimArt::roundFace(TeamArt::unitTop(team)), fb::Color::white(),
          {at.x, at.y, topZ - 0.01f}, 0.98f, 1);
    GameObject& ring =
        decal(e, u, "SelectionCircle", AimArt::ring(), pal::GoldLight, {at.x, at.y, topZ - 0.02f}, 1.3f, 2);
    GameObject& root = e.create("CharacterRoot", &u);
    root.transform().setPosition({at.x, at.y, topZ - 0.03f});
    root.transform().setRotation(fb::Quat::identity());
    GameObject& marker = e.create("Character", &root);
    marker.transform().setLocalPosition({0, 0, 0});
    meshObject(marker, fb::Mesh::plane(0.45f, 0.45f), flat(colors.secondary, AimArt::marker()), 3);
    u.addComponent<fb::AudioSource>();
    auto& rot = u.addComponent<CharacterFacing>();
    rot.ball = &ball;
    rot.character = &marker;
    auto& anim = u.addComponent<AnimationController>();
    anim.character = &marker;
    const fb::SoundBank& bank = fb::SoundBank::shared();
    if (tag == "Opponent") {
        auto& c = u.addComponent<ComputerUnit>();
        c.selectionCircle = &ring;
        c.unitsBallHit = bank.clip(fb::SoundBank::DiscClick);
    } else {
        u.addComponent<HumanUnit>().selectionCircle = &ring;
        u.addComponent<HitBallSoundPlayer>().unitsBallHit = bank.clip(fb::SoundBank::DiscClick);
    }
    // Keeps goal in a penalty match; switches itself off in any other.
    u.addComponent<Keeper>();
    return u;
}

GameObject& addBall(Engine& e) {
    GameObject& b = e.create("Ball");
    b.setTag("ball");
    b.transform().setPosition({0, -0.81f, -0.7f});
    b.transform().setLocalScale({T::BallSize, T::BallSize, T::BallSize});
    auto& rb = b.addComponent<fb::Rigidbody>();
    rb.setMass(T::BallMass);
    rb.setDrag(Ball::FastDrag);
    rb.setAngularDrag(1);
    rb.setUseGravity(false);
    rb.setConstraints(fb::RigidbodyConstraints::FreezePositionZ | fb::RigidbodyConstraints::FreezeRotation);
    rb.setContinuousCollision(true);
    auto& col = b.addComponent<fb::SphereCollider>();
    col.setRadius(0.5f);
    col.setMaterial({T::BallFriction, T::BallBounciness});
    GameObject& model = e.create("Model", &b);
    meshObject(model, fb::Mesh::sphere(0.5f, 28, 18),
               flat(fb::Color::white(), SoccerArt::ballTexture(), true));
    auto& trail = b.addComponent<fb::TrailRenderer>();
    trail.lifetime = 0.35f;
    trail.startWidth = 0.6f;
    trail.endWidth = 0;
    trail.startColor = fb::Color(1, 1, 1, 0.55f);
    trail.endColor = fb::Color(1, 1, 1, 0);
    trail.sharedMaterial = flat(fb::Color::white());
    b.addComponent<fb::AudioSource>();
    auto& ball = b.addComponent<Ball>();
    ball.ballHitPost = fb::SoundBank::shared().clip(fb::SoundBank::WallKnock);
    ball.model = &model;
    return b;
}

void addAimObjects(Engine& e) {
    GameObject& begin = e.create("MouseHelperBegin");
    begin.setTag("mouseHelperBegin");
    begin.transform().setPosition({0, 0, PlayZ});
    begin.addComponent<FingerMarker>();
    GameObject& end = e.create("MouseHelperEnd");
    end.setTag("mouseHelperEnd");
    end.transform().setPosition({0, 0, PlayZ});
    GameObject& plate = e.create("HelperArrow");
    plate.setTag("helperArrow");
    meshObject(plate, fb::Mesh::plane(1, 1), flat(fb::Color::white(), AimArt::powerPlate()), 6);
    GameObject& pivot = e.create("AimPivot", &plate);
    pivot.setTag("aimPivot");
    pivot.transform().setLocalPosition({0, 0, 0});
    GameObject& circle = e.create("ShootCircle");
    circle.setTag("shootCircle");
    meshObject(circle, fb::Mesh::plane(1, 1), flat(fb::Color(1, 1, 1, 0.45f), AimArt::ring()), 6);
    GameObject& arrow = e.create("AimArrow");
    arrow.setTag("aimArrow");
    GameObject& body = e.create("AimArrowBody", &arrow);
    body.setTag("aimArrowBody");
    // The arrow's picture points along -X from just outside the unit; the negative scale turns it
    // along the shot.
    body.transform().setLocalPosition({-1.05f, 0, 0});
    meshObject(body, fb::Mesh::plane(1.1f, 0.3f), flat(pal::GoldLight, AimArt::arrow()), 7);
}

/// The match display: names, scores, clock and time bars at the top; the goal banner; the result panel.
struct Hud {
    GameObject* p1Bar = nullptr;
    GameObject* p2Bar = nullptr;
    GameObject* time = nullptr;
    GameObject* p1Goals = nullptr;
    GameObject* p2Goals = nullptr;
    GameObject* p1Name = nullptr;
    GameObject* p2Name = nullptr;
    fb::ui::Text* p1Team = nullptr;
    fb::ui::Text* p2Team = nullptr;
    GameObject* banner = nullptr;
    GameObject* result = nullptr;
    GameObject* status = nullptr;
    GameObject* continueButton = nullptr;
};

GameObject& timeBar(GameObject& card, const std::string& name, float x, fb::Color color) {
    constexpr float BarY = -52;
    w::panel(card, name + "Back", {0.5f, 0.5f}, {x, BarY}, {330, 18},
             pal::withAlpha(fb::Color::black(), 0.45f))
        .raycastTarget = false;
    auto& bar = w::panel(card, name, {0.5f, 0.5f}, {x - 165, BarY}, {330, 18}, color);
    bar.raycastTarget = false;
    auto* rt = bar.gameObject().getComponent<fb::ui::RectTransform>();
    rt->pivot = {0, 0.5f};
    return bar.gameObject();
}

Hud addHud(Engine& e, GameController& gc, MatchExit& exit) {
    Hud h;
    auto& canvas = w::canvas(e, "Canvas", 10);
    GameObject& c = canvas.gameObject();
    // The card leaves a strip between itself and the pitch for the pause and replay buttons
    // , so that no press meant for a unit lands on them.
    auto& card = w::panel(c, "ScoreCard", {0.5f, 1}, {0, -20 - SoccerArt::HudCardHeight / 2},
                          {1040, SoccerArt::HudCardHeight}, pal::withAlpha(pal::Navy, 0.92f));
    card.raycastTarget = false;
    GameObject& k = card.gameObject();
    h.p1Name = &kit::boldText(k, "PlayerOneName", "", {0.5f, 0.5f}, {-330, 34}, {360, 54}, 36, pal::TextLight)
                    .gameObject();
    h.p2Name = &kit::boldText(k, "PlayerTwoName", "", {0.5f, 0.5f}, {330, 34}, {360, 54}, 36, pal::TextLight)
                    .gameObject();
    h.p1Name->getComponent<fb::ui::Text>()->bestFit = true;
    h.p2Name->getComponent<fb::ui::Text>()->bestFit = true;
    h.p1Team = &kit::text(k, "PlayerOneTeam", "", {0.5f, 0.5f}, {-330, -12}, {360, 40}, 28, pal::Cream, true);
    h.p2Team = &kit::text(k, "PlayerTwoTeam", "", {0.5f, 0.5f}, {330, -12}, {360, 40}, 28, pal::Cream, true);
    h.p1Goals = &kit::boldText(k, "PlayerGoals", "0", {0.5f, 0.5f}, {-95, 22}, {120, 86}, 72, pal::GoldLight)
                     .gameObject();
    h.p2Goals = &kit::boldText(k, "OpponentGoals", "0", {0.5f, 0.5f}, {95, 22}, {120, 86}, 72, pal::GoldLight)
                     .gameObject();
    kit::boldText(k, "Colon", ":", {0.5f, 0.5f}, {0, 26}, {60, 86}, 62, pal::GoldLight);
    h.time = &kit::boldText(k, "Clock", "05 : 00", {0.5f, 0.5f}, {0, -46}, {240, 48}, 34, pal::TextLight)
                  .gameObject();
    h.p1Bar = &timeBar(k, "P1TimeBar", -330, pal::Green);
    h.p2Bar = &timeBar(k, "P2TimeBar", 330, pal::Coral);

    auto& banner = w::panel(c, "GoalBanner", {0.5f, 0.5f}, {0, 120}, {820, 260}, pal::Gold);
    banner.raycastTarget = false;
    w::panel(banner.gameObject(), "Face", {0.5f, 0.5f}, {0, 0}, {796, 236}, pal::Teal).raycastTarget = false;
    kit::shadowText(banner.gameObject(), "Text", "GOAL!", {0.5f, 0.5f}, {0, 0}, {780, 220}, 150,
                    pal::GoldLight);
    banner.gameObject().setActive(false);
    h.banner = &banner.gameObject();

    // The result card; ResultScreen keeps it in the band the banners leave free at the end of a match.
    constexpr Vec2 CardSize{960, 1130};
    kit::Modal m = kit::modal(c, "ResultPanel", "Full Time", CardSize, false);
    h.result = m.root;
    auto& result = c.addComponent<ResultScreen>();
    result.panel = m.root;
    result.card = m.card;
    result.title = m.card->findChild("TitleBand")->findChild("Title")->getComponent<fb::ui::Text>();
    result.titleShadow =
        m.card->findChild("TitleBand")->findChild("TitleShadow")->getComponent<fb::ui::Text>();
    GameObject& status = e.create("StatusTexture", m.card);
    status.addComponent<fb::ui::RectTransform>().setAnchor({0.5f, 0.5f}, {0, 360}, {900, 150});
    auto& img = w::image(status, "StatusImage", nullptr, {0.5f, 0.5f}, {0, 0}, {140, 140});
    img.preserveAspect = true;
    img.raycastTarget = false;
    img.gameObject().setActive(false);
    auto& text =
        kit::boldText(status, "StatusText", "", {0.5f, 0.5f}, {0, 0}, {880, 140}, 110, pal::GoldLight);
    text.bestFit = true;
    text.gameObject().setActive(false);
    h.status = &status;

    GameObject& k2 = *m.card;
    result.score =
        &kit::boldText(k2, "Score", "0 : 0", {0.5f, 0.5f}, {0, 225}, {300, 120}, 100, pal::TextLight);
    result.p1Team = &kit::text(k2, "P1Team", "", {0.5f, 0.5f}, {-310, 225}, {300, 100}, 34, pal::Cream, true);
    result.p2Team = &kit::text(k2, "P2Team", "", {0.5f, 0.5f}, {310, 225}, {300, 100}, 34, pal::Cream, true);
    for (fb::ui::Text* t : {result.p1Team.get(), result.p2Team.get()})
        t->bestFit = true;

    auto& lights = kit::node(k2, "KickLights", {0.5f, 0.5f}, {0, 135}, {900, 60});
    result.lights = &lights;
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < 5; ++i) {
            const float x = (side == 0 ? -310.0f : 310.0f) + (i - 2) * 56.0f;
            auto& light = w::image(lights, (side == 0 ? "P1Light" : "P2Light") + std::to_string(i + 1),
                                   nullptr, {0.5f, 0.5f}, {x, 0}, {40, 40});
            light.raycastTarget = false;
            (side == 0 ? result.p1Lights : result.p2Lights).emplace_back(&light.gameObject());
        }
    result.prize = &kit::boldText(k2, "Prize", "", {0.5f, 0.5f}, {-150, 65}, {260, 70}, 56, pal::GoldLight);
    result.balance =
        &kit::text(k2, "Balance", "", {0.5f, 0.5f}, {130, 65}, {420, 70}, 40, pal::TextLight, true);

    // PLAY AGAIN and CONTINUE share the first place: a tournament match goes on by its ladder.
    const float buttonsY = -405;
    auto& again = kit::button(k2, "PlayAgainButton", "PLAY AGAIN", {0.5f, 0.5f}, {-305, buttonsY}, {290, 120},
                              w::ButtonStyle::Primary, 34);
    again.onClick.addOp(exit, "playAgain");
    result.playAgain = &again.gameObject();
    auto& cont = kit::button(k2, "ContinueButton", "CONTINUE", {0.5f, 0.5f}, {-305, buttonsY}, {290, 120},
                             w::ButtonStyle::Primary, 34);
    cont.onClick.addOp(exit, "continueTournament");
    h.continueButton = &cont.gameObject();
    auto& soccerMenu = kit::button(k2, "SoccerMenuButton", "SOCCER MENU", {0.5f, 0.5f}, {0, buttonsY},
                                   {290, 120}, w::ButtonStyle::Secondary, 34);
    soccerMenu.onClick.addOp(exit, "goToSoccerMenu");
    auto& menu = kit::button(k2, "MenuButton", "MAIN MENU", {0.5f, 0.5f}, {305, buttonsY}, {290, 120},
                             w::ButtonStyle::Secondary, 34);
    menu.onClick.addOp(exit, "goToMainMenu");
    addSummary(e, k2);
    kit::watchMatchButton(k2, {0.5f, 0.5f}, {0, -510}, {480, 80});
    // Shown first when the match has ended, so the summary reads the final counts.
    m.root->setActive(false);
    (void)gc;
    return h;
}

std::shared_ptr<fb::Sprite> emblem(int team) {
    return TeamArt::flag(team);
}

enum class MatchKind { Normal, Penalty, Tutorial };

void buildMatch(Engine& e, MatchKind kind) {
    const bool penalty = kind != MatchKind::Normal;
    const bool tutorial = kind == MatchKind::Tutorial;
    // No menu picture shows in a match: they go (once the menu's objects do), and the menu makes them
    // again from the PictureCache when it reopens.
    kit::PictureShelfBase::releaseAll();
    fb::Profile& p = e.profile();
    const int field = p.getInt(keys::GameField, 0);
    const int team1 = TeamsManager::storedTeam(p, keys::PlayerFlag, 0);
    const int team2 = TeamsManager::storedTeam(p, keys::Player2Flag, 1);
    const int cpuTeam = TeamsManager::storedTeam(p, keys::OpponentFlag, 1);

    // The referee first: its creation step resets the match and switches off the side that does not
    // play before any unit wakes.
    GameObject& ref = e.create("GameController");
    ref.setTag("GameController");
    auto& gc = ref.addComponent<GameController>();
    gc.isTutorial = tutorial;
    ref.addComponent<fb::AudioSource>();
    ref.addComponent<TeamsManager>();
    ref.addComponent<FormationManager>();
    auto& exit = ref.addComponent<MatchExit>();
    auto& pause = ref.addComponent<PauseManager>();

    addCamera(e, field);
    addPitch(e);
    addBoundary(e);
    addGoal(e, false);
    addGoal(e, true);
    GameObject& ball = addBall(e);
    addAimObjects(e);

    GameObject& teams = e.create("Teams");
    GameObject& playerAI = e.create("PlayerAI");
    playerAI.setTag("playerAI");
    auto& ap = playerAI.addComponent<AIPlayer>();
    GameObject& opponentAI = e.create("OpponentAI");
    opponentAI.setTag("opponentAI");
    // Only the teams that play have their tops made (the units below already show them).
    const fb::LazyList<fb::Texture> tops(TeamArt::TeamCount,
                                         [](int t) { return AimArt::roundFace(TeamArt::unitTop(t)); });
    ap.availableFlags = tops;
    // A shoot-out has one unit a side: it kicks, and keeps goal while the other side kicks.
    for (int i = 0; i < (penalty ? 1 : 5); ++i)
        for (GameObject* u : {&addUnit(e, teams, "Player", i, team1, 1, ball),
                              &addUnit(e, teams, "Player_2", i, team2, -1, ball),
                              &addUnit(e, teams, "Opponent", i, cpuTeam, -1, ball)})
            u->getComponent<Keeper>()->isTutorial = tutorial;
    auto& ao = opponentAI.addComponent<AIOpponent>();
    ao.availableFlags = tops;

    // The match hides the second side's picker button against the computer outside a shoot-out.
    const bool twoPickers = p.getIntIn(keys::GameMode, 0, 0, 1) != 0 || penalty;
    addPauseControls(e, pause, gc, p.getInt(keys::IsTournament, 0) != 0, twoPickers);
    Hud h = addHud(e, gc, exit);
    const fb::SoundBank& bank = fb::SoundBank::shared();
    gc.p1TimeBar = h.p1Bar;
    gc.p2TimeBar = h.p2Bar;
    gc.timeText = h.time;
    gc.playerGoalsText = h.p1Goals;
    gc.opponentGoalsText = h.p2Goals;
    gc.playerOneName = h.p1Name;
    gc.playerTwoName = h.p2Name;
    // Team names under the sides' names: the computer plays the set-up's (or the ladder's) other team.
    h.p1Team->text = TeamsManager::teamName(team1);
    h.p2Team->text = TeamsManager::teamName(p.getIntIn(keys::GameMode, 0, 0, 1) == 1 ? team2 : cpuTeam);
    gc.goalPlane = h.banner;
    gc.gameStatusPlane = h.result;
    gc.continueTournamentBtn = h.continueButton;
    gc.statusTextureObject = h.status;
    auto draw = SoccerArt::ballTop();
    gc.statusModes = {draw, draw, emblem(team1), emblem(team2), draw};
    gc.startWhistle = bank.clip(fb::SoundBank::Whistle);
    gc.finishWhistle = bank.clip(fb::SoundBank::Whistle);
    gc.goalSfx = {bank.clip(fb::SoundBank::GoalHorn)};
    gc.goalHappenedSfx = {bank.clip(fb::SoundBank::CrowdCheer)};
    gc.crowdChants = {bank.clip(fb::SoundBank::CrowdCheer)};
    if (tutorial)
        addTutorialParts(e, gc, exit);
    else if (penalty)
        addPenaltyParts(e, ref);
}

} // namespace

void buildSoccerMatch(Engine& e) {
    buildMatch(e, MatchKind::Normal);
}

void buildPenaltyMatch(Engine& e) {
    buildMatch(e, MatchKind::Penalty);
}

void buildSoccerTutorial(Engine& e) {
    buildMatch(e, MatchKind::Tutorial);
}

} // namespace scenes
