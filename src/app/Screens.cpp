#include "app/Screens.h"

#include "game/levels/Level.h"
#include "game/levels/OnlineLevel.h"
#include "game/replays/Replay.h"
#include "game/screens/CreateTournament.h"
#include "game/screens/Credits.h"
#include "game/screens/Flappy.h"
#include "game/screens/Gallery.h"
#include "game/screens/Menu.h"
#include "game/screens/NextMatch.h"
#include "game/screens/OnlineLooking.h"
#include "game/screens/OnlineSelectCharacter.h"
#include "game/screens/PenChallenge.h"
#include "game/screens/PreLoader.h"
#include "game/screens/StatsScreen.h"
#include "game/screens/TableTournament.h"
#include "game/screens/Versus.h"
#include "game/shell/ScreenRegistry.h"
#include "game/tournament/LevelTournament.h"

namespace app {

void registerScreens() {
    using game::addScreen;
    addScreen<game::PreLoader>("PreLoader");
    addScreen<game::Menu>("Menu");
    addScreen<game::Level>("Level");
    addScreen<game::StatsScreen>("StatsScreen");
    addScreen<game::Gallery>("Gallery");
    addScreen<game::Credits>("Credits");
    addScreen<game::Versus>("Versus");
    addScreen<game::Flappy>("Flappy");
    addScreen<game::PenChallenge>("PenChallenge");
    addScreen<game::CreateTournament>("CreateTournament");
    addScreen<game::TableTournament>("TableTournament");
    addScreen<game::NextMatch>("NextMatch");
    addScreen<game::LevelTournament>("LevelTournament");
    addScreen<game::OnlineLevel>("OnlineLevel");
    addScreen<game::OnlineSelectCharacter>("OnlineSelectCharacter");
    addScreen<game::OnlineLooking>("OnlineLooking");
    addScreen<game::Replay>("Replay");
}

}  // namespace app
