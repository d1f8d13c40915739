#pragma once
#include "engine/math/Color.h"

namespace fb {

/// The game's colours. Every picture, panel and text draws from this set so the menus, the boards and
/// the pitch look like one game: warm wood and cream for play surfaces, deep teal and navy for UI
/// panels, gold for rewards and highlights.
namespace palette {

// --- Wood and play surfaces ---
inline constexpr Color WoodLight = Color::hex(0xE2B47A);
inline constexpr Color Wood = Color::hex(0xC98E4F);
inline constexpr Color WoodDark = Color::hex(0x8A5A2B);
inline constexpr Color WoodFrame = Color::hex(0x5C3517);
inline constexpr Color WoodFrameDark = Color::hex(0x3B200C);
inline constexpr Color Cream = Color::hex(0xF6E7C8);
inline constexpr Color CreamDark = Color::hex(0xE4CFA3);
inline constexpr Color BoardLine = Color::hex(0x3A2414);
inline constexpr Color BoardRed = Color::hex(0xB8322A);
inline constexpr Color Pocket = Color::hex(0x1A1410);

// --- Pieces ---
inline constexpr Color DiscWhite = Color::hex(0xF4EEDF);
inline constexpr Color DiscBlack = Color::hex(0x2B2622);
inline constexpr Color Queen = Color::hex(0xC8202E);
inline constexpr Color Striker = Color::hex(0x3FA7A0);

// --- Grass and course ---
inline constexpr Color Grass = Color::hex(0x4FA047);
inline constexpr Color GrassDark = Color::hex(0x3E8A3A);
inline constexpr Color GrassLine = Color::hex(0xF2F5EA);
inline constexpr Color Sand = Color::hex(0xE8D39A);
inline constexpr Color Water = Color::hex(0x3B8FC4);

// --- UI panels ---
inline constexpr Color Navy = Color::hex(0x14243A);
inline constexpr Color NavyLight = Color::hex(0x1F3654);
inline constexpr Color Teal = Color::hex(0x0F5C63);
inline constexpr Color TealLight = Color::hex(0x1A8089);
inline constexpr Color PanelEdge = Color::hex(0x2C4D6E);
inline constexpr Color Overlay = Color::hex(0x0A1220, 0.72f);

// --- Accents ---
inline constexpr Color Gold = Color::hex(0xF2B632);
inline constexpr Color GoldLight = Color::hex(0xFFD770);
inline constexpr Color GoldDark = Color::hex(0xB57F12);
inline constexpr Color Coral = Color::hex(0xE8604C);
inline constexpr Color Green = Color::hex(0x44B35A);
inline constexpr Color Sky = Color::hex(0x4AA8E0);
inline constexpr Color Purple = Color::hex(0x8A5BD6);

// --- Text ---
inline constexpr Color TextLight = Color::hex(0xFFF8EA);
inline constexpr Color TextMuted = Color::hex(0xA9B8C9);
inline constexpr Color TextDark = Color::hex(0x2A1A0E);

// --- Buttons ---
inline constexpr Color ButtonPrimary = Gold;
inline constexpr Color ButtonSecondary = TealLight;
inline constexpr Color ButtonDanger = Coral;
inline constexpr Color ButtonDisabled = Color::hex(0x6B7785);

/// The colour scaled towards black (f < 1) or towards white (f > 1), alpha kept.
constexpr Color shade(Color c, float f) {
    if (f <= 1) return {c.r * f, c.g * f, c.b * f, c.a};
    float t = f - 1;
    return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}
constexpr Color withAlpha(Color c, float a) {
    return {c.r, c.g, c.b, a};
}

} // namespace palette
} // namespace fb
