/*
 * Turns drawing calls into closures kept with a bounding box, then runs them over horizontal bands
 * of the image, sized by what each row is reckoned to cost. The drawing methods go through add()
 * or addWhole(), which refuse new calls once prepareRows() has weighed the rows. From then on
 * paintSome() finishes the nested plans in order and paints this plan's own rows from the top,
 * with nextPart_ and nextRow_ keeping the place between calls. The boxes steer only the height of
 * the bands: every closure runs for every band, and the row clip holds it within.
 */
#include "engine/image/PicturePlan.h"

#include "engine/base/Assert.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fb {

namespace {

/// Bounding boxes are widened by this many pixels: they only weigh work, but generously.
constexpr float Margin = 2;

// The bounds are tested before the cast because converting a float outside int's range is
// undefined. Columns use it too, with the width as `h`: for 100, a value of 250 gives 100 and -3
// gives 0.
int clampRow(float v, int h) {
    if (!(v > 0)) return 0; // NaN too
    if (v >= static_cast<float>(h)) return h;
    return static_cast<int>(v);
}

} // namespace

PicturePlan::PicturePlan(int w, int h, Color fill) : image_(w, h, fill) {}

// Ranges are half-open: a rectangle with y = 10 and h = 5 is widened to rows 8 up to but not
// including 17. Taking min and max first gives a negative size a proper box. A box wholly outside
// the picture clamps to no rows or no width, so it weighs nothing, though its closure still runs.
void PicturePlan::add(float x0, float y0, float x1, float y1, std::function<void(Image&)> draw) {
    FB_ASSERT(!started_, "PicturePlan: add every drawing call before the first paint()");
    const int w = image_.width(), h = image_.height();
    int r0 = clampRow(std::floor(std::min(y0, y1) - Margin), h);
    int r1 = clampRow(std::ceil(std::max(y0, y1) + Margin), h);
    int c0 = clampRow(std::floor(std::min(x0, x1) - Margin), w);
    int c1 = clampRow(std::ceil(std::max(x0, x1) + Margin), w);
    calls_.push_back({r0, r1, c1 - c0, std::move(draw)});
}

void PicturePlan::addWhole(std::function<void(Image&)> draw) {
    FB_ASSERT(!started_, "PicturePlan: add every drawing call before the first paint()");
    calls_.push_back({0, image_.height(), image_.width(), std::move(draw)});
}

void PicturePlan::fill(Color c) {
    addWhole([=](Image& img) { img.fill(c); });
}

void PicturePlan::fillRect(float x, float y, float w, float h, Color c) {
    add(x, y, x + w, y + h, [=](Image& img) { img.fillRect(x, y, w, h, c); });
}

void PicturePlan::linearGradient(Vec2 a, Vec2 b, Color ca, Color cb) {
    addWhole([=](Image& img) { img.linearGradient(a, b, ca, cb); });
}

void PicturePlan::radialGradient(Vec2 centre, float radius, Color inner, Color outer) {
    addWhole([=](Image& img) { img.radialGradient(centre, radius, inner, outer); });
}

void PicturePlan::fillCircle(Vec2 c, float r, Color col) {
    float e = std::fabs(r) + 1;
    add(c.x - e, c.y - e, c.x + e, c.y + e, [=](Image& img) { img.fillCircle(c, r, col); });
}

void PicturePlan::ring(Vec2 c, float r, float thickness, Color col) {
    float e = std::fabs(r) + std::fabs(thickness) * 0.5f + 1;
    add(c.x - e, c.y - e, c.x + e, c.y + e, [=](Image& img) { img.ring(c, r, thickness, col); });
}

void PicturePlan::shadedDisc(Vec2 c, float r, Color base, float shadow) {
    // The drop shadow reaches 1.2 r from a centre moved by a tenth of r.
    float e = std::fabs(r) * 1.4f + 2;
    // For r = 100 the shadow ends 120 + 10 = 130 from `c`, within the 142 of `e`.
    add(c.x - e, c.y - e, c.x + e, c.y + e, [=](Image& img) { img.shadedDisc(c, r, base, shadow); });
}

// The box is the whole disc's whatever the angles, so a thin sector is weighed too high; that
// alters the bands, not the pixels.
void PicturePlan::fillSector(Vec2 c, float r, float fromDeg, float toDeg, Color col) {
    float e = std::fabs(r) + 1;
    add(c.x - e, c.y - e, c.x + e, c.y + e, [=](Image& img) { img.fillSector(c, r, fromDeg, toDeg, col); });
}

void PicturePlan::fillRoundedRect(float x, float y, float w, float h, float radius, Color c) {
    add(x, y, x + w, y + h, [=](Image& img) { img.fillRoundedRect(x, y, w, h, radius, c); });
}

void PicturePlan::strokeRoundedRect(float x, float y, float w, float h, float radius, float thickness,
                                    Color c) {
    add(x, y, x + w, y + h, [=](Image& img) { img.strokeRoundedRect(x, y, w, h, radius, thickness, c); });
}

void PicturePlan::gradientRoundedRect(float x, float y, float w, float h, float radius, Color top,
                                      Color bottom) {
    add(x, y, x + w, y + h, [=](Image& img) { img.gradientRoundedRect(x, y, w, h, radius, top, bottom); });
}

void PicturePlan::line(Vec2 a, Vec2 b, float thickness, Color c) {
    float e = std::fabs(thickness) * 0.5f + 1;
    add(std::min(a.x, b.x) - e, std::min(a.y, b.y) - e, std::max(a.x, b.x) + e, std::max(a.y, b.y) + e,
        [=](Image& img) { img.line(a, b, thickness, c); });
}

void PicturePlan::dashedLine(Vec2 a, Vec2 b, float thickness, float dash, float gap, Color c) {
    float e = std::fabs(thickness) * 0.5f + 1;
    add(std::min(a.x, b.x) - e, std::min(a.y, b.y) - e, std::max(a.x, b.x) + e, std::max(a.y, b.y) + e,
        [=](Image& img) { img.dashedLine(a, b, thickness, dash, gap, c); });
}

void PicturePlan::fillPolygon(std::vector<Vec2> points, Color c) {
    if (points.empty()) return;
    Vec2 lo = points[0], hi = points[0];
    for (const Vec2& p : points) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // `lo` and `hi` are copies, so the box does not depend on `points`, which is moved away in
    // this same call.
    add(lo.x, lo.y, hi.x, hi.y, [pts = std::move(points), c](Image& img) { img.fillPolygon(pts, c); });
}

void PicturePlan::addNoise(float amount, uint32_t seed) {
    addWhole([=](Image& img) { img.addNoise(amount, seed); });
}

void PicturePlan::woodGrain(float x, float y, float w, float h, Color light, Color dark, float bandScale,
                            uint32_t seed) {
    add(x, y, x + w, y + h, [=](Image& img) { img.woodGrain(x, y, w, h, light, dark, bandScale, seed); });
}

void PicturePlan::vignette(float strength) {
    addWhole([=](Image& img) { img.vignette(strength); });
}

void PicturePlan::blit(Image src, int x, int y, Color tint) {
    if (src.empty()) return;
    float fx = static_cast<float>(x), fy = static_cast<float>(y);
    // Shared, so that copying the closure does not copy the pixels.
    auto picture = std::make_shared<const Image>(std::move(src));
    add(fx, fy, fx + static_cast<float>(picture->width()), fy + static_cast<float>(picture->height()),
        [picture, x, y, tint](Image& img) { img.blit(*picture, x, y, tint); });
}

void PicturePlan::blit(PicturePlan src, int x, int y, Color tint) {
    if (src.width() == 0 || src.height() == 0) return;
    float fx = static_cast<float>(x), fy = static_cast<float>(y);
    float fw = static_cast<float>(src.width()), fh = static_cast<float>(src.height());
    // Held by pointer so that the plan's address, which the closure keeps, stays put when parts_
    // grows or this plan is moved.
    parts_.push_back(std::make_unique<PicturePlan>(std::move(src)));
    const PicturePlan* part = parts_.back().get();
    add(fx, fy, fx + fw, fy + fh, [part, x, y, tint](Image& img) { img.blit(part->image_, x, y, tint); });
}

void PicturePlan::prepareRows() {
    if (started_) return;
    started_ = true;
    // A row's work: its width, and what each call may touch in it (a running sum of starts and ends).
    const int h = height();
    // One slot more than there are rows, for calls that end at y1 == h. In a picture 100 wide, a
    // call of width 10 on rows 2 to 5 adds 10 at slot 2 and takes it off at slot 5, so rows 2, 3
    // and 4 cost 110 and the others 100.
    std::vector<int64_t> delta(static_cast<size_t>(h) + 1, 0);
    for (const Call& c : calls_) {
        delta[static_cast<size_t>(c.y0)] += c.width;
        delta[static_cast<size_t>(c.y1)] -= c.width;
    }
    rowWork_.resize(static_cast<size_t>(h));
    int64_t run = 0;
    for (int y = 0; y < h; ++y) {
        run += delta[static_cast<size_t>(y)];
        rowWork_[static_cast<size_t>(y)] = run + width();
    }
}

int64_t PicturePlan::paintSome(int64_t budget) {
    prepareRows();
    int64_t spent = 0;
    while (nextPart_ < parts_.size()) {
        PicturePlan& part = *parts_[nextPart_];
        spent += part.paintSome(budget - spent);
        // This plan's rows must wait: a closure here blits the part's image, which has to be
        // complete by then.
        if (!part.done()) return spent;
        ++nextPart_;
        if (spent >= budget) return spent;
    }
    const int h = height();
    while (nextRow_ < h) {
        // A band as tall as the budget allows; the first row of a call is painted whatever it costs.
        int end = nextRow_;
        int64_t band = 0;
        while (end < h) {
            int64_t row = rowWork_[static_cast<size_t>(end)];
            // With rows of 110 and a budget of 250, two rows are taken (220) and the third would
            // make 330. With a budget of 50 the first row still goes through, as nothing is spent
            // yet; otherwise a costly row would never be painted.
            if (spent + band + row > budget && (spent + band > 0)) break;
            band += row;
            ++end;
        }
        if (end == nextRow_) break;
        // Rows outside the band keep their bytes: each call draws just its share of the band.
        image_.setRowClip(nextRow_, end);
        for (const Call& c : calls_)
            c.draw(image_);
        // take() hands out this same image, so no clip may stay on it.
        image_.clearRowClip();
        spent += band;
        nextRow_ = end;
        if (spent >= budget) break;
    }
    return spent;
}

bool PicturePlan::paint(int64_t budget) {
    paintSome(std::max<int64_t>(budget, 0));
    return done();
}

// Asking for started_ keeps a plan of no rows and no parts from counting as done before its first
// paint.
bool PicturePlan::done() const {
    return started_ && nextPart_ == parts_.size() && nextRow_ >= height();
}

Image PicturePlan::take() {
    // A quarter of the maximum leaves headroom for the sums of work compared with the budget.
    while (!done())
        paintSome(std::numeric_limits<int64_t>::max() / 4);
    parts_.clear();
    calls_.clear();
    return std::move(image_);
}

// Counts the whole picture, painted rows included, so it does not shrink as painting goes on.
int64_t PicturePlan::totalWork() {
    prepareRows();
    int64_t sum = 0;
    for (int64_t r : rowWork_)
        sum += r;
    for (const auto& p : parts_)
        sum += p->totalWork();
    return sum;
}

} // namespace fb
