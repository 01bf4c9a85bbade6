// The web page the game runs in, when built for the browser: the setup
// form, the message loop on the browser's frames, the player's files kept
// in the browser's storage and files offered as downloads. On the desktop
// the services the shared code calls do nothing.
#pragma once

#include <string>

#if defined(__EMSCRIPTEN__)
#include <functional>

#include "app/startup_settings.h"

class Engine;
struct LoopControl;

// Shows the page's setup form pre-filled with `settings`; `chosen` is called
// later with 1 and the choices for Start, 0 for Quit.
void ShowSetupInPage(const StartupSettings& settings,
                     std::function<void(int outcome, const StartupSettings& choices)> chosen);

// Runs the message loop a turn on each of the browser's frames; `ended` is
// called with the exit code once it has ended.
void RunLoopInPage(Engine& engine, const LoopControl& control, std::function<void(int code)> ended);

// Tells the page that the program has ended with `code`.
void EndPage(int code);

// Writes the player's files through to the browser's storage.
void KeepUserFilesInPage();

// Offers the file at `path` to the player as a download.
void OfferDownloadInPage(const std::string& path);
#else
inline void EndPage(int) {}
inline void KeepUserFilesInPage() {}
inline void OfferDownloadInPage(const std::string&) {}
#endif
