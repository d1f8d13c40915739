/*
 * Checks the data that drawing is built from, as numbers and without a window: material copies,
 * line and trail points, sorted world geometry, mesh factories and text images. The renderer tests
 * build a small scene in a test engine, then read components directly or pass them with a camera
 * through WorldGeometry. The font tests need no engine but share process-wide font and log state.
 * For that reason the one that breaks the font folder shuts the fonts down before and after, and
 * puts the environment back.
 */
#include "engine/core/Camera.h"
#include "engine/log/Log.h"
#include "engine/render/Fonts.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/WorldGeometry.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace fb {
namespace {

// Two renderers start with one shared material. The first call of material() gives its renderer a
// copy, and later calls return that same copy, so the offset written through it can be read back
// while the other renderer and the original stay at (0, 0).
TEST(RenderDataTest, RendererMaterialIsCopiedOnFirstOwnUse) {
    auto shared = Material::create(Color::white());
    auto e = fbtest::makeEngine();
    GameObject& a = e->create("A");
    GameObject& b = e->create("B");
    auto& ra = a.addComponent<LineRenderer>();
    auto& rb = b.addComponent<LineRenderer>();
    ra.sharedMaterial = rb.sharedMaterial = shared;
    ra.material().setTextureOffset("_MainTex", {0.25f, 0.5f});
    EXPECT_EQ(ra.material().mainTextureOffset, Vec2(0.25f, 0.5f));
    EXPECT_EQ(rb.sharedMaterial->mainTextureOffset, Vec2(0, 0));
    EXPECT_EQ(shared->mainTextureOffset, Vec2(0, 0));
    // An unknown property is logged and changes nothing.
    ra.material().setTextureScale("_BumpMap", {2, 2});
    EXPECT_EQ(ra.material().mainTextureScale, Vec2(1, 1));
}

TEST(RenderDataTest, LineRibbonFacesTheCameraWithWidthsAlongIt) {
    auto e = fbtest::makeEngine();
    GameObject& camObj = e->create("Camera");
    auto& cam = camObj.addComponent<Camera>();
    // The camera looks along +Z and the line runs along X, so a ribbon that faces the camera has
    // to spread along Y.
    camObj.transform().setPosition({0, 0, -10});
    GameObject& o = e->create("Line");
    auto& line = o.addComponent<LineRenderer>();
    line.setPositions({{0, 0, 0}, {2, 0, 0}});
    line.startWidth = 0.2f;
    line.endWidth = 0.06f;
    WorldGeometry::Item item;
    WorldGeometry::line(line, cam, item);
    ASSERT_EQ(item.vertices.size(), 4u);
    // Vertices come in pairs across the line, 0 and 1 at its start, 2 and 3 at its end. The
    // absolute difference leaves open which side comes first.
    EXPECT_NEAR(std::abs(item.vertices[0].pos.y - item.vertices[1].pos.y), 0.2f, 1e-5f);
    EXPECT_NEAR(std::abs(item.vertices[2].pos.y - item.vertices[3].pos.y), 0.06f, 1e-5f);
    EXPECT_FLOAT_EQ(item.vertices[0].pos.z, 0);
    EXPECT_FLOAT_EQ(item.vertices[2].uv.x, 1.0f); // stretched: u runs 0..1 along the line
    EXPECT_EQ(item.indices.size(), 6u);
}

TEST(RenderDataTest, TrailRecordsWhileEmittingAndClears) {
    auto e = fbtest::openScene(
        [](Engine& en) { en.create("Ball").addComponent<TrailRenderer>().lifetime = 0.5f; });
    GameObject* ball = e->find("Ball");
    auto* trail = ball->getComponent<TrailRenderer>();
    // One point per frame is expected, with one frame of slack. The ten frames together must stay
    // shorter than the lifetime, or the first points would already be gone.
    for (int i = 0; i < 10; ++i) {
        ball->transform().setPosition({i * 0.1f, 0, 0});
        e->runFrames(1);
    }
    EXPECT_GE(trail->points().size(), 9u);
    trail->emitting = false;
    // A jump while not emitting: the newest point must still be one from the loop, at 0.9 or less,
    // and not 5.
    ball->transform().setPosition({5, 0, 0});
    e->runFrames(1);
    EXPECT_LT(trail->points().back().position.x, 1.0f);
    // Longer than the lifetime of 0.5, so even the newest point has expired.
    e->runSeconds(0.6);
    EXPECT_TRUE(trail->points().empty()); // old points fade out
    trail->emitting = true;
    // Lets the trail record again, so that clear() does not merely meet the trail that fading had
    // emptied.
    e->runFrames(2);
    trail->clear();
    EXPECT_TRUE(trail->points().empty());
}

TEST(RenderDataTest, SortingPutsOpaqueMeshesFirstThenOrderThenDistance) {
    auto e = fbtest::makeEngine();
    GameObject& camObj = e->create("Camera");
    auto& cam = camObj.addComponent<Camera>();
    camObj.transform().setPosition({0, 0, -10});
    auto sprite = Sprite::fromImage(Image(4, 4, Color::white()));
    auto addSprite = [&](const char* name, int order, float z) {
        GameObject& o = e->create(name);
        o.transform().setPosition({0, 0, z});
        auto& s = o.addComponent<SpriteRenderer>();
        s.sprite = sprite;
        s.sortingOrder = order;
    };
    // "front" is added before "back", so keeping the order of creation would fail. "top" is the
    // farthest of the three at depth 13, yet comes last because the sorting order outranks
    // distance.
    addSprite("front", 0, -1);
    addSprite("back", 0, 2);
    addSprite("top", 5, 3);
    e->create("Box").addComponent<MeshRenderer>().mesh = Mesh::box({1, 1, 1});
    WorldGeometry geo;
    geo.collect(*e, cam);
    ASSERT_EQ(geo.opaque.size(), 1u);
    ASSERT_EQ(geo.transparent.size(), 3u);
    // Depth is measured from the camera at z -10: z 2 gives 12 and z -1 gives 9.
    EXPECT_FLOAT_EQ(geo.transparent[0].depth, 12); // "back" is farther: drawn first
    EXPECT_FLOAT_EQ(geo.transparent[1].depth, 9);
    EXPECT_EQ(geo.transparent[2].sortingOrder, 5);
}

TEST(RenderDataTest, MeshFactoriesMakeClosedShapes) {
    EXPECT_EQ(Mesh::plane(2, 1)->triangleCount(), 2u);
    EXPECT_EQ(Mesh::box({1, 2, 3})->triangleCount(), 12u);
    auto cyl = Mesh::cylinder(0.5f, 0.2f, 16);
    // Each of the 16 segments has two triangles on the side and one in each of the two caps, 64 in
    // all.
    EXPECT_EQ(cyl->triangleCount(), 16u * 2 + 16u * 2);
    for (auto& v : cyl->vertices)
        EXPECT_LE(std::abs(v.position.z), 0.1f + 1e-6f); // axis along Z
    auto s = Mesh::sphere(1, 8, 6);
    for (auto& v : s->vertices)
        EXPECT_NEAR(v.position.length(), 1.0f, 1e-5f);
    auto both =
        Mesh::combine({{Mesh::plane(1, 1), Mat4::translation({3, 0, 0})}, {Mesh::box({1, 1, 1}), Mat4{}}});
    // The plane's 2 triangles and the box's 12.
    EXPECT_EQ(both->triangleCount(), 14u);
    // Parts are joined in the order given, so vertex 0 is the plane's corner at x -0.5, moved by
    // 3.
    EXPECT_FLOAT_EQ(both->vertices[0].position.x, 2.5f);
}

TEST(FontsTest, MeasuresAndRendersTextWithoutADisplay) {
    Fonts::Style st;
    st.size = 32;
    Vec2 one = Fonts::measure("Coins", st);
    EXPECT_GT(one.x, 40);
    EXPECT_GT(one.y, 30);
    Vec2 two = Fonts::measure("Coins\nGems", st);
    // The factor stays below 2 because the height of two lines need not be exactly twice that of
    // one.
    EXPECT_GT(two.y, one.y * 1.8f);
    // Bigger text by tag, and wrapping at a width.
    EXPECT_GT(Fonts::measure("<size=64>Coins</size>", st).x, one.x * 1.5f);
    EXPECT_LE(Fonts::measure("one two three four five", st, 120).x, 120);
    Image img = Fonts::render("<color=#FF0000>A</color>", st);
    ASSERT_FALSE(img.empty());
    bool red = false;
    // One nearly solid red pixel is enough. The alpha limit skips the soft edges of the glyph.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (Color c = img.pixel(x, y); c.a > 0.9f && c.r > 0.9f && c.g < 0.1f) red = true;
    EXPECT_TRUE(red);
}

TEST(FontsTest, MissingFontIsAClearErrorAndDrawsNothing) {
    Log::setConsoleLevel(Log::Level::Off);
    Log::clear();
    // Fonts loaded by an earlier test would hide the bad folder; after this they are looked up
    // again through the variable.
    Fonts::shutdown();
    setenv("FB_FONT_DIR", "/nonexistent-fonts", 1);
    std::string err;
    EXPECT_FALSE(Fonts::available(&err));
    EXPECT_NE(err.find("/nonexistent-fonts/DejaVuSans.ttf"), std::string::npos);
    EXPECT_TRUE(Fonts::render("Hello", {}).empty());
    EXPECT_EQ(Fonts::measure("Hello", {}), Vec2(0, 0));
    bool named = false;
    for (auto& l : Log::lines())
        named = named || l.find("DejaVuSans.ttf") != std::string::npos;
    EXPECT_TRUE(named);
    unsetenv("FB_FONT_DIR");
    // Drops the failed state too, so that later tests get their fonts back.
    Fonts::shutdown();
    EXPECT_TRUE(Fonts::available());
}

} // namespace
} // namespace fb
