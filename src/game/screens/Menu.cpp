#include "game/screens/Menu.h"

#include "game/shell/ScreenRegistry.h"

namespace game {

WRENDLE_REGISTER_SCREEN(Menu);

}  // namespace game
