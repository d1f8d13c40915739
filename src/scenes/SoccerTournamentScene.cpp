#include "scenes/SoccerTournamentScene.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Engine.h"
#include "engine/render/Palette.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "kit/EconomyArt.h"
#include "kit/MenuArt.h"
#include "kit/MenuKit.h"
#include "kit/PanelKit.h"
#include "scenes/SoccerMenuScenes.h"
#include "soccer/art/TeamArt.h"
#include "soccer/tournament/TournamentManager.h"

#include <array>
#include <string>
#include <vector>

namespace scenes {

using namespace soccer;

namespace {

namespace pal = fb::palette;
namespace w = fb::ui::widgets;
using fb::GameObject;
using fb::Vec2;
using Style = fb::ui::widgets::ButtonStyle;
using Slots = std::vector<fb::Ref<GameObject>>;

constexpr Vec2 Centre{0.5f, 0.5f};
/// The rows of the draw, top to bottom: the champion, the final, the second round, the first round.
constexpr std::array<float, 4> RowY{430, 150, -120, -390};
constexpr float SlotGap = 130;
constexpr float SlotSize = 112;
constexpr float ChampionSize = 190;
constexpr float Line = 6;
// Opaque, so that the lines do not brighten where they meet.
const fb::Color LineColour = fb::Color::hex(0x8C98A6);

/// X of slot `i` of a row of `n` slots: each slot stands over the middle of the pair it came from.
float slotX(int i, int n) {
    float pairWidth = SlotGap * static_cast<float>(8 / n);
    return (static_cast<float>(i) + 0.5f) * pairWidth - 4 * SlotGap;
}

/// An empty round place on the ladder with the slot itself (the emblem, hidden until filled) on it.
GameObject& slot(GameObject& parent, const std::string& name, Vec2 at, float size, fb::Color ring,
                 bool shown) {
    auto& place = w::image(parent, name + "Place", w::circleSprite(), Centre, at, {size, size}, ring);
    place.raycastTarget = false;
    w::image(place.gameObject(), "Hole", w::circleSprite(), Centre, {0, 0}, {size - 12, size - 12},
             fb::Color::hex(0x0A1628))
        .raycastTarget = false;
    auto& emblem = kit::picture(place.gameObject(), name, TeamArt::flag(0), Centre, {0, 0},
                                {size * 0.86f, size * 0.86f});
    emblem.setEnabled(shown);
    return emblem.gameObject();
}

/// A row of `n` slots at row `row`.
Slots row(GameObject& parent, const std::string& name, int row, int n, bool shown) {
    Slots out;
    for (int i = 0; i < n; ++i) {
        bool player = i == 0 && n == 8;
        fb::Color ring = player ? pal::Gold : pal::PanelEdge;
        out.emplace_back(
            &slot(parent, name + std::to_string(i), {slotX(i, n), RowY[row]}, SlotSize, ring, shown));
    }
    return out;
}

/// A straight piece of the draw's lines (a plain rectangle: rounded panels turn into blobs this thin).
void line(GameObject& parent, const std::string& name, Vec2 at, Vec2 size) {
    w::image(parent, name, w::whiteSprite(), Centre, at, size, LineColour).raycastTarget = false;
}

/// The lines from a row of `n` slots up to the row above: each pair meets half way and goes on up.
void joins(GameObject& parent, int fromRow, int n, float upperSize) {
    const float from = RowY[fromRow] + SlotSize / 2, to = RowY[fromRow - 1] - upperSize / 2;
    const float mid = (from + to) / 2;
    for (int p = 0; p < n / 2; ++p) {
        std::string name = "Join" + std::to_string(fromRow) + std::to_string(p);
        float a = slotX(2 * p, n), b = slotX(2 * p + 1, n), c = (a + b) / 2;
        for (float x : {a, b})
            line(parent, name, {x, (from + mid) / 2}, {Line, mid - from + Line});
        line(parent, name, {c, mid}, {b - a + Line, Line});
        line(parent, name, {c, (mid + to) / 2}, {Line, to - mid});
    }
}

} // namespace

void buildSoccerTournament(fb::Engine& e) {
    addSoccerMenuCamera(e);
    auto& canvas = w::canvas(e, "Canvas").gameObject();
    kit::backdrop(canvas);
    kit::header(canvas, "TOURNAMENT", "Win three matches to lift the cup");

    GameObject& root = e.create("Tournament");
    root.addComponent<fb::AudioSource>();
    auto& tm = root.addComponent<TournamentManager>();
    tm.tapSfx = fb::SoundBank::shared().clip(fb::SoundBank::DiscClick);
    tm.availableFlags = fb::LazyList<fb::Sprite>(TeamArt::TeamCount, [](int t) { return TeamArt::flag(t); });

    auto& prize = w::panel(canvas, "Prize", {0.5f, 1}, {0, -300}, {520, 84},
                           pal::withAlpha(fb::Color::hex(0x0A1628), 0.85f));
    kit::picture(prize.gameObject(), "Icon", kit::art::coinIcon(), {0, 0.5f}, {50, 0}, {80, 80});
    kit::text(prize.gameObject(), "Text", "Champion wins " + kit::thousands(TournamentManager::ChampionPrize),
              Centre, {40, 0}, {400, 70}, 38, pal::GoldLight, true);

    GameObject& ladder = kit::node(canvas, "Ladder", Centre, {0, 0}, {1080, 1100});
    auto& rays = kit::picture(ladder, "Glow", kit::EconomyArt::rays(), Centre, {0, RowY[0]}, {460, 460},
                              pal::withAlpha(pal::GoldLight, 0.22f));
    rays.preserveAspect = false;
    joins(ladder, 1, 2, ChampionSize);
    joins(ladder, 2, 4, SlotSize);
    joins(ladder, 3, 8, SlotSize);
    kit::text(ladder, "ChampionCaption", "CHAMPION", Centre, {0, RowY[0] + ChampionSize / 2 + 36}, {400, 56},
              38, pal::GoldLight, true);
    tm.LevelDTeams = {&slot(ladder, "LevelD0", {0, RowY[0]}, ChampionSize, pal::Gold, false)};
    kit::text(ladder, "FinalCaption", "FINAL", Centre, {0, RowY[1]}, {260, 60}, 40, pal::Cream, true);
    tm.LevelCTeams = row(ladder, "LevelC", 1, 2, false);
    tm.LevelBTeams = row(ladder, "LevelB", 2, 4, false);
    tm.LevelATeams = row(ladder, "LevelA", 3, 8, true);
    kit::tag(ladder, "You", "YOU", Centre, {slotX(0, 8), RowY[3] - SlotSize / 2 - 30}, {100, 40}, pal::Gold,
             pal::TextDark);

    auto& start = kit::button(canvas, "Start", "", Centre, {0, -640}, {560, 140}, Style::Primary, 56);
    start.setInteractable(false);
    start.onClick.addOp(tm, "ClickStart");
    tm.btnStart = &start.gameObject();
    tm.btnStartText = start.gameObject().findChild("Text");
    auto& exit =
        kit::button(canvas, "Exit", "LEAVE TOURNAMENT", Centre, {0, -800}, {560, 110}, Style::Secondary, 40);
    exit.onClick.addOp(tm, "ClickExit");
    tm.btnExit = &exit.gameObject();
}

} // namespace scenes
