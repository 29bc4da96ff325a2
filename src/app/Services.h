#pragma once

namespace app {

// Plugs the services, effects, sounds and roster above the shell into its hooks.
void registerServices();

}  // namespace app
