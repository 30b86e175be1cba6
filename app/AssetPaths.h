#pragma once
// Where the game's shared assets are, relative to the asset root.
namespace app {

constexpr const char* BUILD_LIST = "build.json";
constexpr const char* GAME_RECORD = "data/GameData.json";
// Read once at start, before any scene: renderers name their materials, and draws batch by them.
constexpr const char* MATERIALS = "materials.json";
// Baked into the text atlas when a window opens.
constexpr const char* FONT = "fonts/Quicksand-Bold.ttf";
constexpr const char* MESH_FOLDER = "meshes";

}  // namespace app
