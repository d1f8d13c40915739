/*
 * Composes the pictures of the house ads in three layouts: banner, rectangle and full screen. Each
 * layout has a plan function that paints back to front: background, game scene, texts, button and
 * finally the "Ad" badge. The public picture functions raise the size to at least 1, derive a
 * cache name and take the result of a PictureJob at once, while making() hands the job to its
 * caller. Positions are fractions of the width and height, so one layout serves many sizes. The
 * scattered details come from the ad's art seed alone, so the same ad at the same size gives the
 * same picture.
 */
#include "services/HouseAdArt.h"

#include "engine/image/PictureJob.h"
#include "engine/render/Fonts.h"
#include "engine/render/Palette.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace services {

namespace pal = fb::palette;
using fb::Color;
using fb::Image;
using fb::PicturePlan;
using fb::Vec2;
using Game = fb::ads::HouseAd::Game;

namespace {

constexpr float kPi = 3.14159265f;
/// The version of these drawings (bump it when a picture changes: cached copies are then redrawn).
constexpr uint32_t kVersion = 1;

/// The PictureCache name of an ad picture: a digest of everything that shapes it (the texts, the seed,
/// the size, and whether the fonts are there to draw the texts).
std::string cacheName(const char* layout, const fb::ads::HouseAd& ad, int w, int h) {
    // The digest folds in one byte at a time, so both the bytes and their order count. Anything
    // new that changes a picture must be mixed in here too, or two different pictures would share
    // a name.
    uint64_t d = 0xCBF29CE484222325ull;
    auto mix = [&d](const std::string& s) {
        for (unsigned char c : s)
            d = (d ^ c) * 0x100000001B3ull;
        // An end mark after each text keeps the boundaries: without it "ab" + "c" and "a" + "bc"
        // would give the same digest.
        d = (d ^ 0xFF) * 0x100000001B3ull;
    };
    mix(ad.headline);
    mix(ad.tagline);
    mix(ad.callToAction);
    // The slashes do the same for the numbers, so 1 then 23 differs from 12 then 3.
    mix(std::to_string(static_cast<int>(ad.game)) + "/" + std::to_string(ad.test) + "/" +
        std::to_string(ad.artSeed) + "/" + std::to_string(w) + "x" + std::to_string(h) + "/" +
        std::to_string(fb::Fonts::available()));
    // The longest name, with "rectangle", takes 8 + 9 + 1 + 16 = 34 characters, so 64 leaves room
    // to spare.
    char name[64];
    std::snprintf(name, sizeof name, "HouseAd-%s-%016llx", layout, static_cast<unsigned long long>(d));
    return name;
}

/// A small deterministic sequence for scattering pieces.
struct Jitter {
    uint32_t state;
    float next() { // 0..1
        // Unsigned overflow wraps by definition, so the sequence is the same on every platform.
        state = state * 1664525u + 1013904223u;
        // The upper 24 bits are used because the low bits of such a sequence repeat quickly. A
        // float holds 24 bits exactly, so the result stays below 1.
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
    // Each call advances the sequence. Adding or reordering calls in a scene therefore changes
    // everything drawn from the later values, and kVersion must go up.
    float range(float a, float b) { return a + (b - a) * next(); }
};

Color accentOf(Game g) {
    switch (g) {
    case Game::Carrom:
        return pal::Coral;
    case Game::DiscSoccer:
        return pal::Green;
    case Game::CourseGame:
        return pal::Sky;
    }
    // Reached only by a value outside the three games.
    return pal::Gold;
}

/// Text rendered at the largest size up to `size` that fits `maxW` pixels; empty when fonts are missing.
Image textImage(const std::string& text, int size, bool bold, Color color, int maxW, int wrap = 0) {
    fb::Fonts::Style st;
    st.alignment = fb::TextAnchor::UpperCenter; // wrapped lines centre under one another
    st.bold = bold;
    st.color = color;
    st.richText = false;
    // Integer steps of nine tenths: 20, 18, 16, 14, 12, 10, 9, 8, 7, 6. At 6 the loop ends without
    // measuring, so a text that is still too wide is drawn at that size anyway.
    for (st.size = std::max(6, size); st.size > 6; st.size = st.size * 9 / 10) {
        if (fb::Fonts::measure(text, st, wrap).x <= maxW) break;
    }
    return fb::Fonts::render(text, st, wrap);
}

/// Draws `t` with its box's left edge (align 0), centre (0.5) or right edge (1) at x and its middle at cy.
void put(PicturePlan& img, Image t, float x, float cy, float align = 0) {
    if (t.empty()) return;
    // Both positions are worked out before the image is moved away below. A text 100 wide centred
    // on x = 200 starts at 150.
    int at = static_cast<int>(std::lround(x - t.width() * align)),
        top = static_cast<int>(std::lround(cy - t.height() * 0.5f));
    img.blit(std::move(t), at, top);
}

/// A gold pill with dark text: the call to action.
void ctaButton(PicturePlan& img, const std::string& label, float x, float y, float w, float h) {
    float r = h * 0.5f;
    // The dark pill sits 8% of the height lower, so it shows as a thick edge under the gold one.
    img.fillRoundedRect(x, y + h * 0.08f, w, h, r, pal::GoldDark);
    img.gradientRoundedRect(x, y, w, h, r, pal::GoldLight, pal::Gold);
    // A white strip fading downwards over the upper part gives the gloss.
    img.gradientRoundedRect(x + h * 0.25f, y + h * 0.06f, w - h * 0.5f, h * 0.36f, h * 0.18f,
                            Color(1, 1, 1, 0.45f), Color(1, 1, 1, 0));
    // The label may use the width less 0.6 of the height, which keeps it off the round ends.
    put(img,
        textImage(label, static_cast<int>(h * 0.5f), true, pal::TextDark, static_cast<int>(w - h * 0.6f)),
        x + w * 0.5f, y + h * 0.5f, 0.5f);
}

/// The "Ad" mark every house ad carries at its top-left corner.
void adBadge(PicturePlan& img, bool test, float unit) {
    std::string label = test ? "Test ad" : "Ad";
    // The label may take up at most half the picture's width, and shrinks to fit.
    Image t = textImage(label, static_cast<int>(unit), true, pal::TextDark, img.width() / 2);
    float pad = unit * 0.35f;
    // Without fonts the label is empty; the badge then keeps a width of 1.4 units plus padding, so
    // its plate is still drawn.
    float w = (t.empty() ? unit * 1.4f : t.width()) + pad * 2, h = unit * 1.35f;
    img.fillRoundedRect(pad * 0.6f, pad * 0.6f, w, h, h * 0.3f, pal::GoldLight);
    put(img, std::move(t), pad * 0.6f + w * 0.5f, pad * 0.6f + h * 0.5f, 0.5f);
}

void carrom(PicturePlan& img, uint32_t seed) {
    float W = static_cast<float>(img.width()), H = static_cast<float>(img.height());
    img.fill(pal::Teal);
    img.radialGradient({W * 0.5f, H * 0.5f}, std::max(W, H) * 0.7f, pal::TealLight, pal::Navy);
    // The board is a centred square of 94% of the shorter side; on a wide or tall picture the
    // background fills the rest.
    float side = std::min(W, H) * 0.94f;
    float x0 = (W - side) * 0.5f, y0 = (H - side) * 0.5f;
    img.fillRoundedRect(x0, y0, side, side, side * 0.05f, pal::WoodFrame);
    float frame = side * 0.07f;
    float bx = x0 + frame, by = y0 + frame, bs = side - frame * 2;
    img.woodGrain(bx, by, bs, bs, pal::WoodLight, pal::Wood, bs * 0.08f, seed);
    // The pocket centres lie one radius in from both edges, so each pocket just touches the two
    // sides of its corner.
    float pr = bs * 0.055f;
    for (Vec2 c : {Vec2{bx + pr, by + pr}, Vec2{bx + bs - pr, by + pr}, Vec2{bx + pr, by + bs - pr},
                   Vec2{bx + bs - pr, by + bs - pr}})
        img.fillCircle(c, pr, pal::Pocket);
    // Base lines on the four sides and the centre circle.
    float inset = bs * 0.16f, lw = std::max(1.0f, bs * 0.006f);
    img.line({bx + inset, by + inset}, {bx + bs - inset, by + inset}, lw, pal::BoardLine);
    img.line({bx + inset, by + bs - inset}, {bx + bs - inset, by + bs - inset}, lw, pal::BoardLine);
    img.line({bx + inset, by + inset}, {bx + inset, by + bs - inset}, lw, pal::BoardLine);
    img.line({bx + bs - inset, by + inset}, {bx + bs - inset, by + bs - inset}, lw, pal::BoardLine);
    Vec2 c{bx + bs * 0.5f, by + bs * 0.5f};
    img.ring(c, bs * 0.15f, lw * 1.5f, pal::BoardLine);
    // Slightly larger than the queen drawn over it later (0.035 against 0.032 of the board), so a
    // thin red rim stays visible.
    img.fillCircle(c, bs * 0.035f, pal::BoardRed);
    // The rosette of discs round the queen, turned a little each time.
    Jitter j{seed | 1u};
    // The discs stand 60 degrees apart, so a turn of up to 60 reaches every position of the ring.
    float dr = bs * 0.032f, turn = j.range(0, 60);
    for (int i = 0; i < 6; ++i) {
        // Six points on a circle are as far from each other as from its centre. At 2.1 radii the
        // discs therefore clear both the queen and their neighbours by a tenth of a radius.
        float a = (turn + i * 60.0f) * kPi / 180.0f;
        img.shadedDisc({c.x + std::cos(a) * dr * 2.1f, c.y + std::sin(a) * dr * 2.1f}, dr,
                       i % 2 ? pal::DiscBlack : pal::DiscWhite);
    }
    for (int i = 0; i < 6; ++i) {
        // The outer ring is turned by half a step, so its discs face the gaps of the inner one. At
        // 4 radii they stand about 2.4 radii from the nearest inner discs, and 2 would be
        // touching.
        float a = (turn + 30 + i * 60.0f) * kPi / 180.0f;
        img.shadedDisc({c.x + std::cos(a) * dr * 4.0f, c.y + std::sin(a) * dr * 4.0f}, dr,
                       i % 2 ? pal::DiscWhite : pal::DiscBlack);
    }
    img.shadedDisc(c, dr, pal::Queen);
    // The striker on the near base line with its aim towards the rosette.
    Vec2 s{bx + bs * j.range(0.35f, 0.65f), by + bs - inset};
    img.dashedLine(s, {c.x + (s.x - c.x) * 0.35f, c.y + bs * 0.1f}, lw * 1.6f, bs * 0.025f, bs * 0.02f,
                   Color(1, 1, 1, 0.85f));
    // Painted after the aim line to cover its first dashes.
    img.shadedDisc(s, dr * 1.3f, pal::Striker);
}

void soccer(PicturePlan& img, uint32_t seed) {
    float W = static_cast<float>(img.width()), H = static_cast<float>(img.height());
    int stripes = 8;
    // Each stripe is one pixel wider than its share, so fractional widths leave no gap; the next
    // stripe paints over the excess.
    for (int i = 0; i < stripes; ++i)
        img.fillRect(W * i / stripes, 0, W / stripes + 1, H, i % 2 ? pal::GrassDark : pal::Grass);
    float m = std::min(W, H) * 0.06f, lw = std::max(1.0f, std::min(W, H) * 0.012f);
    img.strokeRoundedRect(m, m, W - 2 * m, H - 2 * m, lw, lw, pal::GrassLine);
    img.line({W * 0.5f, m}, {W * 0.5f, H - m}, lw, pal::GrassLine);
    img.ring({W * 0.5f, H * 0.5f}, std::min(W, H) * 0.16f, lw, pal::GrassLine);
    // The goal on the right, net and posts.
    float gh = H * 0.34f, gy = (H - gh) * 0.5f, gx = W - m, gd = m * 0.9f;
    // The net lies outside the pitch line, in the margin: its depth is 0.9 of the margin, so it
    // stays inside the picture.
    img.fillRect(gx, gy, gd, gh, Color(1, 1, 1, 0.25f));
    for (float y = gy; y <= gy + gh; y += gh / 6)
        img.line({gx, y}, {gx + gd, y}, lw * 0.5f, Color(1, 1, 1, 0.7f));
    img.line({gx, gy}, {gx, gy + gh}, lw * 1.4f, pal::GrassLine);
    // The box ends at the goal line and is centred on the goal: it starts 0.15 of the goal's
    // height above it and is 1.3 times as high.
    img.strokeRoundedRect(W - m - W * 0.12f, gy - gh * 0.15f, W * 0.12f, gh * 1.3f, lw * 0.5f, lw,
                          pal::GrassLine);
    // Five discs a side and the ball on its way in.
    Jitter j{seed | 3u};
    float r = std::min(W, H) * 0.06f;
    // Centres of the left team as fractions of the picture. The right team mirrors them and moves
    // one radius further left: at 500 x 250 the radius is 15, so 0.12 gives x = 60 on the left and
    // 425 on the right.
    const Vec2 home[5] = {{0.12f, 0.5f}, {0.25f, 0.25f}, {0.25f, 0.75f}, {0.4f, 0.38f}, {0.42f, 0.66f}};
    for (const Vec2& p : home)
        img.shadedDisc({W * p.x, H * (p.y + j.range(-0.04f, 0.04f))}, r, pal::Sky);
    for (const Vec2& p : home)
        img.shadedDisc({W * (1 - p.x) - r, H * (p.y + j.range(-0.04f, 0.04f))}, r, pal::Coral);
    // The range keeps the ball level with the goal mouth, which spans 0.33 to 0.67 of the height.
    Vec2 ball{W * 0.8f, H * j.range(0.42f, 0.58f)};
    img.dashedLine({W * 0.42f + r, H * 0.62f}, ball, lw, r * 0.5f, r * 0.35f, Color(1, 1, 1, 0.8f));
    img.shadedDisc(ball, r * 0.6f, Color::white());
    img.fillCircle(ball, r * 0.2f, pal::DiscBlack);
}

void course(PicturePlan& img, uint32_t seed) {
    float W = static_cast<float>(img.width()), H = static_cast<float>(img.height());
    img.fill(pal::GrassDark);
    // The noise goes on before the fairway, so only the ground around it is speckled.
    img.addNoise(0.03f, seed);
    float m = std::min(W, H) * 0.08f, wall = std::max(2.0f, std::min(W, H) * 0.035f);
    // An L-shaped fairway with wooden walls.
    img.fillRoundedRect(m, m, W * 0.55f, H - 2 * m, wall * 2, pal::WoodDark);
    // Both wooden shapes go down before either grass shape. Painting one arm completely before the
    // other would leave a wall across the fairway where they join.
    img.fillRoundedRect(m, m, W - 2 * m, H * 0.45f, wall * 2, pal::WoodDark);
    img.fillRoundedRect(m + wall, m + wall, W * 0.55f - 2 * wall, H - 2 * m - 2 * wall, wall * 1.5f,
                        pal::Grass);
    img.fillRoundedRect(m + wall, m + wall, W - 2 * m - 2 * wall, H * 0.45f - 2 * wall, wall * 1.5f,
                        pal::Grass);
    Jitter j{seed | 5u};
    float r = std::min(W, H);
    // Besides the noise, the height of this sand patch is all that the seed varies here.
    img.fillCircle({W * 0.42f, H * j.range(0.6f, 0.75f)}, r * 0.09f, pal::Sand);
    img.fillRoundedRect(W * 0.62f, H * 0.55f, W * 0.28f, H * 0.3f, r * 0.08f, pal::Water);
    // The hole with its flag, and the ball's path banking off the wall.
    Vec2 hole{W - m - r * 0.18f, m + H * 0.22f};
    img.fillCircle(hole, r * 0.04f, pal::Pocket);
    img.line(hole, {hole.x, hole.y - r * 0.28f}, std::max(1.0f, r * 0.012f), pal::Cream);
    // The pennant hangs from the top of the pole, from 0.28 down to 0.18 above the hole, with its
    // tip halfway between.
    img.fillPolygon({{hole.x, hole.y - r * 0.28f},
                     {hole.x + r * 0.13f, hole.y - r * 0.23f},
                     {hole.x, hole.y - r * 0.18f}},
                    pal::Coral);
    Vec2 ball{m + W * 0.2f, H - m - r * 0.15f};
    Vec2 bank{m + wall + r * 0.02f, m + H * 0.25f};
    float lw = std::max(1.0f, r * 0.01f);
    img.dashedLine(ball, bank, lw, r * 0.03f, r * 0.025f, Color(1, 1, 1, 0.85f));
    // The second leg stops 0.05 short of the hole's centre. The hole's radius is 0.04, so the
    // dashes end just outside it.
    img.dashedLine(bank, {hole.x - r * 0.05f, hole.y}, lw, r * 0.03f, r * 0.025f, Color(1, 1, 1, 0.85f));
    img.shadedDisc(ball, r * 0.035f, Color::white());
}

} // namespace

Image HouseAdArt::scene(Game game, int w, int h, uint32_t seed) {
    // Makes the picture directly, without a PictureJob or a cache name.
    return planScene(game, w, h, seed).take();
}

PicturePlan HouseAdArt::planScene(Game game, int w, int h, uint32_t seed) {
    // The navy ground is what remains if the game is none of the three.
    PicturePlan img(w, h, pal::Navy);
    switch (game) {
    case Game::Carrom:
        carrom(img, seed);
        break;
    case Game::DiscSoccer:
        soccer(img, seed);
        break;
    case Game::CourseGame:
        course(img, seed);
        break;
    }
    return img;
}

Image HouseAdArt::closeButton(int size) {
    // Smaller requests, zero and negative ones included, become 8 pixels, so the result can be
    // larger than asked for.
    size = std::max(8, size);
    float s = static_cast<float>(size);
    Image img(size, size);
    // This translucent disc reaches past the navy one, 0.48 against 0.42 of the size, and leaves a
    // soft dark halo that sets the button off from a bright picture.
    img.fillCircle({s * 0.5f, s * 0.5f}, s * 0.48f, Color(0, 0, 0, 0.35f));
    img.fillCircle({s * 0.5f, s * 0.5f}, s * 0.42f, pal::Navy);
    img.ring({s * 0.5f, s * 0.5f}, s * 0.42f, s * 0.05f, pal::TextLight);
    float a = s * 0.32f, b = s * 0.68f, t = s * 0.08f;
    img.line({a, a}, {b, b}, t, pal::TextLight);
    img.line({a, b}, {b, a}, t, pal::TextLight);
    return img;
}

Image HouseAdArt::picture(const fb::ads::HouseAd& ad, int w, int h) {
    // The format is tested before the shape, so an interstitial keeps the full-screen layout even
    // in a very wide area.
    if (ad.format == fb::ads::AdFormat::Interstitial) return fullScreen(ad, w, h);
    // At 320 x 50 the limit is 125, so the banner layout is used; at 300 x 250 it is 625, so the
    // rectangle is. A width of exactly 2.5 heights counts as a banner.
    return w >= h * 2.5 ? banner(ad, w, h) : rectangle(ad, w, h);
}

fb::PictureJob HouseAdArt::making(const fb::ads::HouseAd& ad, int w, int h, bool fullScreenLayout) {
    // The size is raised before the name is made, as in the functions that draw at once, so both
    // ways arrive at the same cache name.
    w = std::max(1, w);
    h = std::max(1, h);
    // The flag gives an ad of another format the full-screen layout too. The lambda copies the ad
    // and the size because the job goes to the caller and may outlive the arguments.
    if (fullScreenLayout || ad.format == fb::ads::AdFormat::Interstitial)
        return {cacheName("full", ad, w, h), kVersion, [ad, w, h] { return planFullScreen(ad, w, h); }};
    // The same limit as in picture(); the two must change together, or a prepared job would differ
    // from the picture asked for later.
    if (w >= h * 2.5)
        return {cacheName("banner", ad, w, h), kVersion, [ad, w, h] { return planBanner(ad, w, h); }};
    return {cacheName("rectangle", ad, w, h), kVersion, [ad, w, h] { return planRectangle(ad, w, h); }};
}

Image HouseAdArt::banner(const fb::ads::HouseAd& ad, int w, int h) {
    w = std::max(1, w);
    h = std::max(1, h);
    // Capturing by reference is enough here because the job is used up within this statement.
    return fb::PictureJob(cacheName("banner", ad, w, h), kVersion, [&] { return planBanner(ad, w, h); })
        .take();
}

PicturePlan HouseAdArt::planBanner(const fb::ads::HouseAd& ad, int w, int h) {
    float W = static_cast<float>(w), H = static_cast<float>(h);
    PicturePlan img(w, h);
    img.linearGradient({0, 0}, {W, 0}, pal::Navy, pal::NavyLight);
    // The accent strip along the bottom edge is at least one pixel high, so it survives on very
    // low banners.
    img.fillRect(0, H - std::max(1.0f, H * 0.05f), W, H, accentOf(ad.game));
    // The scene is a square of 84% of the height, with the rest split above and below: a height of
    // 50 gives 42 and a padding of 4.
    int thumb = static_cast<int>(H * 0.84f);
    float pad = (H - thumb) * 0.5f;
    img.blit(planScene(ad.game, thumb, thumb, ad.artSeed), static_cast<int>(pad), static_cast<int>(pad));

    // The text gets what lies between the scene and the button. At 320 x 50 the button is 83.2
    // wide and starts at 228.8, the text starts at 56, and 167 pixels remain for it. The limit of
    // 2.6 heights stops the button from growing on very long banners.
    float ctaW = std::min(W * 0.26f, H * 2.6f), ctaH = H * 0.56f;
    float ctaX = W - ctaW - pad * 2, ctaY = (H - ctaH) * 0.5f;
    float textX = pad * 2 + thumb + H * 0.12f;
    int textW = static_cast<int>(ctaX - textX - H * 0.1f);
    put(img, textImage(ad.headline, static_cast<int>(H * 0.34f), true, pal::TextLight, textW), textX,
        H * 0.33f);
    put(img, textImage(ad.tagline, static_cast<int>(H * 0.2f), false, pal::TextMuted, textW), textX,
        H * 0.7f);
    ctaButton(img, ad.callToAction, ctaX, ctaY, ctaW, ctaH);
    // Comes last, because it overlaps the scene's top-left corner and must stay visible.
    adBadge(img, ad.test, H * 0.2f);
    return img;
}

Image HouseAdArt::rectangle(const fb::ads::HouseAd& ad, int w, int h) {
    w = std::max(1, w);
    h = std::max(1, h);
    return fb::PictureJob(cacheName("rectangle", ad, w, h), kVersion, [&] { return planRectangle(ad, w, h); })
        .take();
}

PicturePlan HouseAdArt::planRectangle(const fb::ads::HouseAd& ad, int w, int h) {
    float W = static_cast<float>(w), H = static_cast<float>(h);
    PicturePlan img(w, h);
    img.linearGradient({0, 0}, {0, H}, pal::NavyLight, pal::Navy);
    float pad = std::min(W, H) * 0.04f;
    int sw = static_cast<int>(W - 2 * pad), sh = static_cast<int>(H * 0.56f);
    img.blit(planScene(ad.game, sw, sh, ad.artSeed), static_cast<int>(pad), static_cast<int>(pad));
    img.fillRect(pad, pad + sh, static_cast<float>(sw), std::max(1.0f, H * 0.012f), accentOf(ad.game));

    // Texts are placed downwards from the scene and the button upwards from the bottom edge. At
    // 300 x 250 the scene ends at 150, the headline is centred at 172.5, the tagline at 195, and
    // the button starts at 205.
    float y = pad + sh + H * 0.09f;
    int textW = static_cast<int>(W - 2 * pad);
    put(img, textImage(ad.headline, static_cast<int>(H * 0.1f), true, pal::TextLight, textW), W * 0.5f, y,
        0.5f);
    put(img, textImage(ad.tagline, static_cast<int>(H * 0.058f), false, pal::TextMuted, textW), W * 0.5f,
        y + H * 0.09f, 0.5f);
    float ctaH = H * 0.12f, ctaW = W * 0.5f;
    ctaButton(img, ad.callToAction, (W - ctaW) * 0.5f, H - pad - ctaH - H * 0.02f, ctaW, ctaH);
    adBadge(img, ad.test, std::min(W, H) * 0.06f);
    return img;
}

Image HouseAdArt::fullScreen(const fb::ads::HouseAd& ad, int w, int h) {
    w = std::max(1, w);
    h = std::max(1, h);
    return fb::PictureJob(cacheName("full", ad, w, h), kVersion, [&] { return planFullScreen(ad, w, h); })
        .take();
}

PicturePlan HouseAdArt::planFullScreen(const fb::ads::HouseAd& ad, int w, int h) {
    float W = static_cast<float>(w), H = static_cast<float>(h);
    PicturePlan img(w, h);
    img.linearGradient({0, 0}, {0, H}, pal::Navy, pal::Teal);
    img.vignette(0.35f);
    float u = std::min(W, H);
    // A square picture counts as portrait.
    bool portrait = H >= W;
    Color accent = accentOf(ad.game);

    // Portrait: scene on top, text below. Landscape: scene on the left, text on the right.
    float sx, sy, sw, sh, tx, ty, tw;
    if (portrait) {
        sw = W * 0.86f;
        // Limiting the height to 1.05 widths keeps the scene from becoming a tall strip on narrow
        // screens. At 1080 x 1920 the first limit applies: 883 against 975.
        sh = std::min(H * 0.46f, sw * 1.05f);
        sx = (W - sw) * 0.5f;
        sy = H * 0.14f;
        tx = W * 0.5f;
        ty = sy + sh + H * 0.07f;
        tw = W * 0.86f;
    } else {
        sh = H * 0.7f;
        sw = std::min(W * 0.5f, sh * 1.3f);
        sx = W * 0.06f;
        sy = (H - sh) * 0.5f;
        // The tenth of the width taken off here becomes a gap of 0.04 beside the scene and a right
        // margin of 0.06, equal to the left one. At 1920 x 1080 the scene is 960 wide and the text
        // column 652.8, centred at 1478.4.
        tw = W - sx - sw - W * 0.1f;
        tx = sx + sw + W * 0.04f + tw * 0.5f;
        ty = H * 0.32f;
    }
    float frame = u * 0.018f;
    // A filled plate, not an outline: the scene covers its middle and leaves the accent colour as
    // a border.
    img.fillRoundedRect(sx - frame, sy - frame, sw + 2 * frame, sh + 2 * frame, u * 0.04f, accent);
    img.blit(planScene(ad.game, static_cast<int>(sw), static_cast<int>(sh), ad.artSeed), static_cast<int>(sx),
             static_cast<int>(sy));

    // In portrait this line stands above the scene; in landscape it sits just over the headline in
    // the text column.
    put(img,
        textImage("More from Flickboard", static_cast<int>(u * 0.04f), false, pal::TextMuted,
                  static_cast<int>(tw)),
        portrait ? W * 0.5f : tx, portrait ? H * 0.08f : ty - u * 0.12f, 0.5f);
    put(img, textImage(ad.headline, static_cast<int>(u * 0.1f), true, pal::TextLight, static_cast<int>(tw)),
        tx, ty, 0.5f);
    // The one text here with a wrap width, so a long tagline can break into lines instead of only
    // shrinking. The block is centred on its position, so extra lines grow both upwards and
    // downwards.
    put(img,
        textImage(ad.tagline, static_cast<int>(u * 0.045f), false, pal::Cream, static_cast<int>(tw),
                  static_cast<int>(tw)),
        tx, ty + u * 0.1f, 0.5f);
    // The limit of 0.6 of the shorter side keeps the button compact where the text column is wide.
    float ctaW = std::min(tw * 0.8f, u * 0.6f), ctaH = u * 0.13f;
    ctaButton(img, ad.callToAction, tx - ctaW * 0.5f, ty + u * 0.2f, ctaW, ctaH);
    adBadge(img, ad.test, u * 0.05f);
    return img;
}

} // namespace services
