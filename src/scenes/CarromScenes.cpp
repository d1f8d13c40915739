/*
 * Builds the world of a carrom match in code and wires its components together: camera, sound,
 * board with walls and pockets, pack, striker, aiming lines, turn timer and input. `buildMatch`
 * serves three scenes, which differ only in the flags `ai` and `tutorial`. The add functions pass
 * their objects on through one `Match`, and some rely on fields that earlier steps filled: the HUD
 * comes before the background, the board manager before the pockets, and the pack before the
 * striker. The last part of `buildMatch` hands the finished objects to the components that run the
 * match.
 */
#include "scenes/CarromScenes.h"

#include "carrom/AnimLineRenderer.h"
#include "carrom/BlackPlacement.h"
#include "carrom/CameraAnimation.h"
#include "carrom/CarromArt.h"
#include "carrom/ComputerAim.h"
#include "carrom/ComputerTurn.h"
#include "carrom/DrawLineRenderer.h"
#include "carrom/GameplayUi.h"
#include "carrom/InputControls.h"
#include "carrom/OverlapGuard.h"
#include "carrom/PlayControls.h"
#include "carrom/PlayerOverlapGuard.h"
#include "carrom/Pocket.h"
#include "carrom/TurnTimer.h"
#include "carrom/TutorialCoach.h"
#include "carrom/WhitePlacement.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Palette.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/Profile.h"
#include "kit/BoardLayout.h"
#include "kit/DiscBody.h"
#include "kit/SoundControl.h"
#include "scenes/CarromHud.h"
#include "services/StoredKeys.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace scenes {

// Scene builders are where the games meet: they name the games' components directly.
using namespace carrom;

namespace {

namespace pal = fb::palette;
using fb::Engine;
using fb::GameObject;
using fb::Vec2;
using fb::Vec3;

// Drawing order of the world's sprites.
constexpr int BackgroundOrder = -1;
constexpr int BoardOrder = 0;
// Over the board but under the pieces, so the circle around the striker does not cover the discs
// it reaches.
constexpr int PowerCircleOrder = 1;
constexpr int PieceOrder = 2;
constexpr int StrikerOrder = 3;
// Shared by the striker's rings and the aiming lines, which have to show on top of the striker and
// the discs.
constexpr int EffectOrder = 4;
constexpr int DummyOrder = 5;

// Makes an object with a sprite renderer. `position` is a place in the world even when there is a
// parent: a pocket's dummy is given the pocket's own position and lands on it, where a local
// offset would put it twice as far out.
GameObject& spriteObject(Engine& e, const std::string& name, GameObject* parent,
                         std::shared_ptr<fb::Sprite> sprite, Vec3 position, int order,
                         fb::Color tint = fb::Color::white()) {
    GameObject& o = e.create(name, parent);
    o.transform().setPosition(position);
    auto& r = o.addComponent<fb::SpriteRenderer>();
    r.sprite = std::move(sprite);
    r.sortingOrder = order;
    r.color = tint;
    return o;
}

/// Everything the builders wire together.
struct Match {
    // The flags are set first; the other fields stay null or empty until the step that makes them
    // has run. The steps read them without a test, so a new step belongs after those whose fields
    // it uses.
    bool ai = false;
    bool tutorial = false;
    GameObject* striker = nullptr;
    GameObject* turnEffect = nullptr;
    GameObject* redLine = nullptr;
    GameObject* whiteStrike = nullptr;
    GameObject* blackStrike = nullptr;
    GameObject* centre = nullptr;
    GameObject* queen = nullptr;
    std::vector<GameObject*> white, black;
    GameObject* powerCircle = nullptr;
    kit::SoundControl* sound = nullptr;
    hud::Hud hud;
    PlayControls* board = nullptr;
};

// The camera starts on the same spot as the "CameraPosition" object that `CameraAnimation` is
// given. The target is handed to nobody here, so its tag and name are the handles this function
// leaves on it.
void addCamera(Engine& e) {
    GameObject& rest = e.create("CameraPosition");
    rest.transform().setPosition({0, 0, -10});
    GameObject& target = e.create("CameraTarget");
    target.setTag("_ball_disc");
    target.transform().setPosition({0, 0, -1});
    GameObject& cam = e.create("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition({0, 0, -10});
    auto& c = cam.addComponent<fb::Camera>();
    // Without perspective a piece keeps its size whatever its z. A small offset such as the press
    // area's -0.05 can therefore bring an object nearer to the camera without a visible change.
    c.orthographic = true;
    c.orthographicSize = 4.444f;
    c.backgroundColor = pal::Navy;
    auto& anim = cam.addComponent<CameraAnimation>();
    anim.CameraPosition = &rest;
}

fb::AudioSource& audioChild(Engine& e, GameObject& parent, const std::string& name) {
    return e.create(name, &parent).addComponent<fb::AudioSource>();
}

void addSound(Engine& e, Match& m) {
    GameObject& o = e.create("SoundManager");
    auto& s = o.addComponent<kit::SoundControl>();
    const fb::SoundBank& bank = fb::SoundBank::shared();
    // The clips are stored first, because some of the sources below take theirs from these fields.
    s.Coin_Coin_Collision = bank.clip(fb::SoundBank::DiscClick);
    s.Coin_wall_Collision = bank.clip(fb::SoundBank::WallKnock);
    s.Coins_ScrollSound = bank.clip(fb::SoundBank::CoinJingle);
    s.PockecSound = bank.clip(fb::SoundBank::PocketDrop);
    s.FaultSound = bank.clip(fb::SoundBank::FoulBuzz);
    auto& collision = audioChild(e, o, "CollisionAudio");
    collision.setClip(s.Coin_Coin_Collision);
    s.CollisionAudioSource = &collision;
    // No clip is set on this source here, unlike on the other three.
    s.pockingSoundAudioSource = &audioChild(e, o, "PocketAudio");
    auto& result = audioChild(e, o, "ResultAudio");
    result.setClip(bank.clip(fb::SoundBank::WinFanfare));
    s.ResultAudioSource = &result;
    auto& scroll = audioChild(e, o, "CoinScrollAudio");
    scroll.setClip(s.Coins_ScrollSound);
    s.CoinScrollAudioSource = &scroll;
    m.sound = &s;
}

// Puts four boxes around the field with their inner faces on `PlayHalf`, each centre moved out by
// half the thickness. With a `PlayHalf` of 2 and a thickness of 0.5, for example, the top wall is
// centred at 2.25 and reaches from 2 to 2.5.
void addWalls(Engine& e, GameObject& board) {
    using namespace kit::layout;
    GameObject& walls = e.create("Walls", &board);
    // Long enough to cover the corners: in the same example 2 * (2 + 0.5) = 5, from -2.5 to 2.5.
    // The walls overlap there and leave no gap for a disc.
    const float t = WallThickness, len = 2 * (PlayHalf + t);
    struct W {
        const char* name;
        Vec2 centre, size;
    } sides[] = {{"WallTop", {0, PlayHalf + t / 2}, {len, t}},
                 {"WallBottom", {0, -PlayHalf - t / 2}, {len, t}},
                 {"WallLeft", {-PlayHalf - t / 2, 0}, {t, len}},
                 {"WallRight", {PlayHalf + t / 2, 0}, {t, len}}};
    for (const auto& w : sides) {
        GameObject& o = e.create(w.name, &walls);
        o.setTag("Wall");
        o.transform().setPosition(Vec3{w.centre});
        auto& box = o.addComponent<fb::BoxCollider2D>();
        box.setSize(w.size);
        box.setMaterial({BodyTuning::WallFriction, BodyTuning::WallBounciness});
    }
}

// `m.board` must be set before this runs, or the pockets would keep a null `boardManager`.
void addPockets(Engine& e, GameObject& board, Match& m) {
    using namespace kit::layout;
    GameObject& pockets = e.create("Pockets", &board);
    // The numbers run row by row: Pocket1 top left, Pocket2 top right, Pocket3 bottom left,
    // Pocket4 bottom right.
    int n = 0;
    for (float sy : {1.0f, -1.0f})
        for (float sx : {-1.0f, 1.0f}) {
            Vec3 at{sx * PocketCentre, sy * PocketCentre, 0};
            GameObject& o = e.create("Pocket" + std::to_string(++n), &pockets);
            o.transform().setPosition(at);
            auto& trigger = o.addComponent<fb::CircleCollider2D>();
            trigger.setRadius(PocketTrigger);
            // A trigger reports what enters it without pushing back, so a disc can run on into the
            // pocket.
            trigger.setTrigger(true);
            auto& p = o.addComponent<Pocket>();
            auto dummy = [&](const char* name, std::shared_ptr<fb::Sprite> s) {
                GameObject& d = spriteObject(e, name, &o, std::move(s), at, DummyOrder);
                d.transform().setLocalScale({0.85f, 0.85f, 1});
                d.setActive(false);
                return &d;
            };
            p.WhiteBallDummy = dummy("WhiteBallDummy", CarromArt::whiteDisc());
            p.BlackBallDummy = dummy("BlackBallDummy", CarromArt::blackDisc());
            p.PlayerBallDummy = dummy("PlayerBallDummy", CarromArt::strikerSkins()[0]);
            p.QueenBallDummy = dummy("QueenBallDummy", CarromArt::queen());
            p.boardManager = m.board;
        }
}

/// A piece: sprite, body, circle collider, contact sound.
GameObject& addPiece(Engine& e, GameObject* parent, const std::string& name, const std::string& tag,
                     std::shared_ptr<fb::Sprite> sprite, Vec3 at, float radius, float mass, int order) {
    // Discs, queen and striker all come from here and differ only in what the caller passes, so a
    // change to drag, friction or bounce applies to all of them.
    GameObject& o = spriteObject(e, name, parent, std::move(sprite), at, order);
    o.setTag(tag);
    auto& rb = o.addComponent<fb::Rigidbody2D>();
    rb.setMass(mass);
    rb.setLinearDrag(BodyTuning::LinearDrag);
    rb.setAngularDrag(BodyTuning::AngularDrag);
    // A hard shot can carry a piece a long way in one physics step; continuous collision keeps it
    // from passing through a wall or another piece in between.
    rb.setContinuousCollision(true);
    auto& col = o.addComponent<fb::CircleCollider2D>();
    col.setRadius(radius);
    col.setMaterial({BodyTuning::PieceFriction, BodyTuning::PieceBounciness});
    o.addComponent<fb::AudioSource>();
    o.addComponent<kit::DiscBody>().rig = &rb;
    return o;
}

// Fills `m.white` and `m.black` in the order of laying, inner ring first. The striker, the board
// manager and the computer's aim later take their discs from these lists in that order.
void addPack(Engine& e, Match& m) {
    using namespace kit::layout;
    GameObject& discs = e.create("Discs");
    m.queen = &addPiece(e, &discs, "Queen", "QueenDisc", CarromArt::queen(), {0, 0, 0}, DiscRadius,
                        BodyTuning::DiscMass, PieceOrder);
    // Six discs touching the queen, six more in the hollows outside them, colours alternating in each ring.
    const float inner = 2 * DiscRadius + PackGap;
    // Inner discs stand 60 degrees apart, so each is as far from its neighbours as from the queen.
    // The hollow between two of them lies at the square root of 3 times that distance: with a
    // radius of 1 and no gap, for example, the rings are at 2 and 3.46.
    const float outer = inner * std::sqrt(3.0f) + PackGap;
    const float pi = 3.14159265f;
    int w = 0, b = 0;
    for (int ring = 0; ring < 2; ++ring)
        for (int k = 0; k < 6; ++k) {
            // The angles start at 90 degrees and go round in steps of 60, with a further 30 for
            // the outer ring. So `k` = 1 stands at 150 degrees in the inner ring and at 180 in the
            // outer.
            float a = pi / 2 + static_cast<float>(k) * pi / 3 + (ring ? pi / 6 : 0);
            float d = ring ? outer : inner;
            Vec3 at{d * std::cos(a), d * std::sin(a), 0};
            // White falls on `k` 0, 2, 4 in the inner ring and 1, 3, 5 in the outer, which makes
            // six discs of each colour.
            bool white = (k + ring) % 2 == 0;
            if (white)
                m.white.push_back(&addPiece(e, &discs, "White" + std::to_string(++w), "WhiteDisc",
                                            CarromArt::whiteDisc(), at, DiscRadius, BodyTuning::DiscMass,
                                            PieceOrder));
            else
                m.black.push_back(&addPiece(e, &discs, "Black" + std::to_string(++b), "BlackDisc",
                                            CarromArt::blackDisc(), at, DiscRadius, BodyTuning::DiscMass,
                                            PieceOrder));
        }
}

fb::LineRenderer& addLine(Engine& e, GameObject* parent, const std::string& name,
                          std::shared_ptr<fb::Texture> tex, fb::Color color, float width) {
    // Makes a two-point line that starts inactive. Each line gets a material of its own, so
    // changing the shaft's does not touch the head or the dotted guide.
    GameObject& o = e.create(name, parent);
    auto& line = o.addComponent<fb::LineRenderer>();
    line.setPositionCount(2);
    line.setWidth(width);
    line.setColor(color);
    line.sortingOrder = EffectOrder;
    line.sharedMaterial = fb::Material::create(fb::Color::white(), std::move(tex));
    line.sharedMaterial->lit = false;
    o.setActive(false);
    return line;
}

/// A trigger circle on a child of the striker: it moves with the striker's body and pushes nothing.
fb::CircleCollider2D& strikerTrigger(Engine& e, GameObject& striker, const std::string& name, float radius) {
    // The trigger sits on its own child object, apart from the striker's collider, so it can work
    // while that one is off.
    GameObject& o = e.create(name, &striker);
    o.transform().setLocalPosition({0, 0, 0});
    auto& c = o.addComponent<fb::CircleCollider2D>();
    c.setRadius(radius);
    c.setTrigger(true);
    return c;
}

// Needs `m.whiteStrike`, `m.board` and the finished pack. The striker starts on white's base line.
void addStriker(Engine& e, Match& m) {
    using namespace kit::layout;
    GameObject& s =
        addPiece(e, nullptr, "Striker", "PlayerDisc", CarromArt::strikerSkins()[0],
                 m.whiteStrike->transform().position(), StrikerRadius, BodyTuning::StrikerMass, StrikerOrder);
    // The direction, the rings and the aim line are children and would turn with the body.
    // Freezing its rotation keeps them steady when a contact would spin the striker.
    s.getComponent<fb::Rigidbody2D>()->setConstraints(fb::RigidbodyConstraints2D::FreezeRotation);
    GameObject& dir = e.create("Direction", &s);
    dir.transform().setLocalPosition({0, 0, 0});
    m.turnEffect = &spriteObject(e, "TurnEffect", &s, CarromArt::strikerRing(), s.transform().position(),
                                 EffectOrder, pal::GoldLight);
    m.redLine = &spriteObject(e, "RedLineEffect", &s, CarromArt::strikerRing(), s.transform().position(),
                              EffectOrder, pal::Coral);
    // 15% larger than the turn ring, which uses the same picture, so the two do not coincide when
    // both show.
    m.redLine->transform().setLocalScale({1.15f, 1.15f, 1});
    m.redLine->setActive(false);
    m.powerCircle = &spriteObject(e, "PowerCircle", &s, CarromArt::powerCircle(), s.transform().position(),
                                  PowerCircleOrder, pal::withAlpha(pal::GoldLight, 0.9f));
    m.powerCircle->setActive(false);
    // The returned reference is not kept: from here on the line is reached as the striker's child
    // "Line".
    addLine(e, &s, "Line", CarromArt::aimBackLine(), pal::withAlpha(fb::Color::white(), 0.8f), 0.1f);
    // The press area: the striker's own collider is off while it is being placed, so a press finds this
    // one (nearer the camera than the discs, so that it wins over a disc under the fingertip).
    GameObject& press = strikerTrigger(e, s, "PressArea", StrikerPressRadius).gameObject();
    // The same tag as the striker's own, so what a press finds here carries the tag of the
    // striker.
    press.setTag("PlayerDisc");
    press.transform().setLocalPosition({0, 0, -0.05f});
    // The overlap guard's area is the striker's own size: it tells when the striker stands on a disc.
    GameObject& guard = strikerTrigger(e, s, "CollideDetection", StrikerRadius).gameObject();
    if (m.tutorial)
        guard.addComponent<PlayerOverlapGuard>();
    else
        guard.addComponent<OverlapGuard>();
    // `Allballs` gets the six white discs, the six black and the queen, 13 bodies, but not the
    // striker's own. Without the pack the lists would be empty and `m.queen` null.
    auto& disc = *s.getComponent<kit::DiscBody>();
    disc.Direction = &dir;
    disc.boardManager = m.board;
    for (GameObject* o : m.white)
        disc.Allballs.emplace_back(o->getComponent<fb::Rigidbody2D>());
    for (GameObject* o : m.black)
        disc.Allballs.emplace_back(o->getComponent<fb::Rigidbody2D>());
    disc.Allballs.emplace_back(m.queen->getComponent<fb::Rigidbody2D>());
    m.striker = &s;
}

/// The arrow shaft, head and dotted guide, shared by the player's aim and the computer's (they never aim
/// at the same time).
struct AimObjects {
    // The line pointers own nothing. The materials are the same objects the lines draw with, so a
    // change made through them shows on the line.
    fb::LineRenderer* shaft;
    fb::LineRenderer* head;
    fb::LineRenderer* dotted;
    std::shared_ptr<fb::Material> shaftMaterial;
    std::shared_ptr<fb::Material> headMaterial;
};

AimObjects addAimLines(Engine& e) {
    GameObject& root = e.create("AimLines");
    AimObjects a{};
    a.shaft = &addLine(e, &root, "Arrow", CarromArt::aimShaft(), fb::Color::white(), 0.1f);
    a.head = &addLine(e, &root, "ArrowHead", CarromArt::aimHead(), fb::Color::white(), 0.2f);
    a.dotted = &addLine(e, &root, "Dotted", CarromArt::aimDottedSheet(), pal::withAlpha(pal::GoldLight, 0.9f),
                        0.06f);
    a.dotted->gameObject().addComponent<AnimLineRenderer>();
    a.shaftMaterial = a.shaft->sharedMaterial;
    a.headMaterial = a.head->sharedMaterial;
    return a;
}

// Needs the HUD, because the renderer is handed to `GameplayUi` through `m.hud.ui`.
void addBackground(Engine& e, Match& m) {
    GameObject& bg =
        spriteObject(e, "Background", nullptr, CarromArt::background(), {0, 0, 0}, BackgroundOrder);
    m.hud.ui->hud.BGSpriteRendere = bg.getComponent<fb::SpriteRenderer>();
}

/// The board pictures `GameplayUi` picks from by "BoardSkinIndex". Only the board the profile names is
/// drawn (a board is megabytes of pixels, four of them the bulk of the match's start-up peak); the others
/// are stand-ins of the same names without pixels. They are never shown: the UI picks its board once, at
/// the match's start, from the profile this scene is built on. An index that names no board keeps board
/// 0, as the UI does.
std::vector<std::shared_ptr<fb::Sprite>> boardPictures(int shown) {
    // The list has one entry per board, so a board keeps its index whether it is drawn or not.
    // With `shown` 2, for example, entry 2 has pixels and the others carry only a name.
    std::vector<std::shared_ptr<fb::Sprite>> out;
    for (int i = 0; i < CarromArt::BoardCount; ++i) {
        if (i == shown) {
            out.push_back(CarromArt::board(i));
        } else {
            // CarromArt::board names its pictures so.
            out.push_back(
                fb::Sprite::fromImage(fb::Image(), 100, {0.5f, 0.5f}, "CarromBoard" + std::to_string(i)));
        }
    }
    return out;
}

// The order of the steps follows what they read from `m`; before moving one, check which fields it
// uses and which it fills.
void buildMatch(Engine& e, bool ai, bool tutorial) {
    using namespace kit::layout;
    Match m;
    m.ai = ai;
    m.tutorial = tutorial;
    addCamera(e);
    addSound(e, m);
    m.hud = hud::build(e, ai, tutorial);
    carrom::GameplayUi& ui = *m.hud.ui;
    addBackground(e, m);

    // `skin` indexes `BoardSprites` below, so it has to lie between 0 and `BoardCount - 1`. The
    // same value picks the one board that is drawn, which is why the sprite shown has its pixels.
    const int skin = e.profile().getIntIn(services::keys::BoardSkinIndex, 0, 0, CarromArt::BoardCount - 1, 0);
    ui.hud.BoardSprites = boardPictures(skin);
    GameObject& board = spriteObject(e, "Board", nullptr, ui.hud.BoardSprites[static_cast<size_t>(skin)],
                                     {0, 0, 0}, BoardOrder);
    ui.hud.BoardSpriteRender = board.getComponent<fb::SpriteRenderer>();
    // Left at the board's own origin. The two strike positions lie on either side of it, at equal
    // distances.
    m.centre = &e.create("CenterPoint", &board);
    m.whiteStrike = &e.create("WhiteBreakPointPosition", &board);
    m.whiteStrike->transform().setPosition({0, -BaseLineY, 0});
    m.blackStrike = &e.create("BlackBreakPointPosition", &board);
    m.blackStrike->transform().setPosition({0, BaseLineY, 0});
    addWalls(e, board);

    // The board manager first, so that the pockets and the striker can point at it.
    GameObject& manager = e.create("BoardManager");
    auto& pc = manager.addComponent<PlayControls>();
    // Null without a computer opponent; it is used again only in the `ai` block at the end.
    ComputerTurn* aiPlay = ai ? &manager.addComponent<ComputerTurn>() : nullptr;
    m.board = &pc;
    ui.boardManager = &pc;

    addPockets(e, board, m);
    addPack(e, m);
    addStriker(e, m);
    AimObjects aim = addAimLines(e);

    pc.IsAI = ai;
    pc.Istutorial = tutorial;
    pc.Striker = m.striker;
    pc.StrikerSkins = CarromArt::strikerSkins();
    pc.WhiteBreakPointPosition = m.whiteStrike;
    pc.BlackBreakPointPosition = m.blackStrike;
    pc.CenterPoint = m.centre;
    pc.Queen = m.queen;
    // `hud::build` makes this card only for the tutorial, the one mode in which the coach is
    // added.
    if (tutorial) manager.addComponent<TutorialCoach>().Card = m.hud.wellPlayed;
    for (GameObject* o : m.white)
        pc.WhiteDiscs.emplace_back(o);
    for (GameObject* o : m.black)
        pc.BlackDiscs.emplace_back(o);

    // Each placement ties one slider to the same striker. Both are made in every mode, since
    // black's slider exists even where it is switched off.
    GameObject& whitePoint = e.create("WhiteBreakPoint");
    auto& wb = whitePoint.addComponent<WhitePlacement>();
    wb.striker = m.striker;
    wb.slider = m.hud.sliderWhite;
    GameObject& blackPoint = e.create("BlackBreakPoint");
    auto& bb = blackPoint.addComponent<BlackPlacement>();
    bb.striker = m.striker;
    bb.slider = m.hud.sliderBlack;
    pc.WhiteBreakPoint = &wb;
    pc.BlackBreakPoint = &bb;

    GameObject& timer = e.create("TurnManager");
    auto& tm = timer.addComponent<TurnTimer>();
    // Total and current time start equal, so the first turn has its full time. `FillP1` is the
    // ring of the bottom card, `FillP2` that of the top one.
    tm.TotalTurnTime = BodyTuning::TotalTurnTime;
    tm.TurnTime = BodyTuning::TotalTurnTime;
    tm.FillP1 = m.hud.ringWhite;
    tm.FillP2 = m.hud.ringBlack;

    GameObject& input = e.create("InputControls");
    auto& in = input.addComponent<InputControls>();
    // Null outside the tutorial, where no hint is built.
    in.Aimtutorial = m.hud.aimTutorial;
    // The same line objects go to `ComputerAim` below, so whatever one aim leaves on them (points,
    // colour, active state) is what the other finds.
    in.ArrowLineRendere = aim.shaft;
    in.Arrow_Head_LineRendere = aim.head;
    in.DottedLineRendere = aim.dotted;
    in.LineRendereMaterial = aim.shaftMaterial;
    in.Arrow_HeadRendereMaterial = aim.headMaterial;
    in.PlyerTurnEffect = m.turnEffect;
    in.PlyerBallCirleEffects = m.powerCircle;
    in.PlayerRedLineEffect = m.redLine;
    in.breakpointWhite = &wb;
    in.breakpointBlack = &bb;
    input.addComponent<DrawLineRenderer>();

    if (ai) {
        GameObject& aiObject = e.create("AIControls");
        // Its disc list starts with the three black discs of the inner ring, followed by the three
        // of the outer one.
        auto& ac = aiObject.addComponent<ComputerAim>();
        // The computer plays black: its own discs, in the order of the pack.
        for (GameObject* o : m.black)
            ac.AiDisc.emplace_back(o);
        ac.Queen = m.queen;
        ac.ArrowLineRendere = aim.shaft;
        ac.Arrow_Head_LineRendere = aim.head;
        ac.DottedLineRendere = aim.dotted;
        ac.LineRendereMaterial = aim.shaftMaterial;
        ac.PlyerTurnEffect = m.turnEffect;
        ac.PlayerRedLineEffect = m.redLine;
        // The turn component sits on the board manager and the aim on an object of its own; this
        // link joins them once both exist.
        aiPlay->AiControls = &ac;
    }
}

} // namespace

// Against the computer: the HUD has the rematch exchange, and black's slider is off.
void buildMatchAI(Engine& engine) {
    buildMatch(engine, true, false);
}
// Two players on one device: no computer components, and both sliders in use.
void buildMatchLocal(Engine& engine) {
    buildMatch(engine, false, false);
}
// Neither a computer nor a second player: black's slider is off, and the coach, the instructions
// and the aiming hint are added.
void buildFirstPlay(Engine& engine) {
    buildMatch(engine, false, true);
}

} // namespace scenes
