#pragma once
// What the page does for the game, written in JavaScript (app/web/library.js).
extern "C" {

// Mounts IndexedDB at `folder` and reads it in; then calls `ready` with 1, or 0 when nothing could
// be read (the game then starts with an empty folder).
void carpark_web_mount_storage(const char* folder, void (*ready)(int loaded));
// `path` in the data folder was written or removed: a written file is put into IndexedDB at once,
// then the folder is written back. One folder write runs at a time; asking during one queues one
// more.
void carpark_web_persist_storage(const char* path);
// Sound starts on the player's first tap or key (a touchstart does not let a page play sound).
void carpark_web_unlock_sound();
// Suspends the sound output while the page is hidden.
void carpark_web_pause_sound(int paused);
// Switches off GLFW's own touch handling: the game takes touches itself (WebTouch).
void carpark_web_take_touches();
// Backing store pixels per CSS pixel: the device's pixel ratio, at most the page's cap.
double carpark_web_pixel_ratio();
// Sets the canvas's backing store; GLFW passes the new size on to the window.
void carpark_web_set_canvas_size(int width, int height);
// The safe area's insets in CSS pixels (left, right, top, bottom) into `out`.
void carpark_web_safe_area(float* out);
// The level's first frame is on screen: the page drops its loading screen and notes the time.
void carpark_web_first_frame();
// The game cannot run here; the page says why.
void carpark_web_fail(const char* reason);
// A log line to the browser's console at its level (0 debug, 1 info, 2 warning, 3 error).
void carpark_web_log(int level, const char* text);
// 1 when the page's address asks for the debug lines ("?verbose"), else 0.
int carpark_web_verbose();
}
