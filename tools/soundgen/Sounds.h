#pragma once
// The game's sounds, each made from a recipe of oscillators, noise and envelopes.
#include <span>
#include <string_view>
#include <vector>

namespace soundgen {

// Mono, low enough to keep the web download small, high enough for clicks to stay crisp.
constexpr int SAMPLE_RATE = 22050;

struct Recipe {
    std::string_view name;                // the name the game plays it by, and its file name
    std::vector<double> (*synthesize)();  // raw samples at SAMPLE_RATE, before Finish
};

std::span<const Recipe> Recipes();

}  // namespace soundgen
