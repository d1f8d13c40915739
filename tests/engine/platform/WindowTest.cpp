/*
 * Opens real SDL windows on a small demo scene and checks the picture, the input path and how much
 * gets drawn. Tests that need a window first pass NEEDS_DISPLAY, which may run them again in a
 * child process under a virtual display. After that they open the window, open the scene, advance
 * it with window.frame, and judge the result from a screenshot's pixels or the renderer's
 * counters. The last two tests cover the case with no usable display; they change the process-wide
 * DISPLAY variable and put it back for the tests that follow.
 */
#include "engine/platform/Window.h"
#include "engine/core/Camera.h"
#include "engine/image/Png.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Palette.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "support/TempFolder.h"
#include "support/TestEngine.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>

namespace fb {
namespace {

// Counts button clicks. The button reaches it by name through the reflected op, so the string in
// reflect must match the one given to addOp.
class Presses : public Component {
    FB_COMPONENT(Presses)
public:
    int count = 0;
    void Pressed() { ++count; }

protected:
    void reflect(Reflection& r) override { r.op("Pressed", this, &Presses::Pressed); }
};

bool haveDisplay() {
    // A DISPLAY that is set but empty counts as no display.
    const char* d = std::getenv("DISPLAY");
    return d && *d;
}

/// With no display, runs this very test again under xvfb-run when it is installed; the outer run
/// passes when the inner one does.
bool rerunUnderXvfb(const char* filter, int& status) {
    // The shell's lookup fails when xvfb-run is not installed. The function then returns false
    // with status untouched, and the macro skips the test.
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) return false;
    // On Linux this link names the running executable, so the child is the same test binary
    // however it was started.
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    // The filter limits the child to the one test. xvfb-run sets DISPLAY for it, so haveDisplay is
    // true there and the rerun does not nest; -a picks a free server number.
    std::string cmd = "xvfb-run -a -s '-screen 0 1280x1024x24' '" + self + "' --gtest_filter=" + filter;
    status = std::system(cmd.c_str());
    return true;
}

/// Without a display, runs the test again under xvfb-run (or skips it) and returns from the test.
#define NEEDS_DISPLAY(name)                                                                                  \
    if (!haveDisplay()) {                                                                                    \
        int status = 0;                                                                                      \
        if (!rerunUnderXvfb(name, status)) GTEST_SKIP() << "no DISPLAY and no xvfb-run";                     \
        ASSERT_EQ(status, 0) << "the windowed run under xvfb-run failed";                                    \
        return;                                                                                              \
    }

/// A carrom-like demo: a wooden board sprite with discs, a lit 3D ball, an aim line, 3D text, a HUD
/// text and a gold button.
void demoScene(Engine& e) {
    // The tests look objects up by the names given here ("Logic", "PlayButton", "White", "Score"),
    // so a rename has to be made in both places.
    e.create("Logic").addComponent<Presses>();
    GameObject& camObj = e.create("Main Camera");
    camObj.setTag("MainCamera");
    camObj.transform().setPosition({0, 0, -10});
    auto& cam = camObj.addComponent<Camera>();
    cam.orthographicSize = 5;
    cam.backgroundColor = palette::Navy;

    Image board(400, 400, palette::WoodFrame);
    // Leaves a 24 pixel frame on every side: 24 + 352 + 24 = 400. The board line below is centred
    // the same way, 60 + 280 + 60.
    board.woodGrain(24, 24, 352, 352, palette::WoodLight, palette::Wood, 9, 3);
    board.strokeRoundedRect(60, 60, 280, 280, 8, 4, palette::BoardLine);
    board.ring({200, 200}, 60, 4, palette::BoardRed);
    for (Vec2 p : {Vec2{40, 40}, Vec2{360, 40}, Vec2{40, 360}, Vec2{360, 360}})
        board.fillCircle(p, 22, palette::Pocket);
    GameObject& b = e.create("Board");
    b.addComponent<SpriteRenderer>().sprite = Sprite::fromImage(std::move(board), 64);

    auto disc = [&](const char* name, Vec2 at, Color c) {
        Image img(64, 64);
        img.shadedDisc({32, 31}, 26, c);
        GameObject& d = e.create(name);
        d.transform().setPosition({at.x, at.y, 0});
        auto& sr = d.addComponent<SpriteRenderer>();
        sr.sprite = Sprite::fromImage(std::move(img), 100);
        // Discs get order 1 and the aim line further down gets 2, while the board keeps its
        // default.
        sr.sortingOrder = 1;
    };
    disc("White", {-0.5f, 0.3f}, palette::DiscWhite);
    disc("Black", {0.4f, 0.2f}, palette::DiscBlack);
    disc("Queen", {0, -0.3f}, palette::Queen);

    GameObject& ball = e.create("Ball");
    ball.transform().setPosition({1.6f, -2.2f, -0.5f});
    auto& mr = ball.addComponent<MeshRenderer>();
    mr.mesh = Mesh::sphere(0.5f, 32, 20);
    mr.sharedMaterial = Material::create(palette::Sky);

    GameObject& aim = e.create("Aim");
    auto& line = aim.addComponent<LineRenderer>();
    line.setPositions({{0, -0.3f, -1}, {-1.2f, 1.4f, 0}});
    line.startWidth = 0.12f;
    line.endWidth = 0.04f;
    line.setColor(palette::GoldLight);
    line.sortingOrder = 2;

    GameObject& label = e.create("Banner");
    label.transform().setPosition({0, 3.6f, 0});
    auto& tm = label.addComponent<TextMesh>();
    tm.text = "<b>GOAL!</b>";
    tm.characterSize = 0.8f;
    tm.color = palette::Gold;

    ui::Canvas& canvas = ui::widgets::canvas(e);
    ui::widgets::text(canvas.gameObject(), "Score", "Coins <color=#F2B632>1000</color>", {0.5f, 1}, {0, -90},
                      {900, 100}, 56);
    ui::widgets::button(canvas.gameObject(), "PlayButton", "PLAY", {0.5f, 0}, {0, 220}, {520, 170});
}

TEST(WindowTest, DemoSceneRendersAndTheButtonClicksThroughSdlEvents) {
    // The string becomes the child's --gtest_filter, so it has to be this test's full name.
    NEEDS_DISPLAY("WindowTest.DemoSceneRendersAndTheButtonClicksThroughSdlEvents");
    auto engine = fbtest::makeEngine();
    engine->addScene("Demo", demoScene);
    Window window(*engine);
    WindowOptions opt;
    opt.title = "Flickboard test";
    std::string error;
    ASSERT_TRUE(window.open(opt, error)) << error;
    ASSERT_NE(window.renderer(), nullptr);
    engine->openScene(0);
    auto* presses = engine->find("Logic")->getComponent<Presses>();
    GameObject* button = engine->find("PlayButton");
    // Bound only after openScene, because the button and the counter are both found in the opened
    // scene.
    button->getComponent<ui::Button>()->onClick.addOp(*presses, "Pressed");
    for (int i = 0; i < 3; ++i)
        window.frame(1.0 / 60);

    // The screen is the letterboxed 9:16 viewport of the 540 x 960 window.
    EXPECT_EQ(engine->device().screenWidth() * 16, engine->device().screenHeight() * 9);
    fbtest::TempFolder folder("fb-window");
    const std::string path = folder.file("demo.png");
    ASSERT_TRUE(engine->screenshotHandler(path, error)) << error;
    Image shot;
    ASSERT_TRUE(Png::read(path, shot, &error)) << error;
    ASSERT_EQ(shot.width(), engine->device().screenWidth());
    ASSERT_EQ(shot.height(), engine->device().screenHeight());

    // Not blank: many different colours.
    std::set<uint32_t> colours;
    for (int y = 0; y < shot.height(); y += 7)
        for (int x = 0; x < shot.width(); x += 7) {
            const uint8_t* p = shot.data() + (static_cast<size_t>(y) * shot.width() + x) * 4;
            // Keeps the top five bits of each channel, so near shades count as one: 200 and 207
            // both become 25. More than 200 distinct keys therefore means real variety, not slight
            // shading.
            colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
        }
    EXPECT_GT(colours.size(), 200u);

    // The button's pixels have the button's gold (its skin shades it a little from top to bottom).
    Rect br = button->getComponent<ui::RectTransform>()->screenRect();
    // A fifth of the way in from the left and at half height, to sample the button's skin rather
    // than its centred label.
    int bx = static_cast<int>(br.x + br.w * 0.2f),
        by = shot.height() - 1 - static_cast<int>(br.y + br.h * 0.5f);
    Color c = shot.pixel(bx, by);
    Color gold = palette::ButtonPrimary;
    // 0.93 is the shading expected at half height, and the tolerance of 0.08 takes up the rest.
    EXPECT_NEAR(c.r, gold.r * 0.93f, 0.08f);
    EXPECT_NEAR(c.g, gold.g * 0.93f, 0.08f);
    EXPECT_NEAR(c.b, gold.b * 0.93f, 0.08f);
    // The world shows through elsewhere: the navy background at a top corner.
    Color bg = shot.pixel(3, 3);
    EXPECT_NEAR(bg.b, palette::Navy.b, 0.05f);

    // A click through the real SDL event path.
    int wx = 0, wy = 0;
    // SDL mouse events carry window coordinates, while screenRect is in screen coordinates of the
    // letterboxed viewport.
    window.screenToWindow(br.center().x, br.center().y, wx, wy);
    SDL_Event ev{};
    ev.type = SDL_MOUSEMOTION;
    ev.motion.x = wx;
    ev.motion.y = wy;
    SDL_PushEvent(&ev);
    // SDL_Event is a union, so it is cleared before reuse; otherwise bytes of the motion event
    // would remain in the button fields.
    ev = SDL_Event{};
    ev.type = SDL_MOUSEBUTTONDOWN;
    ev.button.button = SDL_BUTTON_LEFT;
    ev.button.state = SDL_PRESSED;
    ev.button.x = wx;
    ev.button.y = wy;
    SDL_PushEvent(&ev);
    // The pushed events wait in SDL's queue until a frame takes them in, so pressed() is checked
    // only after it.
    window.frame(1.0 / 60);
    EXPECT_TRUE(button->getComponent<ui::Button>()->pressed());
    // Button and position stay as they were for the press, so the release lands on the same spot
    // and completes the click.
    ev.type = SDL_MOUSEBUTTONUP;
    ev.button.state = SDL_RELEASED;
    SDL_PushEvent(&ev);
    window.frame(1.0 / 60);
    window.frame(1.0 / 60);
    EXPECT_EQ(presses->count, 1);
    EXPECT_FALSE(engine->pointerOverUi() && presses->count == 0);
}

/// Pushes a left-button press or release at a screen point through SDL.
void pushButton(Window& window, Vec2 at, bool down) {
    int wx = 0, wy = 0;
    window.screenToWindow(at.x, at.y, wx, wy);
    SDL_Event ev{};
    ev.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    ev.button.button = SDL_BUTTON_LEFT;
    ev.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    ev.button.x = wx;
    ev.button.y = wy;
    SDL_PushEvent(&ev);
}

// The logic runs in every frame, but a frame is drawn only when the picture would differ. Each
// case makes one change and expects exactly one drawn frame, then none for the next ten.
TEST(WindowTest, AnIdleScreenDrawsNothingUntilSomethingChangesWhatItShows) {
    NEEDS_DISPLAY("WindowTest.AnIdleScreenDrawsNothingUntilSomethingChangesWhatItShows");
    auto engine = fbtest::makeEngine();
    engine->addScene("Demo", demoScene);
    engine->addScene("Other", [](Engine& e) { e.create("Main Camera").addComponent<Camera>(); });
    Window window(*engine);
    std::string error;
    ASSERT_TRUE(window.open(WindowOptions{}, error)) << error;
    RenderSystem& r = *window.renderer();
    engine->openScene(0);
    // Frames run, and how many of them were drawn.
    auto drawnIn = [&](int frames) {
        // Takes the difference of a running counter, so earlier frames do not matter and the
        // lambda can be called again and again.
        const uint64_t before = r.framesDrawn();
        for (int i = 0; i < frames; ++i)
            window.frame(1.0 / 60);
        return r.framesDrawn() - before;
    };
    EXPECT_GE(drawnIn(5), 1u);
    EXPECT_EQ(drawnIn(30), 0u) << "nothing changes: the window keeps its picture";
    const int ran = engine->time().frameCount();
    // 5 + 30 = 35 frames have run by now, although the last 30 drew nothing.
    EXPECT_GT(ran, 30) << "the logic still runs every frame";

    // The cases run in order and build on each other: the release needs the press before it.
    struct Case {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"a press on the button",
         [&] {
             pushButton(window,
                        engine->find("PlayButton")->getComponent<ui::RectTransform>()->screenRect().center(),
                        true);
         }},
        {"the release",
         [&] {
             // Released in a corner, away from the button, so what changes is the button's look.
             pushButton(window, {1, 1}, false);
         }},
        {"a moved disc",
         [&] {
             // Even a shift of a hundredth of a unit has to cause a redraw.
             engine->find("White")->transform().translate({0.01f, 0, 0});
         }},
        {"a changed text", [&] { engine->find("Score")->getComponent<ui::Text>()->setText("Coins 999"); }},
        {"the window drew over", [&] { r.askRedraw(); }},
    };
    for (auto& c : cases) {
        c.change();
        EXPECT_EQ(drawnIn(1), 1u) << c.what;
        EXPECT_EQ(drawnIn(10), 0u) << "idle again after " << c.what;
    }
    // A screenshot draws whatever the screen did.
    fbtest::TempFolder folder("fb-idle");
    EXPECT_TRUE(engine->screenshotHandler(folder.file("idle.png"), error)) << error;
    engine->loadScene(1);
    // Two frames run after the load, and just one of them may draw.
    EXPECT_EQ(drawnIn(2), 1u) << "a new scene";
}

TEST(WindowTest, WhatAnOpaqueLayerHidesIsNotDrawn) {
    NEEDS_DISPLAY("WindowTest.WhatAnOpaqueLayerHidesIsNotDrawn");
    auto engine = fbtest::makeEngine();
    engine->addScene("Demo", [](Engine& e) {
        demoScene(e);
        // A second camera that clears the screen hides the first one's picture.
        GameObject& over = e.create("Over Camera");
        over.transform().setPosition({0, 0, -10});
        auto& cam = over.addComponent<Camera>();
        cam.depth = 1;
        cam.backgroundColor = palette::Gold;
        // The second camera and the cover both start inactive; the table below switches them on
        // and off in every combination.
        over.setActive(false);
        ui::Canvas& top = ui::widgets::canvas(e, "Cover", 10);
        ui::widgets::fullScreen(top.gameObject(), "Card", palette::BoardRed);
        top.gameObject().setActive(false);
    });
    Window window(*engine);
    std::string error;
    ASSERT_TRUE(window.open(WindowOptions{}, error)) << error;
    RenderSystem& r = *window.renderer();
    engine->openScene(0);
    fbtest::TempFolder folder("fb-cover");
    // Uses EXPECT because gtest's ASSERT macros return without a value, which a lambda that
    // returns a colour cannot do. The sampled corner is clear of the score text and the button.
    auto corner = [&] {
        std::string err;
        Image shot;
        EXPECT_TRUE(engine->screenshotHandler(folder.file("c.png"), err)) << err;
        EXPECT_TRUE(Png::read(folder.file("c.png"), shot, &err)) << err;
        return shot.pixel(3, 3);
    };
    // Each row gives the two switches, the number of cameras that should be drawn, and the colour
    // at the corner. With the cover on that number is 0, even when both cameras are active.
    struct Case {
        bool overCamera, cover;
        size_t cameras;
        Color corner;
    } cases[] = {
        {false, false, 1, palette::Navy},
        {true, false, 1, palette::Gold},
        {true, true, 0, palette::BoardRed},
        {false, true, 0, palette::BoardRed},
    };
    for (const Case& c : cases) {
        // In the first row both objects are still inactive, so the lookup has to find inactive
        // objects too.
        engine->findPath("Over Camera")->setActive(c.overCamera);
        engine->findPath("Cover")->setActive(c.cover);
        window.frame(1.0 / 60);
        // Read before corner(), because a screenshot draws as well and the count is meant for the
        // frame above.
        EXPECT_EQ(r.camerasDrawn(), c.cameras) << c.overCamera << c.cover;
        Color px = corner();
        EXPECT_NEAR(px.r, c.corner.r, 0.02f) << c.overCamera << c.cover;
        EXPECT_NEAR(px.g, c.corner.g, 0.02f) << c.overCamera << c.cover;
        EXPECT_NEAR(px.b, c.corner.b, 0.02f) << c.overCamera << c.cover;
    }
}

TEST(WindowTest, OffscreenScreenshotWithoutDisplayIsAClearError) {
    const char* d = std::getenv("DISPLAY");
    // Copied into a string, since the pointer from getenv may no longer be valid once the
    // environment changes.
    std::string saved = d ? d : "";
    // Has to come before the handler is called, so that the capture finds no display even on a
    // desktop.
    unsetenv("DISPLAY");
    auto engine = fbtest::makeEngine();
    installOffscreenScreenshots(*engine);
    std::string error;
    EXPECT_FALSE(engine->screenshotHandler("/tmp/never.png", error));
    EXPECT_NE(error.find("display"), std::string::npos);
    // With nothing saved, DISPLAY stays unset; haveDisplay treats unset and empty alike.
    if (!saved.empty()) setenv("DISPLAY", saved.c_str(), 1);
}

TEST(WindowTest, WindowedRunWithoutDisplayExitsCleanly) {
    const char* d = std::getenv("DISPLAY");
    std::string saved = d ? d : "";
    setenv("DISPLAY", ":987", 1); // nothing listens there
    auto engine = fbtest::makeEngine();
    // Capturing has to start before runWindowed, which reports the failure on stderr and through
    // its return value.
    testing::internal::CaptureStderr();
    WindowOptions o;
    // Keeps the run to three frames should a window open after all, so the test cannot hang.
    o.maxFrames = 3;
    int status = runWindowed(*engine, o);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    EXPECT_NE(err.find("cannot open the window"), std::string::npos);
    // Removes the made-up display rather than leaving it in place, or later tests would take it
    // for a real one.
    if (saved.empty())
        unsetenv("DISPLAY");
    else
        setenv("DISPLAY", saved.c_str(), 1);
}

} // namespace
} // namespace fb
