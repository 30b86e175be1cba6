#pragma once
// Short vibrations of the device. On the web the browser's navigator.vibrate is asked (where the
// browser has it); the desktop and headless runs have nothing to shake and only keep the record.
// Every request is recorded, so tests can see what the game asked for.

namespace engine {

class Haptics {
public:
    static constexpr int MAX_MILLISECONDS = 10000;  // browsers cap a vibration near 10 s

    // A vibration of `milliseconds`, clamped to MAX_MILLISECONDS; 0 or less asks for nothing.
    static void Vibrate(int milliseconds);

    // Requests made since the start or the last ResetRecord, and the length of the last one.
    static int requestCount();
    static int lastMilliseconds();
    static void ResetRecord();
};

}  // namespace engine
