// carpark: the game's executable.
#include <cstdio>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/Options.h"
#include "engine/platform/BackgroundWriter.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    std::optional<app::Options> options = app::ParseOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "carpark: %s\n%s", error.c_str(), app::Usage());
        return 2;
    }
    if (options->help) {
        std::fputs(app::Usage(), stdout);
        return 0;
    }
    // Saves go to the disk off the frame; the data folder's lock waits for the last one.
    engine::BackgroundWriter::SetEnabled(true);
    return app::Run(*options);
}
