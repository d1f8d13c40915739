// What removeHidden() leaves out of a draw list: the area drawn shrinks, and every pixel comes out as
// before (checked with a small rasteriser that blends plain colours at pixel centres).
#include "engine/image/Image.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace fb {
namespace {

// The expected areas below are in these units: a full-screen quad counts 40 * 30 = 1200.
constexpr int W = 40, H = 30;

/// Plain-colour pixels at pixel centres, "source over", clipped like the renderer's scissor.
std::vector<Color> rasterise(const DrawList2D& list) {
    std::vector<Color> px(W * H, Color{0, 0, 0, 1});
    const auto& v = list.vertices();
    const auto& idx = list.indices();
    // Twice the signed area of a, b, p: positive when p lies to the left of a->b. For a (0, 0), b
    // (1, 0), p (0, 1) it gives 1, so a point inside a counter-clockwise triangle is positive
    // against all three edges.
    auto edge = [](Vec2 a, Vec2 b, Vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
    for (const auto& b : list.batches())
        for (uint32_t k = b.firstIndex; k + 2 < b.firstIndex + b.indexCount; k += 3) {
            // Indices count from the start of the list's vertices, not from the start of the
            // batch.
            const auto &A = v[idx[k]], &B = v[idx[k + 1]], &C = v[idx[k + 2]];
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    Vec2 p{x + 0.5f, y + 0.5f};
                    if (b.clipped && !b.clip.contains(p)) continue;
                    float e0 = edge(A.pos, B.pos, p), e1 = edge(B.pos, C.pos, p), e2 = edge(C.pos, A.pos, p);
                    // Counter-clockwise triangles; an edge through a centre counts on one side only.
                    auto in = [](float e, Vec2 a, Vec2 b) {
                        // Two triangles that share an edge walk it in opposite directions, so
                        // exactly one of them takes a centre lying on it. Without this the
                        // diagonal of the half-transparent 4 x 4 quad, which runs through pixel
                        // centres, would be blended twice or not at all.
                        return e > 0 || (e == 0 && (a.y > b.y || (a.y == b.y && a.x < b.x)));
                    };
                    if (!in(e0, A.pos, B.pos) || !in(e1, B.pos, C.pos) || !in(e2, C.pos, A.pos)) continue;
                    Color& d = px[y * W + x];
                    // The first corner's colour stands for the whole triangle, so a case must give
                    // all corners of a shape one colour.
                    float a = A.color.a;
                    d = {A.color.r * a + d.r * (1 - a), A.color.g * a + d.g * (1 - a),
                         A.color.b * a + d.b * (1 - a), 1};
                }
        }
    return px;
}

// Adds up unsigned triangle areas straight from the index buffer. Overlaps count once per layer
// and clips are ignored, so a quad drawn whole under two scissors counts twice.
float area(const DrawList2D& list) {
    float sum = 0;
    const auto& v = list.vertices();
    const auto& idx = list.indices();
    for (size_t k = 0; k + 2 < idx.size(); k += 3) {
        Vec2 a = v[idx[k]].pos, b = v[idx[k + 1]].pos, c = v[idx[k + 2]].pos;
        sum += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return sum;
}

const Rect Unit{0, 0, 1, 1};
const Color Red{1, 0, 0, 1}, Green{0, 1, 0, 1}, HalfBlue{0, 0, 1, 0.5f};

struct Case {
    const char* name;
    std::function<void(DrawList2D&)> draw;
    float areaAfter;
};

TEST(DrawListHidden, LeavesOutOnlyWhatOpaqueCoversHideAndKeepsEveryPixel) {
    // The card covers x 5.25..25.25 and y 4.5..19.5, an area of 300. Its horizontal edges run
    // exactly through pixel centres, so a strip cut there must meet the card without a gap or a
    // doubled row.
    const Rect screen{0, 0, W, H}, card{5.25f, 4.5f, 20, 15};
    const Case cases[] = {
        {"a full-screen layer under an opaque card is cut around it",
         [&](DrawList2D& l) {
             l.addQuad(screen, Unit, Red);
             l.addQuad(card, Unit, Green);
             // The mark applies to the quad added just before it, so it has to follow the card
             // directly.
             l.markLastOpaque();
         },
         W * H},
        {"a layer wholly under the card is dropped",
         [&](DrawList2D& l) {
             l.addQuad({6, 6, 4, 4}, Unit, HalfBlue);
             // The quad spans x 8..38 and the card ends at 25.25, which leaves 12.75 x 6 showing.
             l.addQuad({8, 8, 30, 6}, Unit, Red); // partly under it: cut
             // A shape that is not a quad, lying inside the card, has to go as well.
             l.addConvex({{{7, 7}, {}, Red}, {{9, 7}, {}, Red}, {{8, 9}, {}, Red}});
             l.addQuad(card, Unit, Green);
             l.markLastOpaque();
         },
         300 + 12.75f * 6},
        {"a textured layer is drawn whole under a scissor per strip that shows, and dropped when hidden",
         [&](DrawList2D& l) {
             l.setTexture(Texture::create(Image(2, 2, Color::white())));
             l.addQuad({0, 0, 10, 10}, Unit, Red);
             l.addQuad({6, 6, 4, 4}, Unit, Red);
             l.setTexture(nullptr);
             l.addQuad(card, Unit, Green);
             l.markLastOpaque();
         },
         2 * 100 + 300}, // two strips: the rows below the card and the columns left of it
        {"a translucent card hides nothing",
         [&](DrawList2D& l) {
             l.addQuad(screen, Unit, Red);
             l.addQuad(card, Unit, HalfBlue);
         },
         W * H + 300},
        {"a card drawn under a clip hides nothing",
         [&](DrawList2D& l) {
             l.addQuad(screen, Unit, Red);
             Rect clip{0, 0, 20, 20};
             // The clip ends at x 20 but the card reaches 25.25. Cutting the red layer to the
             // card's full outline would leave a black hole between the two.
             l.setClip(&clip);
             l.setTexture(nullptr); // a clip takes effect with the next state
             l.addQuad(card, Unit, Green);
             l.markLastOpaque();
             l.setClip(nullptr);
         },
         W * H + 300},
        {"what is drawn over the card stays, and two cards cut one layer",
         [&](DrawList2D& l) {
             l.addQuad(screen, Unit, Red);
             // This cover is itself cut by the card. They overlap by 4.75 x 5.5 = 26.125, so red
             // keeps 826.125, this quad 73.875 and the card 300, which is 1200 again before the 16
             // of the blue quad.
             l.addQuad({0, 0, 10, 10}, Unit, Green);
             l.markLastOpaque();
             l.addQuad(card, Unit, Green);
             l.markLastOpaque();
             l.addQuad({2, 2, 4, 4}, Unit, HalfBlue);
         },
         W * H + 16},
    };
    for (const auto& c : cases) {
        DrawList2D list;
        c.draw(list);
        auto before = rasterise(list);
        // Changes the list in place, so the picture to compare with has to be taken first.
        list.removeHidden();
        EXPECT_NEAR(area(list), c.areaAfter, 0.01f) << c.name;
        auto after = rasterise(list);
        // Colours are compared exactly: a cut may move edges but must not change which colours are
        // blended at a pixel, or their order.
        for (int i = 0; i < W * H; ++i)
            ASSERT_TRUE(before[i].r == after[i].r && before[i].g == after[i].g && before[i].b == after[i].b)
                << c.name << ": pixel " << i % W << ", " << i / W;
    }
}

TEST(DrawListHidden, CutStripsKeepTheQuadsUvMapping) {
    DrawList2D list;
    list.addQuad(Rect{0, 0, 40, 20}, Rect{0.5f, 0, 0.5f, 1}, Red);
    // The cover runs past the quad's right edge, to x 50, so one strip is left. With the cover
    // that makes two quads of 6 indices each.
    list.addQuad(Rect{10, 0, 40, 20}, Unit, Green);
    list.markLastOpaque();
    list.removeHidden();
    ASSERT_EQ(list.indices().size(), 12u);
    // The strip left of the cover spans x 0..10 of the 40-wide quad: a quarter of its u range.
    const auto& v = list.vertices();
    EXPECT_FLOAT_EQ(v[0].uv.x, 0.5f);
    EXPECT_FLOAT_EQ(v[1].pos.x, 10);
    EXPECT_FLOAT_EQ(v[1].uv.x, 0.625f);
    // The strip keeps the full height, so v still runs from 1 at the first corner to 0 at the
    // fourth.
    EXPECT_FLOAT_EQ(v[0].uv.y, 1);
    EXPECT_FLOAT_EQ(v[3].uv.y, 0);
}

TEST(TextureOpaqueIn, VouchesOnlyForRegionsWhoseSampledTexelsAreOpaque) {
    // Opaque but for one transparent texel at (2, 2).
    Image img(8, 8);
    img.fill(Color::white());
    img.setPixel(2, 2, Color::clear());
    auto tex = Texture::create(img);
    EXPECT_FALSE(tex->opaqueIn(Unit));
    // Columns 4 to 7 of 8; filtering reaches column 3 at most, one short of the transparent texel.
    EXPECT_TRUE(tex->opaqueIn({0.5f, 0.5f, 0.5f, 0.5f}));
    // Linear filtering blends in the texel next to the region's edge.
    EXPECT_FALSE(tex->opaqueIn({0.375f, 0.375f, 0.25f, 0.25f}));
    tex->mipmaps = true;
    EXPECT_FALSE(tex->opaqueIn({0.5f, 0.5f, 0.5f, 0.5f})) << "mipmaps average the whole picture";
    tex->mipmaps = false;
    // The same texture has already answered false for this region, so that answer must not outlive
    // a change to the picture.
    tex->editImage().setPixel(2, 2, Color::white());
    EXPECT_TRUE(tex->opaqueIn(Unit)) << "an edit is seen";
}

} // namespace
} // namespace fb
