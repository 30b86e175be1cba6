#pragma once
// Identifiers of pool entries offered to scenes; nothing in the game asks for them yet.

namespace game {

struct PoolingIDS {
    static constexpr const char* BASIC_HOUSE = "BasicHouse";
    static constexpr const char* BOX_FORMATION = "BoxFormation";
    static constexpr const char* SOLDIER_MARKER = "SoldierMarker";
};

}  // namespace game
