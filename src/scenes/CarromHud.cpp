/*
 * Builds the widget tree of a carrom match on one canvas and writes pointers to its parts into the
 * `GameplayUi` component, whose operations the buttons call by name. Each add function makes one
 * region or panel, and panels that should not show at the start are switched off as they are made.
 * `build` runs these functions in a fixed order, since later children draw over earlier ones and
 * `backKey` looks finished objects up by name. `ai` and `tutorial` decide which parts exist at
 * all, so some pointers are left unset in some modes.
 */
#include "scenes/CarromHud.h"

#include "carrom/CarromArt.h"
#include "carrom/GameplayUi.h"
#include "carrom/TurnTimer.h"
#include "carrom_flow/ResultBadge.h"
#include "engine/base/Assert.h"
#include "engine/core/Engine.h"
#include "engine/render/Palette.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "kit/FineTurn.h"
#include "kit/MenuArt.h"
#include "kit/MenuKit.h"
#include "kit/ReplayButtons.h"
#include "kit/SteadyAim.h"
#include "services/BackStack.h"

namespace scenes::hud {

// Scene builders are where the games meet: they name the games' components directly.
using namespace carrom;

namespace {

namespace pal = fb::palette;
namespace w = fb::ui::widgets;
using carrom::GameplayUi;
using fb::Engine;
using fb::GameObject;
using fb::Vec2;
using Anim = fb::ui::Animator;

constexpr Vec2 Centre{0.5f, 0.5f};
// With `CardY` this makes a card reach from 165 - 115 = 50 to 165 + 115 = 280 units from its
// screen edge. Whatever goes between card and board has to start beyond 280.
constexpr float CardHeight = 230;
constexpr float CardY = 165; ///< distance of a card's centre from its screen edge
// Distance of a slider's centre from its screen edge. At 64 high a slider covers 363 to 427, which
// leaves 83 units between it and the card.
constexpr float SliderY = 395;

// Makes an object stretched over its whole parent. Anchors and offsets inside it then mean the
// same as on the canvas, so `addCounts` can line its texts up with the cards without making them
// children of a card, and one `setActive` shows or hides the lot.
GameObject& group(Engine& e, GameObject& parent, const std::string& name) {
    GameObject& g = e.create(name, &parent);
    g.addComponent<fb::ui::RectTransform>().stretch();
    return g;
}

// Hooks a button to an operation of `GameplayUi` and hands the button back, so the call can be
// wrapped around its making. The operation is plain text that the compiler can't check: rename it
// here and in `GameplayUi` together.
fb::ui::Button& bind(fb::ui::Button& b, GameplayUi& ui, const char* op) {
    b.onClick.addOp(ui, op);
    return b;
}

/// One side's card: picture in its timer ring, name, disc count (standard game) or points (points game)
/// and the queen marker. The device player's card is at the bottom, the opponent's at the top.
struct Side {
    fb::ui::Image* ring = nullptr;
    fb::ui::Image* picture = nullptr;
    fb::ui::Text* name = nullptr;
    fb::ui::Text* score = nullptr;
    fb::ui::Text* points = nullptr;
    GameObject* queen = nullptr;
    GameObject* card = nullptr;
};

// Builds one card at the top or bottom edge; the sign of the offset turns with `top`, so the card
// lies inside the screen either way. `score` and `points` are still null in the returned `Side`,
// and `addCounts` must run before they are read.
Side addCard(GameObject& canvas, bool top, std::shared_ptr<fb::Sprite> picture) {
    const std::string side = top ? "Black" : "White";
    const Vec2 anchor{0.5f, top ? 1.0f : 0.0f};
    Side s;
    auto& rim = w::panel(canvas, side + "Panel", anchor, {0, top ? -CardY : CardY}, {1040, CardHeight},
                         pal::PanelEdge);
    rim.raycastTarget = false;
    s.card = &rim.gameObject();
    GameObject& card = rim.gameObject();
    w::panel(card, "Face", Centre, {0, 0}, {1028, CardHeight - 12}, pal::withAlpha(pal::Navy, 0.96f))
        .raycastTarget = false;
    auto& ring =
        w::image(card, side + "TimerRing", w::ringSprite(), Centre, {-390, 0}, {200, 200}, TurnTimer::Green);
    // A radial fill shows the part of the circle that `fillAmount` gives, 1 being all of it. The
    // ring starts full but disabled, and the scene passes it to the turn timer. At 200 wide it
    // stands out 17 units around the 166 wide picture.
    ring.type = fb::ui::Image::Type::Filled;
    ring.fillMethod = fb::ui::Image::FillMethod::Radial360;
    ring.fillAmount = 1;
    ring.raycastTarget = false;
    ring.setEnabled(false);
    s.ring = &ring;
    s.picture = &kit::portrait(card, side + "Picture", std::move(picture), Centre, {-390, 0}, 166,
                               top ? pal::DiscBlack : pal::DiscWhite);
    // 480 wide around x -50, the name runs from -290, the ring's right edge, to 190, just short of
    // the fine-turn buttons, which start at 202. `bestFit` fits a long name into that box.
    s.name = &kit::boldText(card, side + "Name", "", Centre, {-50, 44}, {480, 70}, 48, pal::TextLight,
                            fb::TextAnchor::MiddleLeft);
    s.name->bestFit = true;
    auto& q = w::image(card, side + "Queen", CarromArt::queen(), Centre, {90, -44}, {70, 70});
    q.raycastTarget = false;
    q.gameObject().setActive(false);
    s.queen = &q.gameObject();
    return s;
}

/// The disc count and the points of a side, on the canvas-wide groups that the display swaps for the
/// points game (made after the cards, so that they draw over them).
void addCounts(Side& s, GameObject& standard, GameObject& counter, bool top) {
    const std::string side = top ? "Black" : "White";
    const Vec2 anchor{0.5f, top ? 1.0f : 0.0f};
    // The row lies 44 units under the card's centre but is measured from the screen edge: -165 -
    // 44 = -209 at the top, 165 - 44 = 121 at the bottom. This matches the queen marker, placed at
    // -44 on the card itself.
    const float rowY = (top ? -CardY : CardY) - 44;
    w::image(standard, side + "ScoreDisc", top ? CarromArt::blackDisc() : CarromArt::whiteDisc(), anchor,
             {-265, rowY}, {64, 64})
        .raycastTarget = false;
    // The disc count goes to `standard` and the points to `counter`. The two overlap on the card,
    // so only one of the groups should be active at a time.
    s.score = &kit::boldText(standard, side + "Score", "0", anchor, {-130, rowY}, {180, 80}, 62,
                             pal::TextLight, fb::TextAnchor::MiddleLeft);
    // Right-aligned, the figure ends at x -200 + 75 = -125, and its label starts at -52 - 60 =
    // -112. A longer number grows to the left, away from the label.
    s.points = &kit::boldText(counter, side + "Points", "0", anchor, {-200, rowY}, {150, 80}, 62, pal::Gold,
                              fb::TextAnchor::MiddleRight);
    kit::boldText(counter, side + "PointsLabel", "PTS", anchor, {-52, rowY - 4}, {120, 60}, 36,
                  pal::GoldLight, fb::TextAnchor::MiddleLeft);
}

void addPopup(GameObject& canvas, GameplayUi& ui) {
    // Over the board, between the pack and black's base line: it hides neither the pack nor a striker.
    auto& rim = w::panel(canvas, "TurnPopup", Centre, {0, 175}, {660, 124}, pal::Gold);
    // Rim, face and canvas group all let presses through, so a pop-up that is still showing does
    // not keep the player from the board beneath it.
    rim.raycastTarget = false;
    GameObject& popup = rim.gameObject();
    w::panel(popup, "Face", Centre, {0, 0}, {646, 110}, pal::Teal).raycastTarget = false;
    auto& text = kit::boldText(popup, "Text", "", Centre, {0, 0}, {620, 100}, 56, pal::GoldLight);
    text.bestFit = true;
    popup.addComponent<fb::ui::CanvasGroup>().blocksRaycasts = false;
    // In with a pop, up for a moment, then out.
    auto& anim = popup.addComponent<Anim>();
    // Scale and alpha rise together to 1; `BackOut` runs a little past the end value before it
    // settles, which gives the pop. `next` names the state that follows.
    Anim::Clip show;
    show.duration = 0.3f;
    show.ease = fb::Tween::Ease::BackOut;
    show.tracks = {{Anim::Property::Scale, {0.6f, 0.6f, 1}, {1, 1, 1}},
                   {Anim::Property::Alpha, {0, 0, 0}, {1, 1, 1}}};
    show.next = "Hold";
    // Equal start and end values keep the pop-up still. The three clips together take 0.3 + 1.4 +
    // 0.35 = 2.05 s.
    Anim::Clip hold;
    hold.duration = 1.4f;
    hold.tracks = {{Anim::Property::Scale, {1, 1, 1}, {1, 1, 1}},
                   {Anim::Property::Alpha, {1, 1, 1}, {1, 1, 1}}};
    hold.next = "Hide";
    // This clip has no `next`, so the chain ends with alpha at 0. None of the clips switches the
    // object itself off.
    Anim::Clip hide;
    hide.duration = 0.35f;
    hide.ease = fb::Tween::Ease::QuadInOut;
    hide.tracks = {{Anim::Property::Scale, {1, 1, 1}, {0.8f, 0.8f, 1}},
                   {Anim::Property::Alpha, {1, 1, 1}, {0, 0, 0}}};
    // `GameplayUi` defines the name of the first state. "Hold" and "Hide" are reached through
    // `next`, so these strings must match the ones in the clips.
    anim.addState(GameplayUi::PopupShowState, show);
    anim.addState("Hold", hold);
    anim.addState("Hide", hide);
    popup.setActive(false);
    ui.hud.TurnPopup = &popup;
    ui.hud.PlyersTurnText = &text;
}

/// A player's card on the result panel, with its result animator and ribbon.
struct ResultCard {
    fb::ui::Image* picture = nullptr;
    fb::ui::Text* name = nullptr;
    Anim* animator = nullptr;
};

ResultCard addResultCard(GameObject& panel, const std::string& name, float x,
                         std::shared_ptr<fb::Sprite> picture) {
    ResultCard r;
    auto& rim = w::panel(panel, name, Centre, {x, 300}, {450, 560}, pal::PanelEdge);
    GameObject& card = rim.gameObject();
    w::panel(card, "Face", Centre, {0, 0}, {438, 548}, pal::Navy).raycastTarget = false;
    r.picture = &kit::portrait(card, "Picture", std::move(picture), Centre, {0, 100}, 250, pal::Gold);
    r.name = &kit::boldText(card, "Name", "", Centre, {0, -75}, {410, 70}, 46, pal::TextLight);
    r.name->bestFit = true;
    // The ribbon and its empty label start hidden and are not part of the returned `ResultCard`:
    // they go to the `ResultBadge` below, with the card's animator as its source.
    auto& ribbon = w::panel(card, "Ribbon", Centre, {0, -190}, {320, 90}, pal::Gold);
    ribbon.raycastTarget = false;
    auto& label =
        kit::boldText(ribbon.gameObject(), "Label", "", Centre, {0, 0}, {300, 80}, 48, pal::TextDark);
    ribbon.gameObject().setActive(false);
    card.addComponent<fb::ui::CanvasGroup>();
    auto& anim = card.addComponent<Anim>();
    Anim::Clip idle;
    idle.duration = 0.01f;
    idle.tracks = {{Anim::Property::Scale, {1, 1, 1}, {1, 1, 1}},
                   {Anim::Property::Alpha, {1, 1, 1}, {1, 1, 1}}};
    Anim::Clip win;
    // The winner's card ends at 1.05, slightly over its natural size, and the loser's at 0.9 and
    // 55% alpha, so the two differ in size as well as in strength.
    win.duration = 0.5f;
    win.ease = fb::Tween::Ease::BackOut;
    win.tracks = {{Anim::Property::Scale, {0.7f, 0.7f, 1}, {1.05f, 1.05f, 1}},
                  {Anim::Property::Alpha, {0, 0, 0}, {1, 1, 1}}};
    win.next = "WinGlow";
    // The pulse's scale is replaced by 1.05 to 1.09, so the glow begins at the very size where
    // "Win" ends and the card does not jump. The loop takes each track by reference, which is what
    // changes the clip; the other tracks stay as `pulse` made them.
    Anim::Clip glow = Anim::pulse(1.04f, 0.9f);
    for (auto& t : glow.tracks)
        if (t.property == Anim::Property::Scale)
            t = {Anim::Property::Scale, {1.05f, 1.05f, 1}, {1.09f, 1.09f, 1}};
    Anim::Clip loss;
    loss.duration = 0.6f;
    loss.tracks = {{Anim::Property::Scale, {1, 1, 1}, {0.9f, 0.9f, 1}},
                   {Anim::Property::Alpha, {1, 1, 1}, {0.55f, 0.55f, 1}}};
    anim.addState("Idle", idle);
    anim.addState("Win", win);
    anim.addState("WinGlow", glow);
    anim.addState("Loss", loss);
    // Both triggers work from whatever state the card is in, so a result can be shown without
    // going through "Idle" first.
    anim.addTriggerTransition(Anim::AnyState, "Win", "Win");
    anim.addTriggerTransition(Anim::AnyState, "Loss", "Loss");
    auto& badge = card.addComponent<carrom::ResultBadge>();
    badge.Source = &anim;
    badge.Label = &label;
    badge.Ribbon = &ribbon;
    r.animator = &anim;
    return r;
}

fb::ui::Text& bodyText(GameObject& parent, const std::string& name, const std::string& text, Vec2 pos,
                       Vec2 size, int fontSize = 42, fb::Color c = pal::TextLight) {
    auto& t = w::text(parent, name, text, Centre, pos, size, fontSize, c);
    t.raycastTarget = false;
    return t;
}

// Builds the result screen and leaves it hidden. The double reward and the rematch messages are
// switched off one by one as well, so turning the panel on shows only the cards, the prize and the
// standing buttons. Without `ai` the request strips, the refusal and the double reward are not
// made, and their pointers are not set here.
void addResultPanel(GameObject& canvas, GameplayUi& ui, bool ai) {
    auto& panel = w::fullScreen(canvas, "ResultPanel", pal::withAlpha(fb::Color::hex(0x081322), 0.9f));
    GameObject& p = panel.gameObject();
    kit::shadowText(p, "Title", "MATCH OVER", Centre, {0, 770}, {1000, 150}, 104, pal::GoldLight, 8);
    // At 450 wide the cards cover x -470 to -20 and 20 to 470. The opponent's picture is chosen as
    // for the top card in `build`: change both together, or the opponent gets a new face at the
    // end.
    ResultCard mine = addResultCard(p, "MyCard", -245, kit::art::playerAvatar());
    ResultCard other = addResultCard(p, "OtherCard", 245, ai ? kit::art::avatar(3) : kit::art::avatar(7));
    ui.R_mypic = mine.picture;
    ui.R_Otherpic = other.picture;
    ui.R_myPlayerName = mine.name;
    ui.R_otherName = other.name;
    ui.MyPlayer_ResultAnimator = mine.animator;
    ui.OtherPlayer_ResultAnimator = other.animator;

    bodyText(p, "CoinCaption", ai ? "YOUR COINS" : "COINS FOR EACH PLAYER", {0, -20}, {800, 60}, 40,
             pal::TextMuted);
    w::image(p, "CoinIcon", kit::art::coinIcon(), Centre, {-165, -110}, {110, 110}).raycastTarget = false;
    // Left-aligned from x 70 - 180 = -110, exactly where the coin picture ends (-165 + 55).
    auto& prize = kit::boldText(p, "Prize", ai ? "0" : "+100", Centre, {70, -110}, {360, 130}, 110, pal::Gold,
                                fb::TextAnchor::MiddleLeft);
    ui.payout.R_PrizeText = &prize;
    if (ai) {
        auto& twice = bind(kit::button(p, "DoubleReward", "2X COINS", Centre, {0, -290}, {560, 140},
                                       w::ButtonStyle::Primary, 56),
                           ui, "Reward2xCoins");
        twice.gameObject().setActive(false);
        ui.payout.DoubleRewardVideoButton = &twice.gameObject();
    }
    auto& menu = bind(
        kit::button(p, "MenuButton", "MENU", Centre, {-240, -500}, {430, 150}, w::ButtonStyle::Secondary, 56),
        ui, "GoToMainMenu");
    ui.rematch.ResultMenuButton = &menu.gameObject();
    auto& again = bind(kit::button(p, "RematchButton", ai ? "REMATCH" : "PLAY AGAIN", Centre, {240, -500},
                                   {430, 150}, w::ButtonStyle::Primary, 52),
                       ui, ai ? "CallRematch" : "Replay");
    ui.rematch.button_rematch = &again.gameObject();
    kit::watchMatchButton(p, Centre, {0, -850}, {600, 110});

    if (ai) {
        // The two request strips share the spot at y -690, between the buttons, which end at -575,
        // and the watch button, which starts at -795. They are laid out to be shown one at a time.
        auto& mine = w::panel(p, "MyRequest", Centre, {0, -690}, {960, 120}, pal::Teal);
        bodyText(mine.gameObject(), "Text", "Rematch asked. Waiting for your opponent...", {0, 0}, {920, 100},
                 40);
        mine.gameObject().setActive(false);
        ui.rematch.MyRequest = &mine.gameObject();

        auto& theirs = w::panel(p, "OpponentRequest", Centre, {0, -690}, {1000, 150}, pal::Teal);
        bodyText(theirs.gameObject(), "Text", "Your opponent wants a rematch!", {-140, 0}, {660, 110}, 40);
        bind(kit::button(theirs.gameObject(), "Accept", "ACCEPT", Centre, {330, 0}, {280, 110},
                         w::ButtonStyle::Primary, 44),
             ui, "AcceptedRequest");
        theirs.gameObject().setActive(false);
        ui.rematch.OpponentRequest = &theirs.gameObject();

        kit::Modal quit = kit::modal(p, "QuitRequestPanel", "NO REMATCH", {900, 560});
        bodyText(*quit.card, "Text", "Your opponent declined the rematch.", {0, 40}, {800, 140}, 44);
        bind(kit::button(*quit.card, "Menu", "MENU", Centre, {0, -170}, {420, 140}, w::ButtonStyle::Secondary,
                         52),
             ui, "GoToMainMenu");
        quit.root->setActive(false);
        ui.rematch.quitRequestPanel = quit.root;
    }
    // Made in every mode. As the last child it draws over the rest of the result panel.
    kit::Modal matching = kit::modal(p, "AgainMatchingPanel", "REMATCH!", {900, 480}, false);
    bodyText(*matching.card, "Text",
             ai ? "Your opponent accepted. Setting up the board..." : "Setting up the board...", {0, -30},
             {800, 200}, 44);
    matching.root->setActive(false);
    ui.rematch.AgainMatchingPanel = matching.root;
    p.setActive(false);
    ui.ResultPanel = &p;
}

// The object names matter here: `backKey` finds the panel and its button by the path
// "ExitPanel/Card/Resume".
void addExitPanel(GameObject& canvas, GameplayUi& ui) {
    kit::Modal m = kit::modal(canvas, "ExitPanel", "LEAVE MATCH?", {920, 620}, false);
    bodyText(*m.card, "Text", "If you leave now, this match is over for you.", {0, 60}, {820, 160}, 44);
    bind(kit::button(*m.card, "Leave", "LEAVE", Centre, {-210, -180}, {380, 140}, w::ButtonStyle::Danger, 52),
         ui, "GoToMainMenu");
    bind(kit::button(*m.card, "Resume", "RESUME", Centre, {210, -180}, {380, 140}, w::ButtonStyle::Primary,
                     52),
         ui, "BackToGame");
    m.root->setActive(false);
    ui.exitPanel = m.root;
}

void addNetworkPanels(GameObject& canvas, GameplayUi& ui) {
    kit::Modal alert = kit::modal(canvas, "InternetAlertPanel", "NO INTERNET", {920, 660}, false);
    bodyText(*alert.card, "Text", "The match waits for your connection.", {0, 110}, {820, 120}, 44);
    // The 15 seconds are plain text; nothing in this function ties them to the length of the wait.
    // `GameplayUi` gets the text object through `WaitText`.
    auto& wait = kit::boldText(*alert.card, "WaitText", "Please Connect in 15 sec", Centre, {0, -10},
                               {820, 90}, 52, pal::GoldLight);
    ui.network.WaitText = &wait;
    bind(kit::button(*alert.card, "Retry", "RETRY", Centre, {0, -190}, {420, 140}, w::ButtonStyle::Primary,
                     52),
         ui, "RetryConnection");
    alert.root->setActive(false);
    ui.network.InternetAlertPanel = alert.root;

    kit::Modal lost = kit::modal(canvas, "InternetLostPanel", "CONNECTION LOST", {920, 560}, false);
    bodyText(*lost.card, "Text", "The match cannot go on without the network.", {0, 50}, {820, 140}, 44);
    bind(
        kit::button(*lost.card, "Menu", "MENU", Centre, {0, -170}, {420, 140}, w::ButtonStyle::Secondary, 52),
        ui, "ConnectionLost");
    lost.root->setActive(false);
    ui.network.InternetLostPanel = lost.root;
}

// Builds what only the tutorial has. The "HOW TO PLAY" panel is not switched off, so the scene
// opens with it showing, while the closing card starts hidden. The panel goes to `GameplayUi`; the
// hint and the closing card go to `Hud`, for the scene to pass on.
void addTutorial(GameObject& canvas, GameplayUi& ui, Hud& hud) {
    // Centred 535 above the bottom edge, the hint covers 497 to 573 and stays clear of the slider,
    // which ends at 427.
    auto& hint = w::panel(canvas, "AimTutorial", {0.5f, 0}, {0, 535}, {860, 76},
                          pal::withAlpha(fb::Color::hex(0x05101C), 0.75f));
    hint.raycastTarget = false;
    bodyText(hint.gameObject(), "Text", "Press the striker, pull back, let go", {0, 0}, {840, 70}, 40,
             pal::GoldLight);
    hud.aimTutorial = &hint.gameObject();

    kit::Modal m = kit::modal(canvas, "ToturialPanel", "HOW TO PLAY", {960, 980}, false);
    const char* lines[] = {
        "Slide the striker along your line with the slider.",
        "Press the striker and pull back: the arrow shows where it goes, the circle how hard.",
        "Let go to shoot. Pull back onto the striker to cancel.", "Pocket the discs!"};
    // The line centres are 250, 120, -10 and -140; boxes 120 high in steps of 130 leave 10 between
    // them. The count of 4 has to change with `lines`, and a fifth line, reaching down to -330,
    // would run into the button, whose top is at -290.
    float y = 250;
    for (int i = 0; i < 4; ++i, y -= 130)
        bodyText(*m.card, "Line" + std::to_string(i + 1), lines[i], {0, y}, {860, 120}, 40);
    bind(kit::button(*m.card, "GotIt", "GOT IT", Centre, {0, -360}, {420, 140}, w::ButtonStyle::Primary, 52),
         ui, "closeToturial");
    ui.tutorialPanel = m.root;

    // The end of the tutorial: a short word of praise and the way on to the main menu.
    kit::Modal done = kit::modal(canvas, "WellPlayedCard", "WELL PLAYED!", {920, 640}, false);
    w::image(*done.card, "Disc", CarromArt::whiteDisc(), Centre, {0, 120}, {120, 120}).raycastTarget = false;
    bodyText(*done.card, "Text", "You know the moves. Time for a real match!", {0, -20}, {820, 110}, 44);
    bind(kit::button(*done.card, "Menu", "MAIN MENU", Centre, {0, -190}, {480, 140}, w::ButtonStyle::Primary,
                     52),
         ui, "GoToMainMenu");
    done.root->setActive(false);
    hud.wellPlayed = done.root;
}

// Opaque and the last panel added in `build`, so it covers the ones made before it.
void addLoading(GameObject& canvas, GameplayUi& ui) {
    auto& panel = w::fullScreen(canvas, "LoadingPanel", pal::Navy);
    kit::shadowText(panel.gameObject(), "Text", "LOADING...", Centre, {0, 0}, {900, 140}, 84, pal::GoldLight,
                    6);
    panel.gameObject().setActive(false);
    ui.LoadingPanel = &panel.gameObject();
}

/// The back key in a match: EXIT when nothing else shows, RESUME on the exit panel; the panels the player
/// must answer (the result, the network, the tutorial, the loading) hold it.
void backKey(services::BackStack& back, GameObject& canvas, GameObject& exitCard) {
    // The exit button is a child of the opponent's card, the other two are reached from the
    // canvas. All three are built in every mode, so a null here means that a name or the order of
    // building has changed.
    auto* exit = exitCard.findChild("ExitButton");
    auto* panel = canvas.findChild("ExitPanel");
    auto* resume = canvas.findChild("ExitPanel/Card/Resume");
    FB_ASSERT(exit && panel && resume, "build the exit button and the exit panel before the back key");
    // The back key is given the buttons themselves, so it leads to the same operations as a press
    // on the screen.
    back.whenNothingShows = exit->getComponent<fb::ui::Button>();
    back.closeWith(*panel, *resume->getComponent<fb::ui::Button>());
    // The tutorial's two panels do not exist in the other modes, hence the null test. It also
    // means that a renamed panel, or one built after this call, is passed over silently and does
    // not hold the key.
    for (const char* held : {"ResultPanel", "InternetAlertPanel", "InternetLostPanel", "LoadingPanel",
                             "ToturialPanel", "WellPlayedCard"})
        if (auto* o = canvas.findChild(held)) back.hold(*o);
}

} // namespace

// `aimTutorial` and `wellPlayed` stay null in the returned `Hud` unless `tutorial` is set; the
// other pointers are set in every mode. The "SteadyAim" setting is read once, while this runs, so
// a change to it adds or removes the fine-turn buttons only at the next build.
Hud build(Engine& e, bool ai, bool tutorial) {
    Hud hud;
    GameObject& canvas = w::canvas(e, "Canvas").gameObject();
    GameObject& o = e.create("GameplayUI");
    auto& ui = o.addComponent<GameplayUi>();
    hud.ui = &ui;

    Side white = addCard(canvas, false, kit::art::playerAvatar());
    Side black = addCard(canvas, true, ai ? kit::art::avatar(3) : kit::art::avatar(7));
    GameObject& standard = group(e, canvas, "StandardCarromAssets");
    GameObject& counter = group(e, canvas, "CounterAssets");
    counter.setActive(false);
    // Fills `score` and `points` of both sides. It has to come before they are copied to `ui.hud`
    // below, or null pointers would be copied.
    addCounts(white, standard, counter, false);
    addCounts(black, standard, counter, true);
    hud.ringWhite = white.ring;
    hud.ringBlack = black.ring;
    ui.hud.MyPlayerNameText = white.name;
    ui.hud.OtherPlayerNameText = black.name;
    ui.hud.MyPlayer_ProfilePic = white.picture;
    ui.hud.OtherPlayer_ProfilePic = black.picture;
    ui.hud.myScoreText = white.score;
    ui.hud.OtherScoreText = black.score;
    ui.hud.CounterWText = white.points;
    ui.hud.CounterBText = black.points;
    ui.hud.My_Player_Queen = white.queen;
    ui.hud.Other_Player_Queen = black.queen;
    ui.hud.CounterAssets = &counter;
    ui.hud.StandardCarromAssets = &standard;
    // Steady aim's fine-turn, on the right of the device player's card: under the board, clear of the
    // name, the counts and the slider.
    if (kit::steadyAimOn(e.profile()))
        kit::addFineTurn(*white.card, {.anchor = Centre,
                                       .minus = {272, -40},
                                       .plus = {436, -40},
                                       .value = {354, 60},
                                       .buttonSize = {140, 100},
                                       .valueSize = {290, 56},
                                       .fontSize = 40,
                                       .caption = "AIM"});
    // On the opponent's card the button covers x 330 to 500, inside the face's edge at 514.
    // `backKey` looks for it there by name.
    bind(kit::button(*black.card, "ExitButton", "EXIT", Centre, {415, 0}, {170, 110}, w::ButtonStyle::Danger,
                     44),
         ui, "ShowExit");
    // Instant replay, between the top card and the board: clear of the second player's slider.
    kit::addReplayButtons(canvas, {0.5f, 1}, {250, -322});
    // A replay's strip takes that gap too, over the buttons (they do nothing while it plays).
    kit::markReplayStripBand(canvas, true, 375, 180);

    // Both sliders are made in every mode. The top one is only switched off where nobody slides
    // it, so `hud.sliderBlack` is not null and the scene can give it to the black placement
    // without a test.
    hud.sliderWhite = &w::slider(canvas, "WhiteSlider", {0.5f, 0}, {0, SliderY}, {840, 64});
    hud.sliderBlack = &w::slider(canvas, "BlackSlider", {0.5f, 1}, {0, -SliderY}, {840, 64});
    // Only a second player on the device slides the top striker.
    if (ai || tutorial) hud.sliderBlack->gameObject().setActive(false);

    // From here on the order sets what covers what: pop-up, tutorial, exit, result, network,
    // loading.
    addPopup(canvas, ui);
    if (tutorial) addTutorial(canvas, ui, hud);
    addExitPanel(canvas, ui);
    addResultPanel(canvas, ui, ai);
    addNetworkPanels(canvas, ui);
    addLoading(canvas, ui);
    backKey(o.addComponent<services::BackStack>(), canvas, *black.card);
    return hud;
}

} // namespace scenes::hud
