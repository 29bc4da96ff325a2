#pragma once

namespace app {

// Makes every screen class of the game known to the screen manager by name.
void registerScreens();

}  // namespace app
