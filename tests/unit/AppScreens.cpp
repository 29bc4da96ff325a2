// Tests run the screen manager as the game does, so every screen class is known.
#include "app/Screens.h"

namespace {
const bool registered = (app::registerScreens(), true);
}  // namespace
