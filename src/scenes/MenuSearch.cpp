/*
 * Builds the opponent search panel as a modal under the menu canvas and leaves it switched off.
 * Two helpers make the found banner and the loading cover; the builder lays out both players'
 * portraits, names and stakes with the prize, then hands the texts, pictures and banner to a
 * Matching component on the panel's root. Animator states set the order of play: the card's Open
 * state cues OnSearchForPlayers, the IsMatched flag moves the banner from Hidden to Found, and
 * Found cues MAtchDone. Cancel calls CancelSearch and sends the card through Reopen back to Open.
 */
#include "carrom_flow/Matching.h"
#include "engine/core/Engine.h"
#include "engine/ui/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "kit/MenuArt.h"
#include "kit/MenuKit.h"
#include "scenes/MenuScene.h"
#include "shell/AnimationCue.h"
#include "shell/MainMenu.h"
#include "shell/TextEcho.h"

namespace scenes::menu {

// Scene builders are where the games meet: they name the games' components directly.
using namespace shell;
using namespace carrom;

namespace pal = fb::palette;
namespace w = fb::ui::widgets;
using fb::Vec2;
using fb::ui::Animator;

namespace {

/// A stake: a coin and an amount on a dark pill; returns the amount.
fb::ui::Text& stake(fb::GameObject& parent, const std::string& name, Vec2 pos) {
    // The anchor is the card's top centre, so y runs negative downwards: -710 puts a pill 100
    // units below the name at -610.
    return kit::balancePill(parent, name, kit::art::coinIcon(), {0.5f, 1}, pos, {320, 90});
}

/// The "match found" banner: hidden until its animator receives the flag "IsMatched".
Animator& matchedBanner(fb::GameObject& card) {
    auto& banner = w::panel(card, "MatchedBanner", {0.5f, 0}, {0, 200}, {760, 150}, pal::Green);
    banner.raycastTarget = false;
    // The group's alpha fades the panel and its text together; zero keeps the banner unseen even
    // before the animator writes a value.
    banner.gameObject().addComponent<fb::ui::CanvasGroup>().alpha = 0;
    kit::shadowText(banner.gameObject(), "Text", "MATCH FOUND!", {0.5f, 0.5f}, {0, 0}, {720, 120}, 70,
                    pal::TextLight, 5);
    auto& a = banner.gameObject().addComponent<Animator>();
    Animator::Clip hidden;
    hidden.duration = 0.01f;
    // Start and end are equal, so this clip only holds the banner invisible at 0.6 size, the same
    // values Found starts from. Alpha uses just the first of the three numbers.
    hidden.tracks = {{Animator::Property::Alpha, {0, 0, 0}, {0, 0, 0}},
                     {Animator::Property::Scale, {0.6f, 0.6f, 1}, {0.6f, 0.6f, 1}}};
    Animator::Clip found;
    found.duration = 0.35f;
    found.ease = fb::Tween::Ease::BackOut;
    found.tracks = {{Animator::Property::Alpha, {0, 0, 0}, {1, 0, 0}},
                    {Animator::Property::Scale, {0.6f, 0.6f, 1}, {1, 1, 1}}};
    a.addState("Hidden", hidden);
    a.addState("Found", found);
    a.addBoolTransition("Hidden", "IsMatched", true, "Found");
    // A cancelled search clears the flag: the banner hides for the next search.
    a.addBoolTransition("Found", "IsMatched", false, "Hidden");
    return a;
}

// The cover hangs on the panel's root, not on the card, so the card's scale animation leaves it
// alone. menuBackKey looks it up by the name LoadingPanel and holds the back key for it.
fb::GameObject& loadingPanel(fb::GameObject& root) {
    auto& dim = w::fullScreen(root, "LoadingPanel", pal::withAlpha(pal::shade(pal::Navy, 0.6f), 0.96f));
    w::image(dim.gameObject(), "Board", kit::art::carromEmblem(), {0.5f, 0.5f}, {0, 160}, {360, 360})
        .raycastTarget = false;
    auto& t = kit::shadowText(dim.gameObject(), "Text", "LOADING MATCH...", {0.5f, 0.5f}, {0, -120},
                              {900, 110}, 72, pal::GoldLight, 5);
    t.gameObject().addComponent<Animator>().addState("Beat", Animator::pulse(1.06f, 0.7f));
    w::text(dim.gameObject(), "Tip", "Tip: pocket the queen, then cover it with your next disc.",
            {0.5f, 0.5f}, {0, -260}, {860, 120}, 38, pal::Cream);
    dim.gameObject().setActive(false);
    return dim.gameObject();
}

} // namespace

void buildSearchPanel(Context& c) {
    auto m = kit::modal(c.canvas, "GlobalMatchPanel", "FINDING OPPONENT", {1020, 1380}, false);
    c.menu.GlobalMatchPanel = m.root;
    auto& card = *m.card;
    auto& open = card.addComponent<Animator>();
    open.addState("Open", Animator::popIn(0.3f));
    // After a cancel the card waits hidden a moment, then pops open again, which starts the next search.
    Animator::Clip reopen;
    reopen.duration = 0.1f;
    reopen.tracks = {{Animator::Property::Scale, {0, 0, 1}, {0, 0, 1}}};
    reopen.next = "Open";
    open.addState("Reopen", reopen);

    auto& search = m.root->addComponent<carrom::Matching>();
    kit::portrait(card, "MyPicture", c.menu.DpSprite, {0.5f, 1}, {-270, -400}, 320);
    auto& myName = kit::boldText(card, "MyName", "", {0.5f, 1}, {-270, -610}, {420, 70}, 44, pal::TextLight);
    // Best fit without wrapping shrinks a long name onto one line of the 420-wide box.
    myName.bestFit = true;
    myName.wrap = false;
    auto& other =
        kit::portrait(card, "OtherPicture", kit::art::avatar(0), {0.5f, 1}, {270, -400}, 320, pal::Coral);
    auto& otherName =
        kit::boldText(card, "OtherName", "?", {0.5f, 1}, {270, -610}, {420, 70}, 44, pal::TextLight);
    otherName.bestFit = true;
    otherName.wrap = false;
    auto& vs = kit::shadowText(card, "Versus", "VS", {0.5f, 1}, {0, -400}, {220, 160}, 120, pal::Gold, 7);
    vs.gameObject().addComponent<Animator>().addState("Beat", Animator::pulse(1.12f, 0.5f));

    auto& myStake = stake(card, "MyStake", {-270, -710});
    auto& otherStake = stake(card, "OtherStake", {270, -710});

    auto& prizeBox =
        w::panel(card, "PrizeBox", {0.5f, 1}, {0, -930}, {720, 230}, pal::withAlpha(pal::Teal, 0.9f));
    prizeBox.raycastTarget = false;
    kit::boldText(prizeBox.gameObject(), "Label", "PRIZE", {0.5f, 1}, {0, -50}, {600, 60}, 40, pal::Cream);
    w::image(prizeBox.gameObject(), "Coin", kit::art::coinIcon(), {0.5f, 0}, {-170, 80}, {110, 110})
        .raycastTarget = false;
    auto& total = kit::shadowText(prizeBox.gameObject(), "Total", "0", {0.5f, 0}, {50, 80}, {360, 110}, 86,
                                  pal::GoldLight, 5);
    // shadowText keeps the shadow in a separate object, named after the text plus "Shadow". The
    // search changes the total at run time, so the shadow has to follow it or it would still read
    // 0.
    if (auto* shadow = prizeBox.gameObject().findChild("TotalShadow"))
        shadow->addComponent<TextEcho>().source = &total;

    auto& searching = kit::boldText(card, "Searching", "Searching for a player...", {0.5f, 0}, {0, 200},
                                    {800, 80}, 46, pal::Cream);
    searching.gameObject().addComponent<Animator>().addState("Beat", Animator::pulse(1.05f, 0.6f));
    // The banner takes the same spot as the searching line, (0, 200) from the bottom centre, and
    // is made after it so that it covers it.
    auto& banner = matchedBanner(card);

    search.Player1BitText = &myStake;
    search.Player2BitText = &otherStake;
    search.MyPlayerNameText = &myName;
    search.OtherPlayerNameText = &otherName;
    search.TotalBitText = &total;
    search.OtherPlayerDp = &other;
    search.OtherPlayersName = opponentNames();
    for (int i = 0; i < kit::art::avatarCount(); ++i)
        search.OtherPlayersSprites.push_back(kit::art::avatar(i));
    search.MatchAnimator = &banner;

    // Cancel ends the search before the fee is taken; the loading panel covers it once the match loads.
    auto& cancel = kit::button(card, "CancelButton", "CANCEL", {0.5f, 0}, {0, 60}, {420, 100},
                               fb::ui::widgets::ButtonStyle::Danger, 44);
    // The back key works through this button, found as Card/CancelButton, so these listeners serve
    // both ways of cancelling; renaming it trips the assert in menuBackKey.
    cancel.onClick.addListener(kit::clickSound);
    cancel.onClick.addOp(search, "CancelSearch");
    // The listener outlives this function, so it keeps a Ref and tests it before use.
    fb::Ref<Animator> openRef(&open);
    cancel.onClick.addListener([openRef] {
        if (auto* a = openRef.get()) a->play("Reopen");
    });
    // Made after the card, so it lies over it.
    search.LoadingPanel = &loadingPanel(*m.root);

    // The search starts once the panel has popped open, and the done sound follows the found banner.
    auto& start = m.root->addComponent<AnimationCue>();
    start.animator = &open;
    start.state = "Open";
    // After a cancel, Reopen's 0.1 seconds come first, so the next search starts about 0.35
    // seconds after the press.
    start.atSeconds = 0.25f;
    start.target = &search;
    start.op = "OnSearchForPlayers";
    auto& done = m.root->addComponent<AnimationCue>();
    done.animator = &banner;
    done.state = "Found";
    done.atSeconds = 0.3f;
    done.target = &search;
    // The operation is looked up by this string, so its odd capitals must stay.
    done.op = "MAtchDone";
    m.root->setActive(false);
}

} // namespace scenes::menu
