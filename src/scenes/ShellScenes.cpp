#include "scenes/ShellScenes.h"

#include "engine/base/Assert.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "kit/MenuArt.h"
#include "kit/MenuKit.h"
#include "scenes/MenuScene.h"
#include "services/KeepAlive.h"
#include "shell/AdSafeArea.h"
#include "shell/CameraFit.h"
#include "shell/LoadingBar.h"
#include "shell/MainMenu.h"
#include "shell/SplashLoader.h"

#include "services/Ads.h"
#include "services/BackStack.h"
#include "services/HouseAdView.h"
#include "services/StoredKeys.h"

namespace keys = services::keys;

namespace scenes {

// Scene builders are where the games meet: they name the games' components directly.
using namespace shell;

namespace pal = fb::palette;
namespace w = fb::ui::widgets;
using fb::ui::Animator;

namespace {

void addCamera(fb::Engine& engine) {
    auto& cam = engine.create("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition({0, 0, -10});
    auto& c = cam.addComponent<fb::Camera>();
    c.orthographicSize = 4.444f;
    c.backgroundColor = pal::Navy;
    cam.addComponent<CameraFit>().MainCamera = &c;
}

/// An emblem that pops in after `delay` seconds and then bobs gently.
void emblem(fb::GameObject& parent, const std::string& name, std::shared_ptr<fb::Sprite> picture,
            const std::string& label, fb::Vec2 pos, float size, float delay) {
    // The glow is the parent of the picture and the label, so one animator on it moves all three
    // together. It is 1.2 times the picture's size: 312 units for a 260-unit emblem.
    auto& glow = w::image(parent, name, w::circleSprite(), {0.5f, 0.5f}, pos, {size * 1.2f, size * 1.2f},
                          pal::withAlpha(pal::TealLight, 0.35f));
    glow.raycastTarget = false;
    w::image(glow.gameObject(), "Picture", std::move(picture), {0.5f, 0.5f}, {0, 0}, {size, size})
        .raycastTarget = false;
    kit::shadowText(glow.gameObject(), "Label", label, {0.5f, 0}, {0, -60}, {size * 1.3f, 60}, 40, pal::Cream,
                    4);
    auto& a = glow.gameObject().addComponent<Animator>();
    Animator::Clip wait;
    // Holds the emblem at zero scale, and so out of sight, until its turn. With delays of 0.25,
    // 0.45 and 0.65 seconds and a pop of 0.45, the three pops overlap and the last ends at 1.1
    // seconds.
    wait.duration = delay;
    wait.tracks = {{Animator::Property::Scale, {0, 0, 1}, {0, 0, 1}}};
    wait.next = "Pop";
    Animator::Clip pop = Animator::popIn(0.45f);
    pop.next = "Bob";
    Animator::Clip bob;
    bob.duration = 1.4f;
    bob.loop = true;
    // The clip runs forward and then backward, so one full bob takes 2.8 seconds and has no jump
    // at the turn.
    bob.pingPong = true;
    bob.ease = fb::Tween::Ease::SineInOut;
    bob.tracks = {{Animator::Property::Position, {0, -8, 0}, {0, 8, 0}}};
    a.addState("Wait", wait);
    a.addState("Pop", pop);
    a.addState("Bob", bob);
}

/// The back key on the main menu closes the panel on top through its own close button; the rewards and
/// settings groups go back to PLAY; the panels the player must answer (the welcome, the lost connection,
/// the wait, a search whose fee is being taken) hold it. With the PLAY group and no panel, it does nothing.
void menuBackKey(services::BackStack& back, fb::GameObject& canvas) {
    auto button = [&](const std::string& path) -> fb::ui::Button& {
        fb::GameObject* o = canvas.findChild(path);
        auto* b = o ? o->getComponent<fb::ui::Button>() : nullptr;
        FB_ASSERT(
            b, ("the menu's back key needs the button " + path + "; build the menu's panels first").c_str());
        return *b;
    };
    auto panel = [&](const std::string& path) -> fb::GameObject& {
        fb::GameObject* o = canvas.findChild(path);
        FB_ASSERT(
            o, ("the menu's back key needs the panel " + path + "; build the menu's panels first").c_str());
        return *o;
    };
    for (const char* group : {"Groups/RewardsGroup", "Groups/SettingsGroup"})
        back.closeWith(panel(group), button("NavBar/HomeTab"));
    for (const char* modal :
         {"GlobalPanel", "LocalPanel", "BuddiesPanel", "NotEnoughCoinPanel", "MegaBundlePanel"})
        back.closeWith(panel(modal), button(std::string(modal) + "/Card/Close"));
    for (const char* screen : {"StorePanel", "SkinsPanel", "GiftPanel"})
        back.closeWith(panel(screen), button(std::string(screen) + "/Back"));
    back.closeWith(panel("SkinsPanel/Skins/DontHaveCoinPanel"),
                   button("SkinsPanel/Skins/DontHaveCoinPanel/Box/OkButton"));
    back.closeWith(panel("GlobalMatchPanel"), button("GlobalMatchPanel/Card/CancelButton"));
    for (const char* held : {"GlobalMatchPanel/LoadingPanel", "LoginPanel", "IC_FailedPanel", "waitingPanel"})
        back.hold(panel(held));
}

} // namespace

void buildSplash(fb::Engine& engine) {
    addCamera(engine);
    engine.create("Loader").addComponent<SplashLoader>();
    engine.create("KeepAwake").addComponent<services::KeepAlive>();
    auto& ads = engine.create("AdsManager");
    // The store's remove-ads award writes "removeads"; the ad manager reads that same key, so a player
    // who took it sees no more ads.
    ads.addComponent<services::Ads>().removeAds_InAPPKey = keys::StoreRemoveAds;
    ads.addComponent<services::HouseAdView>();

    auto& canvas = w::canvas(engine, "Canvas").gameObject();
    auto& bg = w::fullScreen(canvas, "Background", fb::Color::white());
    bg.sprite = kit::art::splashBackground();
    bg.raycastTarget = false;

    auto& logo = kit::stretched(canvas, "Logo");
    auto& title =
        kit::shadowText(logo, "Title", "FLICKBOARD", {0.5f, 0.72f}, {0, 0}, {1040, 190}, 128, pal::Gold, 10);
    title.gameObject().addComponent<Animator>().addState("Pop", Animator::popIn(0.5f));
    w::image(logo, "Rule", w::roundedSprite(), {0.5f, 0.72f}, {0, -120}, {620, 10},
             pal::withAlpha(pal::GoldLight, 0.8f))
        .raycastTarget = false;
    w::text(logo, "Tagline", "CARROM  \xE2\x80\xA2  SOCCER  \xE2\x80\xA2  GOLF", {0.5f, 0.72f}, {0, -190},
            {1000, 70}, 46, pal::Cream);

    auto& row = kit::stretched(canvas, "Emblems");
    emblem(row, "Carrom", kit::art::carromEmblem(), "Carrom", {-340, -60}, 260, 0.25f);
    emblem(row, "Soccer", kit::art::soccerEmblem(), "Disc Soccer", {0, -20}, 300, 0.45f);
    emblem(row, "Course", kit::art::courseEmblem(), "Flick Golf", {340, -60}, 260, 0.65f);

    auto& loading = kit::stretched(canvas, "Loading");
    w::text(loading, "Label", "Loading...", {0.5f, 0.16f}, {0, 80}, {600, 60}, 40, pal::Cream);
    w::panel(loading, "Track", {0.5f, 0.16f}, {0, 0}, {780, 56},
             pal::withAlpha(fb::Color::hex(0x0A1628), 0.9f))
        .raycastTarget = false;
    auto& track = kit::stretched(loading, "FillArea");
    auto& trackRect = *track.getComponent<fb::ui::RectTransform>();
    trackRect.setAnchor({0.5f, 0.16f}, {0, 0}, {760, 38});
    auto& fill = w::panel(track, "Fill", {0, 0.5f}, {0, 0}, {0, 0}, pal::Gold);
    fill.raycastTarget = false;
    auto& fillRect = *fill.gameObject().getComponent<fb::ui::RectTransform>();
    fillRect.pivot = {0, 0.5f};
    fillRect.sizeDelta = {0, 0};
    auto& percent =
        kit::boldText(loading, "Percent", "0%", {0.5f, 0.16f}, {0, -70}, {300, 56}, 36, pal::GoldLight);
    auto& bar = loading.addComponent<LoadingBar>();
    bar.fill = &fillRect;
    bar.percent = &percent;
    bar.duration = 3;
    w::text(canvas, "Footer", "Flickboard 1.0", {0.5f, 0}, {0, 60}, {600, 50}, 30, pal::TextMuted);
}

void buildMainMenu(fb::Engine& engine) {
    addCamera(engine);
    auto& root = engine.create("MainMenu");
    auto& menu = root.addComponent<MainMenu>();
    menu.DpSprite = kit::art::playerAvatar();
    auto& canvas = w::canvas(engine, "Canvas").gameObject();
    menu::Context c{engine, canvas, menu};
    menu::buildGroups(c);
    menu::buildLocationPanel(c);
    menu::buildPanels(c);
    menu::buildSearchPanel(c);
    // Banners shown with the rewards group sit at the screen's edges: everything the player taps moves
    // into the band they leave free. The background stays full; the coming-soon note holds no control.
    // Nothing is drawn smaller for them: the pages keep their size and scroll in the band (a refused
    // buy stays over the skins however they are scrolled).
    auto& safe = canvas.addComponent<AdSafeArea>();
    for (auto& child : canvas.children())
        if (child->name() != "Background" && child->name() != "ComingSoonNote")
            safe.content.emplace_back(child.get());
    for (const char* page : {"Groups/HomeGroup", "Groups/RewardsGroup", "Groups/SettingsGroup",
                             "StorePanel/Store", "SkinsPanel/Skins", "GiftPanel/Gifts"}) {
        fb::GameObject* o = canvas.findChild(page);
        FB_ASSERT(o, "the menu's pages are built before the ads' safe area");
        safe.pages.emplace_back(&kit::scrollingPage(*o));
    }
    safe.pinned.emplace_back(canvas.findChild("SkinsPanel/Skins/DontHaveCoinPanel"));
    menuBackKey(root.addComponent<services::BackStack>(), canvas);
}

} // namespace scenes
