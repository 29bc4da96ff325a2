// Tests run the screen manager as the game does, so every screen class is known and
// the services are plugged in.
#include "app/Screens.h"
#include "app/Services.h"

namespace {
const bool registered = (app::registerScreens(), app::registerServices(), true);
}  // namespace
