#pragma once

namespace economy {

/// Refreshes the main menu's balance texts (ShowCoinText) when the main menu still exists; does nothing
/// otherwise (the economy screens may run in a scene without the menu, in tests for instance).
void refreshMenuBalances();

} // namespace economy
