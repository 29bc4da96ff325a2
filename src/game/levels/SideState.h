#pragma once

#include "rules/SideState.h"

namespace game {

using SideState = rules::SideState;

}  // namespace game
