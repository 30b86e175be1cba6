// Tests name their fixtures by paths from the source folder, so they run there wherever they are
// started; the build gives the folder.
#include <filesystem>

namespace {
const bool g_inSourceFolder = [] {
    std::filesystem::current_path(CARPARK_SOURCE_DIR);
    return true;
}();
}  // namespace
