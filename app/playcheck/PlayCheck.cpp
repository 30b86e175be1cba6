/*
 * Plays every chosen case in turn and prints what the observers found. RunPlayCheck builds the
 * cases from the level count and the seeds and hands each to RunPlayCase, which prepares a data
 * folder, writes a save where one is needed and plays the level headless. On each frame a callback
 * refreshes the shared PlayScene and then lets the observers add to one PlayFindings. The log is
 * read once more after play, and the traffic totals are judged last, only when the level opened.
 */
#include "app/playcheck/PlayCheck.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "app/AssetPaths.h"
#include "app/playcheck/HoldingObserver.h"
#include "app/playcheck/HudLayout.h"
#include "app/playcheck/LogObserver.h"
#include "app/playcheck/MotionObserver.h"
#include "app/playcheck/OverlapObserver.h"
#include "app/playcheck/PlayScene.h"
#include "app/playcheck/TrafficObserver.h"
#include "engine/core/Log.h"
#include "engine/data/BuildList.h"
#include "engine/render/FontAtlas.h"

namespace app {
namespace {

// The HUD changes with play (the panel opens, buttons come and go): looked at this often.
constexpr double HUD_CHECK_SECONDS = 15;
// A panel sliding in crosses the screen's edge on its way: the HUD is judged where it comes to
// rest, and as it is once it has moved on for this long.
constexpr double HUD_REST_WAIT = 2;

// Whether no HUD element has moved since the last frame this was asked; `before` keeps the
// places between frames.
bool HudAtRest(engine::World& world, const Screen& screen, std::vector<engine::Rect>& before,
               bool waitedLongEnough) {
    std::vector<engine::Rect> now;
    for (const engine::HudElement& e : HudElementsOn(world, screen, nullptr))
        now.push_back(e.screen);
    // The sizes are compared first, so std::equal does not read past the end of `before`. The
    // match is exact: any drift at all counts as moving. A HUD with elements needs at least two
    // calls to be at rest, since `before` starts empty.
    const bool still = now.size() == before.size() &&
                       std::equal(now.begin(), now.end(), before.begin(),
                                  [](const engine::Rect& a, const engine::Rect& b) {
                                      return a.x == b.x && a.y == b.y && a.width == b.width &&
                                             a.height == b.height;
                                  });
    before = std::move(now);
    if (still || waitedLongEnough) {
        // Emptied so that the next check starts afresh and does not compare with places from many
        // seconds ago.
        before.clear();
        return true;
    }
    return false;
}

}  // namespace

const char* StartName(PlayStart start) {
    return start == PlayStart::Fresh ? "first game" : "full play";
}

std::string CaseName(const PlayCase& c) {
    return "level " + std::to_string(c.level) + ", " + StartName(c.start) + ", seed " +
           std::to_string(c.seed);
}

int LevelCountInBuildList() {
    std::vector<engine::SceneSource> scenes;
    if (!engine::LoadBuildList(BUILD_LIST, scenes))
        return 0;
    // The boot scene is taken off. The cast to int comes before the subtraction, so an empty list
    // gives -1, raised to 0, and not a huge unsigned number.
    return std::max(0, int(scenes.size()) - 1);
}

// Levels count from 1, which leaves out the boot scene at index 0. Two levels and three seeds give
// 2 x 2 x 3 = 12 cases, with all seeds of one start next to each other.
std::vector<PlayCase> PlayCases(int levels, const std::vector<uint64_t>& seeds, double seconds) {
    std::vector<PlayCase> cases;
    for (int level = 1; level <= levels; ++level)
        for (PlayStart start : {PlayStart::Fresh, PlayStart::Full})
            for (uint64_t seed : seeds)
                cases.push_back({level, start, seed, seconds});
    return cases;
}

// `played` stays false on every early return, so a folder or save that cannot be made reaches the
// caller as a level that did not open.
PlayCaseResult RunPlayCase(const WorldMaker& makeWorld, const game::GameData& builtIn,
                           const std::string& tempParent, const PlayCase& playCase) {
    PlayCaseResult result;
    TempFolder folder(tempParent);
    if (folder.path().empty()) {
        std::fprintf(stderr, "carpark: cannot make a data folder under %s: %s\n",
                     tempParent.c_str(), folder.error().c_str());
        return result;
    }
    // Only a fresh level 1 runs without a save. A fresh level 3 gets the record for the start of
    // that level, and a full start gets the full record even on level 1.
    const bool firstGame = playCase.start == PlayStart::Fresh && playCase.level == 1;
    if (!firstGame && !WriteSave(folder.path(), playCase.start == PlayStart::Full
                                                    ? FullPlayRecord(builtIn, playCase.level)
                                                    : LevelStartRecord(builtIn, playCase.level)))
        return result;

    PlayFindings& findings = result.findings;
    PlayScene scene;
    MotionObserver motion;
    OverlapObserver overlap;
    HoldingObserver holding;
    TrafficObserver traffic(playCase.start == PlayStart::Full);
    LogObserver log;
    bool begun = false;
    double nextHudCheck = 0;
    std::vector<engine::Rect> hudBefore;
    const std::vector<Screen> screens = HudScreens();
    engine::FontAtlas font;  // text measured as drawn
    std::string fontError;
    const bool fontLoaded = font.Load(FONT, fontError);
    // Cleared so that lines from an earlier case are not counted against this one. The font's
    // error has to be logged after this, or it would be wiped before the log's observer sees it.
    engine::Log::Clear();
    if (!fontLoaded)
        engine::Log::Error(fontError);  // the log's check names it; text is then judged by its box
    std::optional<LevelRunEnd> end = PlayLevelHeadless(
        makeWorld, playCase.seed, playCase.level, folder.path(), playCase.seconds,
        [&](engine::World& world, const game::GameData&, double time) {
            // The world is first available inside the callback, so the motion observer reads the
            // level's ground and bounds here, ahead of its first Observe.
            if (!begun) {
                begun = true;
                motion.Begin(world);
            }
            // Comes before the observers, which read this frame's cars, guards and areas from it.
            scene.Refresh(world);
            motion.Observe(scene, time, findings);
            overlap.Observe(world, scene, time, findings);
            holding.Observe(world, scene, time, findings);
            traffic.Observe(world, scene, time, findings);
            log.Observe(time, findings);
            // HudAtRest is asked only once a check is due. If one falls due at 15 s while a panel
            // keeps sliding, the HUD is judged anyway just after 17 s, and the next is due 15 s
            // after that. Movement is watched on the first screen alone; the layout is then
            // checked on all of them.
            if (time >= nextHudCheck &&
                HudAtRest(world, screens.front(), hudBefore, time - nextHudCheck > HUD_REST_WAIT)) {
                nextHudCheck = time + HUD_CHECK_SECONDS;
                for (const Screen& screen : screens)
                    CheckHudLayout(screen,
                                   HudElementsOn(world, screen, fontLoaded ? &font : nullptr), time,
                                   findings);
            }
            return true;
        });
    // Runs even when the level did not open, with time 0, so that what was logged by then is still
    // collected.
    log.Observe(end ? end->time : 0, findings);  // what the level's end logged
    if (!end)
        return result;
    result.played = true;
    traffic.Finish(end->time, findings);
    return result;
}

void PrintTo(const PlayCase& playCase, std::ostream* out) {
    *out << CaseName(playCase);
}

std::string Describe(const PlayCase& playCase, const PlayFinding& finding) {
    return CaseName(playCase) + ", " + Figure(finding.time, 1) + " s: " + RuleName(finding.rule) +
           ": " + finding.object + ": " + finding.figure;
}

int RunPlayCheck(const WorldMaker& makeWorld, const std::vector<uint64_t>& seeds, double seconds) {
    std::optional<game::GameData> builtIn = ReadBuiltInRecord();
    const int levels = LevelCountInBuildList();
    // Each level needs an entry in the built-in record. This is settled before any play, and the
    // result is the same status 1 as for a failed run.
    if (!builtIn || levels < 1 || builtIn->levelData.size() < size_t(levels)) {
        std::fprintf(stderr, "carpark: the build list or the built-in record cannot be played\n");
        return 1;
    }
    const std::vector<uint64_t> chosen =
        seeds.empty()
            ? std::vector<uint64_t>(std::begin(PLAY_CHECK_SEEDS), std::end(PLAY_CHECK_SEEDS))
            : seeds;
    const std::string tempParent = std::filesystem::temp_directory_path().string();
    int failed = 0;
    for (const PlayCase& c : PlayCases(levels, chosen, seconds)) {
        const PlayCaseResult result = RunPlayCase(makeWorld, *builtIn, tempParent, c);
        // A level that did not open counts as one failed run and has no findings printed.
        if (!result.played) {
            std::printf("%s: the level did not open\n", CaseName(c).c_str());
            ++failed;
            continue;
        }
        for (const PlayFinding& finding : result.findings.kept())
            std::printf("%s\n", Describe(c, finding).c_str());
        // Only the first few findings of a rule were kept and printed: 12 jumps with 5 kept print
        // "7 more".
        for (int rule = 0; rule < PLAY_RULE_COUNT; ++rule)
            if (const int n = result.findings.count(PlayRule(rule));
                n > PlayFindings::MOST_KEPT_PER_RULE)
                std::printf("%s: %s: %d more\n", CaseName(c).c_str(), RuleName(PlayRule(rule)),
                            n - PlayFindings::MOST_KEPT_PER_RULE);
        // Adds at most 1 per case, however many findings it has, so the last line counts runs.
        failed += !result.findings.empty();
        std::printf("%s: %s\n", CaseName(c).c_str(),
                    result.findings.empty() ? "nothing found" : "FOUND PROBLEMS");
        // Each case takes a while; flushing shows its result at once, also when the output goes to
        // a file or pipe.
        std::fflush(stdout);
    }
    std::printf("play check: %d of %zu runs with problems\n", failed,
                PlayCases(levels, chosen, seconds).size());
    return failed ? 1 : 0;
}

}  // namespace app
