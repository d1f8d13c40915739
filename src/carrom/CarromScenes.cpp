/*
 * Builds a carrom match scene in code: the entry points at the end differ just in the two flags
 * they pass to buildMatch, which creates the camera, sound, display, board, pieces and controllers
 * and connects them through component fields. A local Match record carries pointers from the step
 * that makes an object to the later steps that need it, and is dropped when the build returns.
 * Order matters: the display comes before the manager, the manager before the pockets and the
 * striker, and the discs before the striker, because later steps copy pointers filled in by
 * earlier ones.
 */
#include "carrom/CarromScenes.h"

#include "carrom/CarromArt.h"
#include "carrom/CarromLayout.h"
#include "carrom/_AI_Controls.h"
#include "carrom/_AI_Play.h"
#include "carrom/_Brk_Pnt_Black.h"
#include "carrom/_Brk_Point.h"
#include "carrom/_Input_Controls.h"
#include "carrom/_Play_Controls.h"
#include "carrom/_Sound_cntrol.h"
#include "carrom/_ball_disc.h"
#include "carrom/_camera_Animation.h"
#include "carrom/_poke.h"
#include "carrom/_turn_Manager.h"
#include "carrom_flow/_Gameplay_UI.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/Palette.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"

#include <cmath>

namespace carrom {

namespace {

namespace pal = fb::palette;
namespace widgets = fb::ui::widgets;
using fb::Engine;
using fb::GameObject;
using fb::Vec2;
using fb::Vec3;

// Drawing order of the world's sprites.
constexpr int BoardOrder = 0;
// Discs and queen share one order, below the striker, so a striker passing a disc is drawn over
// it.
constexpr int PieceOrder = 2;
constexpr int StrikerOrder = 3;
constexpr int EffectOrder = 4;
// Highest of the set: a pocket's dummy piece shows above the real pieces and the striker's rings.
constexpr int DummyOrder = 5;

// `position` is a world position even when a parent is given. The pocket dummies pass their
// pocket's own position and the striker's rings pass the striker's, which leaves them at offset
// zero from the parent, so they follow it when it moves.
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
    bool ai = false;
    bool tutorial = false;
    GameObject* striker = nullptr;
    GameObject* turnEffect = nullptr;
    GameObject* redLine = nullptr;
    // Empty markers in the middle of the two base lines, at y = -BaseLineY for white and
    // +BaseLineY for black. addStriker reads the white one for the striker's starting place, so it
    // must exist by then.
    GameObject* whiteStrike = nullptr;
    GameObject* blackStrike = nullptr;
    GameObject* centre = nullptr;
    GameObject* queen = nullptr;
    // Filled by addPack, six of each; the striker's and the manager's disc lists are copied from
    // these, in the same order.
    std::vector<GameObject*> white, black;
    _Sound_cntrol* sound = nullptr;
    carrom_flow::_Gameplay_UI* ui = nullptr;
    fb::ui::Image* ringWhite = nullptr;
    fb::ui::Image* ringBlack = nullptr;
    fb::ui::Slider* sliderWhite = nullptr;
    fb::ui::Slider* sliderBlack = nullptr;
    // Null until buildMatch has created the manager. addPockets and addStriker copy the pointer as
    // it is at that moment, so running them earlier would leave the pockets and the striker
    // without a manager.
    _Play_Controls* board = nullptr;
};

// The camera starts at the same point as the CameraPosition marker handed to its animation, so the
// two agree until one is moved. CameraTarget is handed to nobody here; its name and tag are what
// other code can find it by, so renaming either can break a lookup.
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
    c.orthographic = true;
    c.orthographicSize = 4.444f;
    c.backgroundColor = pal::Navy;
    auto& anim = cam.addComponent<_camera_Animation>();
    anim.CameraPosition = &rest;
}

fb::AudioSource& audioChild(Engine& e, GameObject& parent, const std::string& name) {
    return e.create(name, &parent).addComponent<fb::AudioSource>();
}

// The clips go into the component's fields, and the collision, result and scroll sources are also
// loaded with their clip at once. The pocket source starts without one. The win fanfare is held by
// its source alone, since no field of the component receives it.
void addSound(Engine& e, Match& m) {
    GameObject& o = e.create("SoundManager");
    auto& s = o.addComponent<_Sound_cntrol>();
    const fb::SoundBank& bank = fb::SoundBank::shared();
    s.Coin_Coin_Collision = bank.clip(fb::SoundBank::DiscClick);
    s.Coin_wall_Collision = bank.clip(fb::SoundBank::WallKnock);
    s.Coins_ScrollSound = bank.clip(fb::SoundBank::CoinJingle);
    s.PockecSound = bank.clip(fb::SoundBank::PocketDrop);
    s.FaultSound = bank.clip(fb::SoundBank::FoulBuzz);
    auto& collision = audioChild(e, o, "CollisionAudio");
    collision.setClip(s.Coin_Coin_Collision);
    s.CollisionAudioSource = &collision;
    s.pockingSoundAudioSource = &audioChild(e, o, "PocketAudio");
    auto& result = audioChild(e, o, "ResultAudio");
    result.setClip(bank.clip(fb::SoundBank::WinFanfare));
    s.ResultAudioSource = &result;
    auto& scroll = audioChild(e, o, "CoinScrollAudio");
    scroll.setClip(s.Coins_ScrollSound);
    s.CoinScrollAudioSource = &scroll;
    m.sound = &s;
}

// Stretched over its parent, so that widgets inside a group can be anchored to the screen's
// corners as if they sat directly on the canvas, while the whole group is switched on or off as
// one.
GameObject& uiGroup(Engine& e, GameObject& parent, const std::string& name) {
    GameObject& g = e.create(name, &parent);
    g.addComponent<fb::ui::RectTransform>().stretch();
    return g;
}

/// One side's corner of the screen: picture with its timer ring, score, points and queen marker.
struct SideUi {
    fb::ui::Image* ring;
    fb::ui::Text* score;
    fb::ui::Text* points;
    GameObject* queen;
};

// Both sides use one layout, mirrored by `dy`: the white side is anchored at the bottom left and
// goes up (y +150), the black side at the top left and goes down (y -150). Score and points have
// the same position and size but different parents, so the two groups must not be shown together
// or the numbers overlap.
SideUi addSide(Engine& e, GameObject& canvas, GameObject& standard, GameObject& counter, bool top) {
    const std::string side = top ? "Black" : "White";
    Vec2 anchor = top ? Vec2{0, 1} : Vec2{0, 0};
    float dy = top ? -1.0f : 1.0f;
    GameObject& panel = uiGroup(e, canvas, side + "Panel");
    widgets::image(panel, side + "Picture", widgets::circleSprite(), anchor, {130, 150 * dy}, {150, 150},
                   top ? pal::DiscBlack : pal::DiscWhite);
    auto& ring = widgets::image(panel, side + "TimerRing", widgets::ringSprite(), anchor, {130, 150 * dy},
                                {190, 190}, _turn_Manager::Green);
    // A radial fill lets the ring drain like a clock as fillAmount falls from 1 to 0. It starts
    // full but disabled, so no timer shows until the ring is enabled.
    ring.type = fb::ui::Image::Type::Filled;
    ring.fillMethod = fb::ui::Image::FillMethod::Radial360;
    ring.fillAmount = 1;
    ring.setEnabled(false);
    SideUi s{};
    s.ring = &ring;
    s.score =
        &widgets::text(standard, side + "Score", "0", anchor, {300, 150 * dy}, {160, 90}, 72, pal::TextLight);
    s.points =
        &widgets::text(counter, side + "Points", "0", anchor, {300, 150 * dy}, {160, 90}, 72, pal::Gold);
    auto& q = widgets::image(panel, side + "Queen", CarromArt::queen(), anchor, {400, 150 * dy}, {60, 60});
    q.gameObject().setActive(false);
    s.queen = &q.gameObject();
    return s;
}

// Creates the widgets and hands them to the gameplay UI component. Those that are hidden at first
// are still created and wired here, so that showing them later is just a matter of activating the
// object.
void addDisplay(Engine& e, Match& m) {
    auto& canvas = widgets::canvas(e, "Canvas");
    GameObject& c = canvas.gameObject();
    GameObject& standard = uiGroup(e, c, "StandardCarromAssets");
    GameObject& counter = uiGroup(e, c, "CounterAssets");
    // The standard assets are the ones shown at first. This group holds the points texts, which
    // lie exactly over the scores.
    counter.setActive(false);
    SideUi white = addSide(e, c, standard, counter, false);
    SideUi black = addSide(e, c, standard, counter, true);
    m.ringWhite = white.ring;
    m.ringBlack = black.ring;

    m.sliderWhite = &widgets::slider(c, "WhiteSlider", {0.5f, 0}, {0, 380}, {760, 60});
    m.sliderBlack = &widgets::slider(c, "BlackSlider", {0.5f, 1}, {0, -380}, {760, 60});
    // Against the computer nobody drags black's slider, so it is hidden but not left out: the
    // black break point is still given a pointer to it in buildMatch.
    if (m.ai) m.sliderBlack->gameObject().setActive(false);

    auto& popup = widgets::panel(c, "TurnPopup", {0.5f, 1}, {80, -150}, {440, 100}, pal::Teal);
    auto& popupText =
        widgets::text(popup.gameObject(), "Text", "", {0.5f, 0.5f}, {0, 0}, {420, 90}, 48, pal::TextLight);
    popup.gameObject().setActive(false);

    auto& result = widgets::fullScreen(c, "ResultPanel", pal::Overlay);
    widgets::text(result.gameObject(), "Title", "Match over", {0.5f, 0.5f}, {0, 120}, {900, 140}, 96,
                  pal::GoldLight);
    result.gameObject().setActive(false);

    GameObject& o = e.create("GameplayUI");
    auto& ui = o.addComponent<carrom_flow::_Gameplay_UI>();
    ui.PlyersTurnText = &popupText;
    ui.TurnPopup = &popup.gameObject();
    ui.ResultPanel = &result.gameObject();
    ui.myScoreText = white.score;
    ui.OtherScoreText = black.score;
    ui.CounterWText = white.points;
    ui.CounterBText = black.points;
    ui.My_Player_Queen = white.queen;
    ui.Other_Player_Queen = black.queen;
    ui.CounterAssets = &counter;
    ui.StandardCarromAssets = &standard;
    m.ui = &ui;
}

// Puts a box on each side with its inner face exactly at PlayHalf. With a PlayHalf of 2 and a
// thickness of 0.5, for example, the top wall is centred at y = 2.25 and covers 2 to 2.5.
void addWalls(Engine& e, GameObject& board) {
    using namespace layout;
    GameObject& walls = e.create("Walls", &board);
    // Twice the thickness longer than the playing surface, so that the walls overlap in the
    // corners. At a length of 2 * PlayHalf they would meet just at a point, and a piece could find
    // a gap there.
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

// Numbers the pockets row by row from the top: 1 top left, 2 top right, 3 bottom left, 4 bottom
// right. Needs m.board to be set already.
void addPockets(Engine& e, GameObject& board, Match& m) {
    using namespace layout;
    GameObject& pockets = e.create("Pockets", &board);
    int n = 0;
    for (float sy : {1.0f, -1.0f})
        for (float sx : {-1.0f, 1.0f}) {
            Vec3 at{sx * PocketCentre, sy * PocketCentre, 0};
            GameObject& o = e.create("Pocket" + std::to_string(++n), &pockets);
            o.transform().setPosition(at);
            auto& trigger = o.addComponent<fb::CircleCollider2D>();
            trigger.setRadius(PocketTrigger);
            // A trigger reports a piece that enters without pushing it back; a solid collider
            // would make the pocket a bumper.
            trigger.setTrigger(true);
            auto& p = o.addComponent<_poke>();
            // Makes a hidden picture of a piece at the pocket's centre, a little smaller than the
            // real one (0.85). It has no body or collider, so showing it cannot disturb the pieces
            // in play. The lambda captures this pass's `o` and `at` by reference, so it must not
            // outlive the loop body.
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
            p._CarromManger = m.board;
        }
}

/// A piece: sprite, body, circle collider, contact sound.
GameObject& addPiece(Engine& e, GameObject* parent, const std::string& name, const std::string& tag,
                     std::shared_ptr<fb::Sprite> sprite, Vec3 at, float radius, float mass, int order) {
    GameObject& o = spriteObject(e, name, parent, std::move(sprite), at, order);
    o.setTag(tag);
    auto& rb = o.addComponent<fb::Rigidbody2D>();
    rb.setMass(mass);
    rb.setLinearDrag(BodyTuning::LinearDrag);
    rb.setAngularDrag(BodyTuning::AngularDrag);
    // A struck piece can cover more than its own width in one physics step; continuous collision
    // keeps it from jumping through a wall or another disc.
    rb.setContinuousCollision(true);
    auto& col = o.addComponent<fb::CircleCollider2D>();
    col.setRadius(radius);
    col.setMaterial({BodyTuning::PieceFriction, BodyTuning::PieceBounciness});
    o.addComponent<fb::AudioSource>();
    // The disc component is given its body directly, so the body has to be added before it.
    o.addComponent<_ball_disc>().rig = &rb;
    return o;
}

void addPack(Engine& e, Match& m) {
    using namespace layout;
    GameObject& discs = e.create("Discs");
    m.queen = &addPiece(e, &discs, "Queen", "QueenDisc", CarromArt::queen(), {0, 0, 0}, DiscRadius,
                        BodyTuning::DiscMass, PieceOrder);
    // Six discs touching the queen, six more in the hollows outside them, colours alternating in each ring.
    const float inner = 2 * DiscRadius + PackGap;
    // An outer disc rests against two inner neighbours, which makes its distance from the queen
    // the height of two equilateral triangles of side `inner`, or inner * sqrt(3). With a radius
    // of 0.1 and a gap of 0.01, inner is 0.21 and outer about 0.374. The added gap keeps the discs
    // from starting in contact.
    const float outer = inner * std::sqrt(3.0f) + PackGap;
    const float pi = 3.14159265f;
    int w = 0, b = 0;
    for (int ring = 0; ring < 2; ++ring)
        for (int k = 0; k < 6; ++k) {
            // Starts at the top and goes anticlockwise in steps of 60 degrees. The outer ring is
            // turned by 30 more, so its first disc, at 120 degrees, falls midway between the inner
            // ones at 90 and 150.
            float a = pi / 2 + static_cast<float>(k) * pi / 3 + (ring ? pi / 6 : 0);
            float d = ring ? outer : inner;
            Vec3 at{d * std::cos(a), d * std::sin(a), 0};
            // Adding `ring` shifts the alternation by one: white is k = 0, 2, 4 in the inner ring
            // and k = 1, 3, 5 in the outer. That gives three of each colour per ring, six in all.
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

// Needs the white marker, the manager and the whole pack, since it copies pointers from all three.
// The striker has no parent, and starts on white's base line.
void addStriker(Engine& e, Match& m) {
    using namespace layout;
    GameObject& s =
        addPiece(e, nullptr, "Striker", "PlayerDisc", CarromArt::strikerSkins()[0],
                 m.whiteStrike->transform().position(), StrikerRadius, BodyTuning::StrikerMass, StrikerOrder);
    // The direction object and both rings are children of the striker. Without this, an off-centre
    // contact would spin the body and turn them along with it.
    s.getComponent<fb::Rigidbody2D>()->setConstraints(fb::RigidbodyConstraints2D::FreezeRotation);
    GameObject& dir = e.create("Direction", &s);
    dir.transform().setLocalPosition({0, 0, 0});
    m.turnEffect = &spriteObject(e, "TurnEffect", &s, CarromArt::strikerRing(), s.transform().position(),
                                 EffectOrder, pal::GoldLight);
    m.redLine = &spriteObject(e, "RedLineEffect", &s, CarromArt::strikerRing(), s.transform().position(),
                              EffectOrder, pal::Coral);
    // The two rings lie in the same place at the same order, so just the gold one is visible at
    // the start.
    m.redLine->setActive(false);
    auto& disc = *s.getComponent<_ball_disc>();
    disc.Direction = &dir;
    disc._CarromManager = m.board;
    for (GameObject* o : m.white)
        disc.Allballs.emplace_back(o->getComponent<fb::Rigidbody2D>());
    for (GameObject* o : m.black)
        disc.Allballs.emplace_back(o->getComponent<fb::Rigidbody2D>());
    // The list ends with the queen and holds 13 bodies: twelve discs and the queen, without the
    // striker itself.
    disc.Allballs.emplace_back(m.queen->getComponent<fb::Rigidbody2D>());
    m.striker = &s;
}

// The single builder behind every mode. `ai` adds the computer's two components and hides black's
// slider; `tutorial` is just passed on to the manager.
void buildMatch(Engine& e, bool ai, bool tutorial) {
    using namespace layout;
    Match m;
    m.ai = ai;
    m.tutorial = tutorial;
    addCamera(e);
    addSound(e, m);
    addDisplay(e, m);

    GameObject& board = spriteObject(e, "Board", nullptr, CarromArt::board(0), {0, 0, 0}, BoardOrder);
    m.centre = &e.create("CenterPoint", &board);
    m.whiteStrike = &e.create("WhiteBreakPointPosition", &board);
    m.whiteStrike->transform().setPosition({0, -BaseLineY, 0});
    m.blackStrike = &e.create("BlackBreakPointPosition", &board);
    m.blackStrike->transform().setPosition({0, BaseLineY, 0});
    addWalls(e, board);

    // The board manager first, so that the pockets and the striker can point at it.
    GameObject& manager = e.create("BoardManager");
    auto& pc = manager.addComponent<_Play_Controls>();
    if (ai) manager.addComponent<_AI_Play>();
    m.board = &pc;
    // The display was built before the manager existed, so its pointer back is filled in here.
    m.ui->_carromMAnger = &pc;

    addPockets(e, board, m);
    addPack(e, m);
    addStriker(e, m);

    pc.IsAI = ai;
    pc.Istutorial = tutorial;
    pc.Striker = m.striker;
    pc.StrikerSkins = CarromArt::strikerSkins();
    pc.WhiteBreakPointPosition = m.whiteStrike;
    pc.BlackBreakPointPosition = m.blackStrike;
    pc.CenterPoint = m.centre;
    for (GameObject* o : m.white)
        pc.WhiteDiscs.emplace_back(o);
    for (GameObject* o : m.black)
        pc.BlackDiscs.emplace_back(o);

    // Each side has its own break point and slider, but both move the one striker that the players
    // share.
    GameObject& whitePoint = e.create("WhiteBreakPoint");
    auto& wb = whitePoint.addComponent<_Brk_Point>();
    wb._ball_disc = m.striker;
    wb.slidr = m.sliderWhite;
    GameObject& blackPoint = e.create("BlackBreakPoint");
    auto& bb = blackPoint.addComponent<_Brk_Pnt_Black>();
    bb._ball_disc = m.striker;
    bb.slidr = m.sliderBlack;
    pc.WhiteBreakPoint = &wb;
    pc.BlackBreakPoint = &bb;

    GameObject& timer = e.create("TurnManager");
    auto& tm = timer.addComponent<_turn_Manager>();
    tm.TotalTurnTime = BodyTuning::TotalTurnTime;
    // Equal to the total, so that the first turn starts with a full clock.
    tm.TurnTime = BodyTuning::TotalTurnTime;
    tm.FillP1 = m.ringWhite;
    tm.FillP2 = m.ringBlack;

    GameObject& input = e.create("InputControls");
    auto& in = input.addComponent<_Input_Controls>();
    in.PlyerTurnEffect = m.turnEffect;
    in.PlayerRedLineEffect = m.redLine;

    // The AI controller shares the striker's two rings with the player's input. Its update returns
    // early on white's turn, which keeps it from switching them while the player aims.
    if (ai) {
        GameObject& aiObject = e.create("AIControls");
        auto& ac = aiObject.addComponent<_AI_Controls>();
        ac.PlyerTurnEffect = m.turnEffect;
        ac.PlayerRedLineEffect = m.redLine;
    }
}

} // namespace

void buildMatchAI(Engine& engine) {
    buildMatch(engine, true, false);
}
void buildMatchLocal(Engine& engine) {
    buildMatch(engine, false, false);
}
// A two-sided match with the tutorial flag set: no AI components are added, so black's slider
// stays visible.
void buildFirstPlay(Engine& engine) {
    buildMatch(engine, false, true);
}

} // namespace carrom
