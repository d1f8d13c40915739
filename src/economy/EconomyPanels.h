#pragma once

namespace fb {
class Engine;
class GameObject;
} // namespace fb

/// The economy screens of the main menu. Each builder fills `parent` (a full-screen UI panel object
/// under the menu's canvas, shown and hidden by the menu) with one child that holds the screen's cards,
/// buttons, texts and components, every button already bound to its operation. The screen's components
/// wake when `parent` is first shown, so they read the stored keys as the player opens the screen.
///
/// The layout is for the 1080 x 1920 portrait canvas and leaves the bottom 140 units free for the menu's
/// own navigation. Builders may run inside a scene builder or later, on an active or inactive parent.
namespace economy {

/// The store ("Store"): a PurchaseStore; coin and gem packs behind a COINS / GEMS tab bar (CoinToggle),
/// the mega bundle (pack index 2) and remove-ads offers, and the boards and background tints behind a
/// BOARDS / BACKGROUNDS tab bar (BoardToggle). Every pack is labelled as a free reward.
void buildStorePanel(fb::Engine& engine, fb::GameObject& parent);

/// The striker skins ("Skins"): a PlayerSkinUnlock with one SkinCard per skin of the
/// catalog and the not-enough panel.
void buildSkinsPanel(fb::Engine& engine, fb::GameObject& parent);

/// The free gifts ("Gifts"): a CoinGift with its five-gift row and countdown, and the daily-reward
/// calendar (fb::DailyRewards with IntegrationDailyRewards and its view).
void buildGiftPanel(fb::Engine& engine, fb::GameObject& parent);

} // namespace economy
