#pragma once
#include "engine/image/Image.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace fb {

/// A picture written down as Image drawing calls, then drawn at once or a band of rows at a time over
/// several paint() calls, so that no single frame pays for a large picture.
///
/// Banded or at once, the bytes are the same: every Image call works out each pixel from that pixel
/// alone, and the calls run in the order given over every band (under Image's row clip). The calls
/// mirror Image's and take the same arguments. A picture blitted in may itself be a plan: it is painted
/// first, in bands of its own, within the same budget.
///
/// Work is counted in pixels: a call costs the pixels of its bounding box in the rows painted, and a row
/// costs its width besides. A budget so gives about the same time on any picture and, having no clock
/// in it, the same bands on every run (runs replay alike). Not thread-safe; one plan, one thread.
class PicturePlan {
public:
    /// A w x h picture filled with `fill` (made at once: a fill is cheap).
    PicturePlan(int w, int h, Color fill = Color::clear());

    int width() const { return image_.width(); }
    int height() const { return image_.height(); }

    // The drawing calls, as Image's (see there).
    void fill(Color c);
    void fillRect(float x, float y, float w, float h, Color c);
    void linearGradient(Vec2 a, Vec2 b, Color ca, Color cb);
    void radialGradient(Vec2 centre, float radius, Color inner, Color outer);
    void fillCircle(Vec2 centre, float radius, Color c);
    void ring(Vec2 centre, float radius, float thickness, Color c);
    void shadedDisc(Vec2 centre, float radius, Color base, float shadow = 0.35f);
    void fillSector(Vec2 centre, float radius, float fromDeg, float toDeg, Color c);
    void fillRoundedRect(float x, float y, float w, float h, float radius, Color c);
    void strokeRoundedRect(float x, float y, float w, float h, float radius, float thickness, Color c);
    void gradientRoundedRect(float x, float y, float w, float h, float radius, Color top, Color bottom);
    void line(Vec2 a, Vec2 b, float thickness, Color c);
    void dashedLine(Vec2 a, Vec2 b, float thickness, float dash, float gap, Color c);
    void fillPolygon(std::vector<Vec2> points, Color c);
    void addNoise(float amount, uint32_t seed);
    void woodGrain(float x, float y, float w, float h, Color light, Color dark, float bandScale,
                   uint32_t seed);
    void vignette(float strength);
    /// Composites `src` with its top-left at (x, y), tinted by `tint`. Empty pictures are skipped.
    void blit(Image src, int x, int y, Color tint = Color::white());
    /// Composites the picture `src` makes, painted before this one's rows.
    void blit(PicturePlan src, int x, int y, Color tint = Color::white());

    /// Paints on for about `budget` pixels of work, at least one row of some picture whatever the budget;
    /// true once the picture is finished. Calls may be added only before the first paint (asserted).
    bool paint(int64_t budget);
    bool done() const;
    /// The finished picture, painting what is left first. The plan is spent after it.
    Image take();
    /// The work the whole picture costs, in paint()'s units (its blitted plans included). Like paint(), it
    /// closes the plan to new calls.
    int64_t totalWork();

private:
    struct Call {
        int y0, y1;    ///< the rows it may touch, within the picture
        int64_t width; ///< the pixels it may touch in a row
        std::function<void(Image&)> draw;
    };
    /// Writes down `draw` as touching at most [x0, x1) x [y0, y1) (widened by a margin; clamped).
    void add(float x0, float y0, float x1, float y1, std::function<void(Image&)> draw);
    void addWhole(std::function<void(Image&)> draw);
    void prepareRows();
    int64_t paintSome(int64_t budget);

    Image image_;
    std::vector<Call> calls_;
    std::vector<std::unique_ptr<PicturePlan>> parts_; ///< blitted plans, painted first, in order
    std::vector<int64_t> rowWork_;                    ///< the work of each row, made at the first paint
    size_t nextPart_ = 0;
    int nextRow_ = 0;
    bool started_ = false;
};

} // namespace fb
