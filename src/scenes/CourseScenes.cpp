/*
 * Builds two scenes in code, the golf menu and the golf round: objects are created, given
 * components and then joined by pointers. The buttons made here call their targets through an
 * operation name given as a string, so a renamed operation must be renamed here too. In the round
 * scene order matters: the display comes first, then the manager, then the holes that take the
 * manager's address, and last the shot control, which points at parts made before it. Pieces that
 * appear only on demand are built inactive and handed to the component that shows them.
 */
#include "scenes/CourseScenes.h"

#include "carrom/AnimLineRenderer.h"
#include "carrom/CarromArt.h"
#include "course/CourseArt.h"
#include "course/CourseBook.h"
#include "course/CourseCamera.h"
#include "course/CourseDisplay.h"
#include "course/CourseManager.h"
#include "course/CourseMenu.h"
#include "course/CourseShot.h"
#include "course/HoleBuilder.h"
#include "course/RoundExit.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Palette.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Widgets.h"
#include "kit/DiscBody.h"
#include "kit/FineTurn.h"
#include "kit/MenuArt.h"
#include "kit/MenuKit.h"
#include "kit/PanelKit.h"
#include "kit/ReplayButtons.h"
#include "kit/SoundControl.h"
#include "kit/SteadyAim.h"
#include "services/StoredKeys.h"

namespace scenes {

// Scene builders are where the games meet: the course borrows carrom's aim art.
using namespace course;

namespace {

namespace pal = fb::palette;
namespace w = fb::ui::widgets;
using fb::Engine;
using fb::GameObject;
using fb::Vec2;
using fb::Vec3;
using Style = fb::ui::widgets::ButtonStyle;

// The menu makes this many buttons however many courses the resources list. With three courses,
// slots 3 and 4 fall back to a plain "Course" label; a sixth course would get no button.
constexpr int CourseSlots = 5;
// One limit for the player slider, the name fields, the name tags and the score rows, so that
// player i has an entry at index i in each of those lists.
constexpr int MaxPlayers = CourseManager::MaxPlayers;
constexpr float CameraSize = 6.4f;
/// The camera looks a little above the hole, so that the turn line and strokes sit over the top wall.
constexpr float CameraY = 0.7f;

// Both scenes take their camera from here. It stands at z -10, back from the flat scene at z 0.
// The menu drops the returned reference, while the round passes it on to CourseCamera.
fb::Camera& addCamera(Engine& e, fb::Color background, float size, float y) {
    GameObject& cam = e.create("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition({0, y, -10});
    auto& c = cam.addComponent<fb::Camera>();
    c.orthographic = true;
    c.orthographicSize = size;
    c.backgroundColor = background;
    return c;
}

// --- Menu ---

fb::ui::Button& menuButton(GameObject& parent, const std::string& name, const std::string& label, float y,
                           Style style, Vec2 size = {760, 150}) {
    // The x offset is fixed at 0 and y counts from the middle of the parent, so buttons made here
    // line up in one column and a more negative y lies lower.
    auto& b = kit::button(parent, name, label, {0.5f, 0.5f}, {0, y}, size, style, 54);
    // The sound is added here so that callers only chain their own operation on the returned
    // button.
    b.onClick.addListener(kit::clickSound);
    return b;
}

// This page is left active and the play page starts inactive, which makes it the one seen first.
// The menu component must already exist, because the page pointer and the button operations refer
// to it.
void buildMenuPage(GameObject& canvas, CourseMenu& menu) {
    auto& page = kit::stretched(canvas, "MenuPage");
    menu.menuPage = &page;
    auto& glow = w::image(page, "Glow", w::circleSprite(), {0.5f, 0.5f}, {0, 360}, {560, 560},
                          pal::withAlpha(pal::TealLight, 0.4f));
    // The glow and the emblem are decoration and are kept out of pointer hits.
    glow.raycastTarget = false;
    w::image(page, "Emblem", kit::art::courseEmblem(), {0.5f, 0.5f}, {0, 360}, {440, 440}).raycastTarget =
        false;
    w::text(page, "Blurb", "Flick your ball round the course.\nFewest strokes wins.", {0.5f, 0.5f}, {0, 20},
            {900, 130}, 42, pal::Cream);
    // Both game buttons call SetPage and there is one play page for the two, so the argument
    // string is what tells a game for one from a game for several.
    menuButton(page, "SinglePlayer", "SINGLE PLAYER", -170, Style::Primary)
        .onClick.addOp(menu, "SetPage", {"play"});
    menuButton(page, "Multiplayer", "MULTIPLAYER", -350, Style::Secondary)
        .onClick.addOp(menu, "SetPage", {"playmultiplayer"});
    menuButton(page, "MainMenu", "MAIN MENU", -530, Style::Secondary, {560, 120})
        .onClick.addOp(menu, "BackToMainMenu");
    menuButton(page, "Quit", "QUIT", -680, Style::Danger, {360, 110}).onClick.addOp(menu, "QuitGame");
}

// One page serves both kinds of game; the slider and the name fields sit under a node of their own
// that can be hidden for a single player. Course buttons and name fields are appended in index
// order, so their place in the menu's lists is the slot or player number.
void buildPlayPage(Engine& e, GameObject& canvas, CourseMenu& menu) {
    auto& page = kit::stretched(canvas, "PlayPage");
    menu.playPage = &page;
    page.setActive(false);
    auto& back = kit::button(page, "Back", "BACK", {0, 1}, {150, -330}, {220, 96}, Style::Secondary, 40);
    back.onClick.addListener(kit::clickSound);
    back.onClick.addOp(menu, "SetPage", {"menu"});
    kit::shadowText(page, "Title", "Choose a course", {0.5f, 1}, {60, -330}, {640, 90}, 56, pal::TextLight,
                    5);

    // One button per course slot; the labels name the shipped courses in the loader's order.
    auto names = fb::Resources::names("Courses");
    // Slots go down from the top edge in steps of 165, which leaves 25 between buttons 140 high.
    // Slot 0 is at -480 and slot 4 at -480 - 660 = -1140.
    for (int i = 0; i < CourseSlots; ++i) {
        float y = -480 - 165.0f * static_cast<float>(i);
        auto& b = kit::button(page, "Course" + std::to_string(i), "", {0.5f, 1}, {0, y}, {820, 140},
                              Style::Secondary, 40);
        b.onClick.addListener(kit::clickSound);
        // The operation receives the slot index, not the course name. The same index picks the
        // name for the label and the button's place in courseButtons, so the three must stay in
        // step.
        b.onClick.addOp(menu, "SelectCourse", {i});
        // Marks the chosen course: a gold wash over the button and a tick at its left.
        auto& chosen = w::panel(b.gameObject(), "Chosen", {0.5f, 0.5f}, {0, 0}, {820, 140},
                                pal::withAlpha(pal::Gold, 0.28f));
        // The wash covers the whole button, so it and its tick are kept out of pointer hits and
        // leave the click to the button below.
        chosen.raycastTarget = false;
        kit::boldText(chosen.gameObject(), "Tick", "\u2713", {0, 0.5f}, {80, 0}, {100, 100}, 70,
                      pal::GoldLight)
            .raycastTarget = false;
        // The menu is given the button but no pointer to this mark, so it can be reached only as a
        // child of the button; keep its name and place.
        chosen.gameObject().setActive(false);
        if (auto* label = kit::labelOf(b)) {
            label->richText = true;
            label->bold = false;
            label->lineSpacing = 0.95f;
            // The index is checked first because there may be fewer names than slots. A name
            // without a plan is labelled as having one layout.
            std::string name = i < static_cast<int>(names.size()) ? names[static_cast<size_t>(i)] : "Course";
            const CoursePlan* plan = findCoursePlan(name);
            label->text = courseButtonLabel(name, plan ? static_cast<int>(plan->layouts.size()) : 1);
        }
        menu.courseButtons.emplace_back(&b);
    }

    // Repeats the choice in words at the foot of the page; the text stands at its prompt until the
    // menu writes to it.
    auto& chosen = kit::card(page, "Chosen", {0.5f, 0}, {0, 640}, {820, 100});
    auto& chosenText = w::text(chosen.gameObject(), "Text", "Pick a course", {0.5f, 0.5f}, {0, 0}, {800, 90},
                               44, pal::GoldLight);
    chosenText.bold = true;
    menu.selectedCourseText = &chosenText;

    auto& options = kit::stretched(page, "MultiplayerOptions");
    menu.multiplayerOptions = &options;
    options.setActive(false);
    w::text(options, "PlayersLabel", "Players", {0.5f, 0}, {-300, 545}, {240, 60}, 40, pal::Cream,
            fb::TextAnchor::MiddleLeft);
    auto& slider = w::slider(options, "PlayerCount", {0.5f, 0}, {60, 545}, {440, 60}, 0);
    // The range starts at 2, since a game for one has its own button on the menu page, and whole
    // numbers keep the value a valid player count.
    slider.minValue = 2;
    slider.maxValue = MaxPlayers;
    slider.wholeNumbers = true;
    // The starting 2 appears three times, in the slider, in the count text and in playerCount
    // below. Nothing is notified here, so the three must be changed together.
    slider.setValueWithoutNotify(2);
    auto& countText =
        kit::boldText(options, "PlayerCountText", "2", {0.5f, 0}, {340, 545}, {90, 70}, 50, pal::Gold);
    menu.playerCountText = &countText;
    // The listener holds Refs and tests both before use, so that a slider change arriving after
    // either object is gone does nothing.
    fb::Ref<CourseMenu> menuRef(&menu);
    fb::Ref<fb::ui::Slider> sliderRef(&slider);
    slider.onValueChanged.addListener([menuRef, sliderRef](const float&) {
        if (menuRef && sliderRef) menuRef->UpdatePlayerCount(*sliderRef);
    });
    // Two columns: even indexes go left, odd ones right, and the integer division i / 2 gives the
    // row. Index 0 is at (-210, 445), index 1 at (210, 445) and index 3 at (210, 345). Fields 400
    // wide at these offsets leave a gap of 20.
    for (int i = 0; i < MaxPlayers; ++i) {
        float x = i % 2 == 0 ? -210.0f : 210.0f;
        float y = 445.0f - 100.0f * static_cast<float>(i / 2);
        auto& in = w::inputField(options, "Name" + std::to_string(i), "Player " + std::to_string(i + 1),
                                 {0.5f, 0}, {x, y}, {400, 84});
        in.characterLimit = 12;
        menu.playerNameInputs.emplace_back(&in);
    }
    menu.playerCount = 2;
    // Called after the count is set and the last field is in the list, so that it works on the
    // complete set.
    menu.SetPlayerNameInputs();

    auto& play = kit::button(page, "Play", "PLAY", {0.5f, 0}, {0, 170}, {620, 160}, Style::Primary, 66);
    play.onClick.addListener(kit::clickSound);
    play.onClick.addOp(menu, "PlayCourse");
    (void)e;
}

// --- Game ---

fb::LineRenderer& aimLine(Engine& e, GameObject& parent, const std::string& name,
                          std::shared_ptr<fb::Texture> tex, fb::Color color, float width) {
    // Each aim line is its own object with two points, a start and an end, and is hidden until a
    // shot is being aimed. Width and tint are fixed here; the points are left to the user of the
    // line.
    GameObject& o = e.create(name, &parent);
    auto& line = o.addComponent<fb::LineRenderer>();
    line.setPositionCount(2);
    line.setWidth(width);
    line.setColor(color);
    line.sortingOrder = order::Aim;
    // The material stays white because the tint comes from setColor, and unlit so that scene light
    // does not change the line's colour.
    line.sharedMaterial = fb::Material::create(fb::Color::white(), std::move(tex));
    line.sharedMaterial->lit = false;
    o.setActive(false);
    return line;
}

/// A ball: the course art's ball picture on the kit's disc body.
GameObject& ball(Engine& e, const std::string& name, GameObject* parent) {
    // Called twice in the round scene: once for the template under the inactive prefab node and
    // once for a ball that stands in the scene by itself. Sharing the code keeps the physics of
    // both the same.
    GameObject& o = e.create(name, parent);
    auto& r = o.addComponent<fb::SpriteRenderer>();
    r.sprite = CourseArt::ball(0);
    r.sortingOrder = order::Ball;
    auto& rb = o.addComponent<fb::Rigidbody2D>();
    rb.setMass(BallTuning::Mass);
    // Stands in for the drag of the ground, as nothing else slows a ball seen from above between
    // bounces. As a damping per second it leaves about a third of the speed after one second, and
    // a ball sent off at 10 units a second rolls a little under 9 units if it meets nothing.
    rb.setLinearDrag(1.15f);
    rb.setAngularDrag(3);
    // Keeps the ball's picture upright after glancing hits.
    rb.setConstraints(fb::RigidbodyConstraints2D::FreezeRotation);
    // Without this a hard shot could move past a thin wall between two physics steps and never
    // touch it.
    rb.setContinuousCollision(true);
    auto& c = o.addComponent<fb::CircleCollider2D>();
    c.setRadius(BallTuning::Radius);
    c.setMaterial({BallTuning::Friction, BallTuning::Bounciness});
    o.addComponent<fb::AudioSource>();
    o.addComponent<kit::DiscBody>().rig = &rb;
    return o;
}

// Fills the sound component with the bank's clips and gives it two sources, so that a drop into
// the cup does not have to cut off a knock that is still sounding. The pocket source is also lent
// to the manager as its cup sound.
kit::SoundControl& addSound(Engine& e) {
    GameObject& o = e.create("SoundManager");
    auto& s = o.addComponent<kit::SoundControl>();
    const fb::SoundBank& bank = fb::SoundBank::shared();
    s.Coin_Coin_Collision = bank.clip(fb::SoundBank::DiscClick);
    s.Coin_wall_Collision = bank.clip(fb::SoundBank::WallKnock);
    s.PockecSound = bank.clip(fb::SoundBank::PocketDrop);
    auto& roll = e.create("CollisionAudio", &o).addComponent<fb::AudioSource>();
    roll.setClip(s.Coin_Coin_Collision);
    s.CollisionAudioSource = &roll;
    s.pockingSoundAudioSource = &e.create("PocketAudio", &o).addComponent<fb::AudioSource>();
    s.pockingSoundAudioSource->setClip(s.PockecSound);
    return s;
}

/// A label in the world over the course, with a dark shadow copy under it; hidden until used.
fb::TextMesh& worldLabel(Engine& e, GameObject& parent, const std::string& name, fb::Color color,
                         float size) {
    GameObject& o = e.create(name, &parent);
    auto& t = o.addComponent<fb::TextMesh>();
    t.characterSize = size;
    t.fontSize = 64;
    t.bold = true;
    t.color = color;
    // One step above the shadow's order, so that the text is drawn over its dark copy.
    t.sortingOrder = order::Tag + 1;
    GameObject& s = e.create("Shadow", &o);
    s.transform().setLocalPosition({0.03f, -0.03f, 0});
    // The shadow is a separate text mesh and copies the size and weight but no text. Nothing here
    // links the two, so a new text has to reach this child as well as the returned label.
    auto& st = s.addComponent<fb::TextMesh>();
    st.characterSize = t.characterSize;
    st.fontSize = t.fontSize;
    st.bold = true;
    st.color = fb::Color(0, 0, 0, 0.7f);
    st.sortingOrder = order::Tag;
    // Switching off the label's object hides the shadow too, since it is a child.
    o.setActive(false);
    return t;
}

/// Asks before MENU or the back key drops the round.
void buildLeaveQuestion(GameObject& canvas, RoundExit& exit) {
    // Both answers go to RoundExit, which also receives the hidden root, so the question is opened
    // and closed in one place.
    kit::Modal ask = kit::modal(canvas, "LeaveRound", "LEAVE THE ROUND?", {860, 600}, false);
    w::text(*ask.card, "Text", "This round's strokes will be lost.", {0.5f, 0.5f}, {0, 20}, {780, 120}, 40,
            pal::Cream);
    auto& leave =
        kit::button(*ask.card, "Leave", "LEAVE", {0.5f, 0}, {-190, 110}, {330, 120}, Style::Danger, 44);
    leave.onClick.addListener(kit::clickSound);
    leave.onClick.addOp(exit, "Leave");
    auto& stay =
        kit::button(*ask.card, "Stay", "PLAY ON", {0.5f, 0}, {190, 110}, {330, 120}, Style::Primary, 44);
    stay.onClick.addListener(kit::clickSound);
    stay.onClick.addOp(exit, "Stay");
    ask.root->setActive(false);
    exit.confirm = ask.root;
}

// Builds the round's canvas and stores in the display the parts that change during play. The
// manager does not exist yet, so nothing here may use it; the display and the exit get their
// pointer to it later.
void buildHud(Engine& e, CourseDisplay& ui, RoundExit& exit, const std::string& courseTitle) {
    auto& canvas = w::canvas(e, "Canvas").gameObject();
    auto& top = kit::edgeBar(canvas, "TopBar", true, 150);
    // Instant replay at the right under the top bar: below the turn line, beside the stroke list and
    // above the hole, which the camera keeps below the display's top band.
    kit::addReplayButtons(canvas, {1, 1}, {-185, -300});
    // A replay's strip along the bottom, over the power bar: the title, the hole and the turn stay in sight.
    kit::markReplayStripBand(canvas, false, 56, 112);
    top.addComponent<fb::ui::Image>().color = pal::withAlpha(pal::shade(pal::Navy, 0.8f), 0.85f);
    auto& menuBtn =
        kit::button(top, "MenuButton", "MENU", {0, 0.5f}, {110, 0}, {180, 90}, Style::Secondary, 36);
    menuBtn.onClick.addListener(kit::clickSound);
    // MENU asks first and does not leave by itself; the round is dropped through the LEAVE button
    // of the question.
    menuBtn.onClick.addOp(exit, "Ask");
    // The totals, for a phone that has no Tab key.
    auto& scores =
        kit::button(top, "ScoresButton", "SCORES", {1, 0.5f}, {-120, 0}, {200, 90}, Style::Secondary, 34);
    scores.onClick.addListener(kit::clickSound);
    scores.onClick.addOp(ui, "ToggleScoreBoard");
    auto& title =
        kit::boldText(top, "CourseName", courseTitle, {0.5f, 0.5f}, {0, 22}, {560, 64}, 46, pal::Gold);
    ui.courseName = &title;
    auto& hole = w::text(top, "HoleText", "Hole 1", {0.5f, 0.5f}, {0, -34}, {560, 50}, 34, pal::Cream);
    ui.holeText = &hole;

    auto& turn =
        kit::shadowText(canvas, "TurnText", "", {0.5f, 1}, {0, -200}, {900, 70}, 48, pal::GoldLight, 4);
    ui.playerTurnText = &turn;
    // Its first line is empty (the list begins with a line break), so the box starts on the turn line and
    // the names come under it: four players' lines stay above the course's top wall.
    auto& strokes = w::text(canvas, "StrokeText", "", {0, 1}, {250, -287}, {460, 176}, 26, pal::Cream,
                            fb::TextAnchor::UpperLeft);
    // Unlike the other changing texts, this one is not stored in the display. The tag is its only
    // handle from outside, so it must not be changed or given to another object.
    strokes.gameObject().setTag("StrokeText");
    strokes.lineSpacing = 0.92f;

    // The power bar along the bottom.
    auto& track =
        w::panel(canvas, "PowerTrack", {0.5f, 0}, {0, 80}, {700, 44}, pal::withAlpha(pal::Navy, 0.85f));
    track.raycastTarget = false;
    auto& fill =
        w::image(track.gameObject(), "Power", w::whiteSprite(), {0.5f, 0.5f}, {0, 0}, {680, 28}, pal::Gold);
    // The fill keeps its full size and shows a share of its width given by fillAmount, from 0 to
    // 1: at 0.5, 340 of the 680 are drawn. It starts empty, and the track stays visible round it.
    fill.type = fb::ui::Image::Type::Filled;
    fill.fillMethod = fb::ui::Image::FillMethod::Horizontal;
    fill.fillOrigin = 0;
    fill.fillAmount = 0;
    fill.raycastTarget = false;
    ui.powerBar = &fill;
    w::text(canvas, "PowerLabel", "POWER", {0.5f, 0}, {0, 135}, {300, 44}, 30, pal::TextMuted);
    // Steady aim's fine-turn: its buttons at the ends of the power bar, its offset beside the label, all
    // under the course.
    if (kit::steadyAimOn(e.profile()))
        kit::addFineTurn(canvas, {.anchor = {0.5f, 0},
                                  .minus = {-450, 62},
                                  .plus = {450, 62},
                                  .value = {300, 136},
                                  .buttonSize = {150, 100},
                                  .valueSize = {200, 34},
                                  .fontSize = 30,
                                  .caption = "AIM"});

    auto& pop =
        kit::shadowText(canvas, "HoleScoreText", "", {0.5f, 0.5f}, {0, 260}, {1000, 170}, 130, pal::Gold, 8);
    // Hidden until there is a hole score to show; the display holds the text itself and can switch
    // its object on.
    pop.gameObject().setActive(false);
    ui.holeScoreText = &pop;

    kit::Modal board = kit::modal(canvas, "ScoreBoard", "SCORE BOARD", {900, 1160}, true);
    ui.scoreBoard = board.root;
    // The close button's object is passed separately from the board, so the display can show or
    // hide it while the board is open.
    ui.scoreBoardClose = &board.close->gameObject();
    ui.courseInfo = &w::text(*board.card, "Caption", "Totals: strokes over one a hole (par 2)", {0.5f, 1},
                             {0, -170}, {820, 60}, 32, pal::TextMuted);
    // Rows start 290 below the card's top and go down by 150, which leaves 24 between rows 126
    // high. Row 3 is at -740, above the watch button, which sits 250 from the bottom of the 1160
    // high card, or 910 from its top.
    for (int i = 0; i < MaxPlayers; ++i) {
        // The row is a plain node, so that hiding it hides the card's shadow too.
        auto& row =
            kit::node(*board.card, "Row" + std::to_string(i), {0.5f, 1}, {0, -290 - 150.0f * i}, {800, 126});
        kit::card(row, "Card", {0.5f, 0.5f}, {0, 0}, {800, 126});
        auto& dot = w::image(row, "Ball", CourseArt::ball(0), {0, 0.5f}, {70, 0}, {70, 70});
        dot.raycastTarget = false;
        w::text(row, "Name", "Player", {0, 0.5f}, {350, 0}, {460, 100}, 48, pal::TextLight,
                fb::TextAnchor::MiddleLeft)
            .bold = true;
        kit::boldText(row, "TotalScore", "0", {1, 0.5f}, {-90, 0}, {160, 100}, 64, pal::Gold);
        // The display gets only the row, so the ball, name and total have to be found as its
        // children; renaming them or nesting them deeper can break that.
        ui.playerScores.emplace_back(&row);
        // Rows start hidden, so a place without a player leaves no empty card.
        row.setActive(false);
    }
    auto& result = kit::boldText(*board.card, "Footer", "Fewest strokes wins", {0.5f, 0}, {0, 140}, {820, 70},
                                 50, pal::Gold);
    // A tie of four long names still fits its line.
    result.wrap = false;
    result.bestFit = true;
    result.minSize = 24;
    ui.resultText = &result;
    ui.countdownText = &w::text(*board.card, "Countdown", "", {0.5f, 0}, {0, 70}, {820, 50}, 34, pal::Cream);
    kit::watchMatchButton(*board.card, {0.5f, 0}, {0, 250}, {560, 100});
    board.root->setActive(false);
    buildLeaveQuestion(canvas, exit);
}

} // namespace

// The menu component is created before the pages, because each page writes its parts into it and
// aims its buttons at it. It lives on an object of its own, outside the canvas.
void buildCourseMenu(Engine& e) {
    addCamera(e, pal::Navy, 4.444f, 0);
    auto& canvas = w::canvas(e, "Canvas").gameObject();
    kit::backdrop(canvas);
    kit::header(canvas, "FLICK GOLF", "Mini golf for one to four");
    auto& root = e.create("CourseMenu");
    auto& menu = root.addComponent<CourseMenu>();
    buildMenuPage(canvas, menu);
    buildPlayPage(e, canvas, menu);
}

// Builds the whole round scene, with the stored course name as its one choice from the profile for
// the title. Two kinds of object are made: live ones, and templates under parents that are
// switched off so they neither show nor take part in play.
void buildCourseGame(Engine& e) {
    auto& camera = addCamera(e, fb::Color::hex(0x1C4A2A), CameraSize, CameraY);
    e.create("CameraFit").addComponent<CourseCamera>().camera = &camera;
    auto& sound = addSound(e);

    // The display first: the manager's set-up writes to it.
    GameObject& uiObject = e.create("GameUI");
    auto& ui = uiObject.addComponent<CourseDisplay>();
    // The title names the course the manager will lay out (the first one when none is stored).
    std::string title = e.profile().getString(services::keys::Course, "");
    // A stored name is shown as it is, with no check against the list. With nothing stored and no
    // courses listed, the title stays empty.
    if (title.empty()) {
        auto names = fb::Resources::names("Courses");
        if (!names.empty()) title = names.front();
    }
    auto& exit = e.create("RoundExit").addComponent<RoundExit>();
    buildHud(e, ui, exit, title);

    GameObject& templates = e.create("CourseObjects");
    GameObject& parent = e.create("CourseParent");
    GameObject& tags = e.create("NameTags");
    for (int i = 0; i < MaxPlayers; ++i)
        ui.playerNameTags.emplace_back(
            &worldLabel(e, tags, "NameTag" + std::to_string(i), pal::TextLight, 0.24f));
    auto& water = worldLabel(e, tags, "WaterText", pal::TextLight, 0.4f);

    GameObject& prefabs = e.create("Prefabs");
    GameObject& golfBall = ball(e, "GolfBall", &prefabs);
    // Switching off the parent keeps the template ball out of sight and out of the physics. The
    // ball made next has no parent and stays active.
    prefabs.setActive(false);
    GameObject& single = ball(e, "Ball", nullptr);

    // This parent stays active and each aim part is switched off on its own, so the shot control
    // can show one without the others.
    GameObject& aim = e.create("AimLines");
    auto& back = aimLine(e, aim, "Line", carrom::CarromArt::aimBackLine(),
                         pal::withAlpha(fb::Color::white(), 0.8f), 0.1f);
    auto& shaft = aimLine(e, aim, "Arrow", carrom::CarromArt::aimShaft(), fb::Color::white(), 0.1f);
    auto& head = aimLine(e, aim, "ArrowHead", carrom::CarromArt::aimHead(), fb::Color::white(), 0.2f);
    auto& dotted = aimLine(e, aim, "Dotted", carrom::CarromArt::aimDottedSheet(),
                           pal::withAlpha(pal::GoldLight, 0.9f), 0.06f);
    dotted.gameObject().addComponent<carrom::AnimLineRenderer>();
    GameObject& circle = e.create("PowerCircle", &aim);
    auto& cr = circle.addComponent<fb::SpriteRenderer>();
    cr.sprite = carrom::CarromArt::powerCircle();
    // Just above the mat and below the ball, so the circle never hides what is being aimed.
    cr.sortingOrder = order::Mat + 1;
    cr.color = pal::withAlpha(pal::GoldLight, 0.85f);
    circle.setActive(false);
    GameObject& marker = e.create("TurnMarker", &aim);
    auto& mr = marker.addComponent<fb::SpriteRenderer>();
    mr.sprite = carrom::CarromArt::strikerRing();
    // One step under the ball, so that the ring shows round it and never over it.
    mr.sortingOrder = order::Ball - 1;
    mr.color = pal::GoldLight;
    // The ring is drawn for carrom's striker; this size puts it just outside the ball.
    marker.transform().setLocalScale({2.3f, 2.3f, 1});
    marker.setActive(false);

    GameObject& managerObject = e.create("GameManager");
    auto& gm = managerObject.addComponent<CourseManager>();
    gm.courseParent = &parent;
    gm.ui = &ui;
    gm.golfBallPrefab = &golfBall;
    gm.ballObj = &single;
    gm.cupSound = sound.pockingSoundAudioSource;
    // The second copies wait off the course, below the holes.
    gm.ObjectBall = {0, -40, 0};
    // The display and the exit were made before the manager, so their pointers to it can be set
    // only now.
    ui.gameManager = &gm;
    exit.gameManager = &gm;
    // Hole numbers start at 1 and the array at 0, so hole 1 goes to index 0. The holes take the
    // manager's address, so this loop has to come after the manager is made.
    for (int n = 1; n <= LayoutCount; ++n)
        gm.course_[static_cast<size_t>(n - 1)] = &buildHole(e, n, &templates, &gm);
    // Only the shared parent is switched off here, not the holes one by one; a hole's own active
    // flag is not touched by this line.
    templates.setActive(false);
    // The designer's own hole, played when the stored course names no resource.
    buildHole(e, 1, &parent, &gm).setName("Hole1");

    // Shares the manager's object and comes last, because it points at the aim parts, the water
    // label and the manager. A new aim part must be created above and handed over here.
    auto& shot = managerObject.addComponent<CourseShot>();
    shot.gameManager = &gm;
    shot.backLine = &back;
    shot.arrow = &shaft;
    shot.arrowHead = &head;
    shot.dotted = &dotted;
    shot.powerCircle = &circle;
    shot.turnMarker = &marker;
    shot.waterText = &water;
}

} // namespace scenes
