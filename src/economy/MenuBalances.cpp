/*
 * Looks the menu up anew on each call and holds no pointer to it.
 */
#include "economy/MenuBalances.h"

#include "shell/MainMenu.h"

namespace economy {

void refreshMenuBalances() {
    if (shell::MainMenu* menu = shell::MainMenu::instance.get()) menu->ShowCoinText();
}

} // namespace economy
