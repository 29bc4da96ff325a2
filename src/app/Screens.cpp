/*
 * Ties each screen class to the name the game asks for it by, and for all but the preloader to a
 * second name ending in MC. It must run before the first change to one of these screens.
 */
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
    // The one screen registered without a second name.
    addScreen<game::PreLoader>("PreLoader");
    addScreen<game::Menu>("Menu", "MainMenuMC");
    // Four screens share "LevelMC": this one, LevelTournament, OnlineLevel and Replay. A change to
    // what that name stands for reaches all four.
    addScreen<game::Level>("Level", "LevelMC");
    addScreen<game::StatsScreen>("StatsScreen", "PlayerStatsMC");
    addScreen<game::Gallery>("Gallery", "GalleryMC");
    addScreen<game::Credits>("Credits", "CreditsMC");
    addScreen<game::Versus>("Versus", "VersusMC");
    addScreen<game::Flappy>("Flappy", "FlappyLevelMC");
    addScreen<game::PenChallenge>("PenChallenge", "FastTappingMC");
    addScreen<game::CreateTournament>("CreateTournament", "CreateTournamentMC");
    addScreen<game::TableTournament>("TableTournament", "TableTournamentMC");
    addScreen<game::NextMatch>("NextMatch", "NextMatchMC");
    addScreen<game::LevelTournament>("LevelTournament", "LevelMC");
    addScreen<game::OnlineLevel>("OnlineLevel", "LevelMC");
    addScreen<game::OnlineSelectCharacter>("OnlineSelectCharacter", "OnlineCharacterMC");
    addScreen<game::OnlineLooking>("OnlineLooking", "OnlineLookingMC");
    // ReplayOpener goes to this screen by the same string, so renaming it here means renaming it
    // there.
    addScreen<game::Replay>("Replay", "LevelMC");
}

}  // namespace app
