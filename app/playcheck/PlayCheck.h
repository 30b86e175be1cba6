#pragma once
// carpark --play-check: the autoplay bot plays every level of the build list headless, from a
// first game and from full play (every area bought, a full roster), for a few seeds, while the
// observers watch what a player would see; every finding names the level, the seed, the time,
// the object and the figure.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "app/LevelRun.h"
#include "app/playcheck/PlayFinding.h"
#include "game/state/GameData.h"

namespace app {

enum class PlayStart {
    Fresh,  // level 1 from an empty data folder; a later level as a player reaches it
    Full,   // every area bought, a full roster and some upgrades
};

struct PlayCase {
    int level = 1;  // build index of the level scene
    PlayStart start = PlayStart::Fresh;
    uint64_t seed = 1;
    double seconds = 0;  // game time after the level opens
};

constexpr uint64_t PLAY_CHECK_SEEDS[] = {1, 2, 3};
constexpr double PLAY_CHECK_SECONDS = 180;

const char* StartName(PlayStart start);
// "level 2, full play, seed 3".
std::string CaseName(const PlayCase& c);
// The number of level scenes in the build list (all but the boot scene); 0 when it cannot be read.
int LevelCountInBuildList();
// Every level of the build list from both starts with each seed.
std::vector<PlayCase> PlayCases(int levels, const std::vector<uint64_t>& seeds, double seconds);

struct PlayCaseResult {
    bool played = false;  // the level opened
    PlayFindings findings;
};

// Plays one case, with its save (if any) in a folder of its own under `tempParent`.
PlayCaseResult RunPlayCase(const WorldMaker& makeWorld, const game::GameData& builtIn,
                           const std::string& tempParent, const PlayCase& playCase);

// For test names and failure messages.
void PrintTo(const PlayCase& playCase, std::ostream* out);

// One line per finding: "level 1, first game, seed 2, 12.3 s: jump: Car(Clone): ...".
std::string Describe(const PlayCase& playCase, const PlayFinding& finding);

// Exit status: 0 nothing found, 1 something found or a level did not open. `seeds` empty: the
// default seeds.
int RunPlayCheck(const WorldMaker& makeWorld, const std::vector<uint64_t>& seeds, double seconds);

}  // namespace app
