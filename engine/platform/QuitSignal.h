#pragma once
// SIGTERM and SIGINT (a logout, Ctrl-C) ask the game to quit as a closed window does: the
// runner finishes its frame and sends the quit message, so the game saves on the way out.
namespace engine {

class QuitSignal {
public:
    // Installs the handlers; a repeated signal changes nothing.
    static void Install();
    // True once a quit signal came.
    static bool Requested();
    // Forgets a signal that came (tests).
    static void Clear();
};

}  // namespace engine
