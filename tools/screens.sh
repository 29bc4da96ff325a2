#!/bin/sh
# Redraws docs/screens: every screen of the game, in English (docs/screens/NAME.png) and
# in Spanish (docs/screens/es/NAME.png), drawn headless by the game's own renderer.
# Run from anywhere after configuring the build (see README); OUT overrides the folder.
set -e
cd "$(dirname "$0")/.."
cmake --build build -j4 --target wrendle >&2
out=${OUT:-docs/screens}
bracket='{"players": [{"skin": 0, "name": "ANNA"}, {"skin": 5, "name": "WMWMWMWMWMWM", "ai": true}, {"skin": 9}, {"skin": 13, "ai": true}, {"skin": 20}, {"skin": 27, "ai": true}, {"skin": 31}, {"skin": 40, "ai": true}'
champion="$bracket"', {"skin": 0, "name": "ANNA"}, {"skin": 13, "ai": true}, {"skin": 20}, {"skin": 40, "ai": true}, {"skin": 0, "name": "ANNA"}, {"skin": 20}, {"skin": 0, "name": "ANNA"}]}'
bracket="$bracket"']}'
match='{"p1": {"skin": 2, "name": "WMWMWMWMWMWM"}, "p2": {"skin": 8, "ai": true}}'
for lang in en es; do
    dir=$out
    [ "$lang" = en ] || dir=$out/$lang
    mkdir -p "$dir"
    data=$(mktemp -d)
    build/wrendle --headless --data-dir "$data" --device-lang "$lang" --seed 7 --script - >/dev/null <<SCRIPT
wait 4500
screenshot $dir/PromoNewCharacters.png
store-set PromoNewCharacters true
open Menu
wait 3000
screenshot $dir/Menu.png
tap mainLeft
wait 800
screenshot $dir/MenuQuitGame.png
notify-local {"rings": 1000}
wait 800
screenshot $dir/FloatNotification.png
open Versus {"pvscpu": true}
wait 2500
screenshot $dir/Versus.png
open Level $match
wait 4000
screenshot $dir/Level.png
open Level {"p1": {"skin": 0, "ai": true, "name": "ANNA"}, "p2": {"skin": 13, "ai": true}}
wait 180000
open StatsScreen
wait 2500
screenshot $dir/StatsScreen.png
tap bt_replays
wait 1000
screenshot $dir/StatsReplays.png
open Gallery
wait 2500
screenshot $dir/Gallery.png
open Credits
wait 2500
screenshot $dir/Credits.png
open Flappy
wait 2500
screenshot $dir/Flappy.png
open PenChallenge
wait 2500
screenshot $dir/PenChallenge.png
open CreateTournament
wait 2500
screenshot $dir/CreateTournament.png
open TableTournament $bracket
wait 4000
screenshot $dir/TableTournament.png
open TableTournament $champion
wait 5000
screenshot $dir/TableTournamentChampion.png
open NextMatch $bracket
wait 2500
screenshot $dir/NextMatch.png
open LevelTournament $bracket
wait 4000
screenshot $dir/LevelTournament.png
open OnlineSelectCharacter
wait 2500
screenshot $dir/OnlineSelectCharacter.png
open OnlineLooking {"player": {"skin": 2, "name": "WMWMWMWMWMWM"}}
wait 2500
screenshot $dir/OnlineLooking.png
open OnlineLevel $match
wait 4000
screenshot $dir/OnlineLevel.png
open Menu
wait 2500
ad-show
frames 30
screenshot $dir/HouseAd.png
ad-close
show-leaderboard example-leaderboard-flappy-best
wait 1500
back
$(for s in 31 27 25 22 18 15 12 9 7 4 2; do echo "submit-score example-leaderboard-flappy-best $s"; done)
show-leaderboard example-leaderboard-flappy-best
wait 1000
screenshot $dir/GamesServiceView.png
back
wait 500
share-screen Wrendle|A picture
frames 20
screenshot $dir/ShareNotice.png
# Last: the performance overlay the console adds stays over every screen.
open Credits
wait 2500
$(for i in $(seq 11); do echo "tap thumbRight"; done)
type gauge
frames 10
screenshot $dir/CreditsConsole.png
SCRIPT
    # The interstitial fall-back, with the rewarded network switched off.
    echo '{"adVideoAvailable": false}' >"$data/settings.json"
    build/wrendle --headless --data-dir "$data" --device-lang "$lang" --seed 7 --settings "$data/settings.json" \
        --script - >/dev/null <<SCRIPT
store-set PromoNewCharacters true
wait 4500
ad-show
frames 30
screenshot $dir/HouseAdInterstitial.png
SCRIPT
    rm -rf "$data"
done
echo "screens: wrote $out" >&2
