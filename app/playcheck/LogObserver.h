#pragma once
// Reads the log as the bot plays: a warning or an error is a finding, and so is a debug line that
// reaches a player's log.
#include <set>
#include <string>
#include <string_view>

#include "app/playcheck/PlayFinding.h"

namespace app {

// The game's debug lines, by their whole text: at the debug level they are fine; logged any louder
// they reach a player's log.
constexpr std::string_view DEBUG_LOG_TEXTS[] = {
    "Subscribing to follower",  // a car's path switcher finding its follower
    "Coll",                     // the name of a tapped area's volume
    "Is Full",                  // a tap while every guard is busy
    "sa",                       // the HUD's pointer entering a button
    "as",                       // ...and leaving it
};

bool IsDebugLogText(std::string_view text);

class LogObserver {
public:
    // Takes the log's lines since the last call and clears them.
    void Observe(double time, PlayFindings& findings);

private:
    std::set<std::string> reported_;  // each text once per run
};

}  // namespace app
