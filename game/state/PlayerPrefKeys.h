#pragma once
// Names of preference keys kept for the publisher's tooling. No part of the game reads or writes
// them; the sound and vibration switches use their own keys.

namespace game {

struct PlayerPrefKeys {
    static constexpr const char* LAST_LEVEL = "LastLevel";
    static constexpr const char* USER_ID = "UserID";
    static constexpr const char* LOGIN_COUNT = "LoginCount";
    static constexpr const char* SOUND_STATUS = "SoundStatus";
    static constexpr const char* VIBRATION_STATUS = "VibrationStatus";
};

}  // namespace game
