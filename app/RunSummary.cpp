/*
 * Follows a run frame by frame and turns it into a few lines of text at the end. Observation keeps
 * one observer for the current level and a running payout total for the levels before it; the text
 * combines these with the live game record and the clocks.
 */
#include "app/RunSummary.h"

#include <cmath>
#include <cstdio>

#include "game/levels/GameManager.h"

namespace app {
namespace {

std::string Format(const char* format, auto... values) {
    // Longer output is cut to 199 characters, so a line that grows past that would lose its
    // newline.
    char line[200];
    std::snprintf(line, sizeof line, format, values...);
    return line;
}

}  // namespace

void RunSummary::Observe(engine::World& world) {
    game::GameManager* manager = game::GameManager::Instance();
    if (!manager || !manager->gameData)
        return;  // the boot scene, or between scenes
    if (!level_ || level_->log().level != manager->usingLevelData) {
        // The old observer's payouts are banked before emplace destroys it: 12 on the first level
        // and 5 on the next add up to 17 cars served.
        if (level_)
            earlierPayouts_ += level_->log().payouts;
        level_.emplace(manager->usingLevelData);
    }
    level_->Observe(*manager->gameData, world.clock().timeAsDouble());
}

std::string RunSummary::Text(engine::World& world) const {
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    std::string text =
        Format("played %.1f s of game time in %lld frames, %.1f s of wall time\n",
               world.clock().timeAsDouble(), (long long)world.clock().frameCount(), wall);
    game::GameManager* manager = game::GameManager::Instance();
    if (!manager || !manager->gameData || !level_)
        return text + "no level was reached\n";
    const game::GameData& record = *manager->gameData;
    int bought = 0, areas = 0;
    // Level numbers start at 1, so this range check guards the index below. Null areas are left
    // out of both counts.
    if (manager->usingLevelData >= 1 && size_t(manager->usingLevelData) <= record.levelData.size())
        for (const auto& area :
             record.levelData[size_t(manager->usingLevelData - 1)].carParkObjects)
            if (area) {
                ++areas;
                bought += area->isBought;
            }
    return text + Format("level %d: money %.0f, cars served %d, areas bought %d of %d, guards %d\n",
                         int(record.fakeLevel), std::round(record.dataFloatAndInts.totalMoney),
                         earlierPayouts_ + level_->log().payouts, bought, areas,
                         int(record.dataFloatAndInts.stickmanCount));
}

}  // namespace app
