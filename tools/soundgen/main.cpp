// soundgen OUTDIR NAME...: synthesizes the named game sounds into OUTDIR/<NAME>.wav.
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/soundgen/Master.h"
#include "tools/soundgen/Sounds.h"
#include "tools/soundgen/WavFile.h"

namespace {

// Matches the exact, case-sensitive name. The pointer refers to the static recipe table, so it
// stays valid for the whole run; null means unknown.
const soundgen::Recipe* Find(std::string_view name) {
    for (const soundgen::Recipe& r : soundgen::Recipes())
        if (r.name == name)
            return &r;
    return nullptr;
}

int Usage() {
    std::fprintf(stderr, "usage: soundgen OUTDIR NAME...\nsounds:");
    // A string_view need not end in a null, so the length is passed as the precision.
    for (const soundgen::Recipe& r : soundgen::Recipes())
        std::fprintf(stderr, " '%.*s'", int(r.name.size()), r.name.data());
    std::fprintf(stderr, "\n");
    return 2;
}

}  // namespace

// Returns 2 for bad arguments and 1 for a file system failure. All names are checked before the
// directory is made, so one unknown name means nothing is written.
int main(int argc, char** argv) {
    if (argc < 3)
        return Usage();
    // Names come from the build, but they still must be known recipes: never a path.
    for (int i = 2; i < argc; ++i)
        if (!Find(argv[i])) {
            std::fprintf(stderr, "soundgen: no sound named '%s'\n", argv[i]);
            return Usage();
        }
    std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "soundgen: cannot make %s: %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }
    for (int i = 2; i < argc; ++i) {
        // Find cannot return null here, as the first loop has checked this name.
        std::vector<double> samples = Find(argv[i])->synthesize();
        soundgen::Finish(samples, soundgen::SAMPLE_RATE);
        std::string error;
        if (!soundgen::WriteWav(dir / (std::string(argv[i]) + ".wav"), samples,
                                soundgen::SAMPLE_RATE, error)) {
            std::fprintf(stderr, "soundgen: %s\n", error.c_str());
            // Stops at the first failure; sounds already written stay in place.
            return 1;
        }
    }
    return 0;
}
