// The game's window on the walk's X server: where the 800 x 600 frame shows in it, and real input
// (xdotool) at frame positions.
#pragma once

#include <string>

#include "game/assetmanifest.h"

struct _XDisplay;

class GameWindow {
public:
    explicit GameWindow(std::string display) : mDisplay(std::move(display)) {}
    ~GameWindow();
    GameWindow(GameWindow const&) = delete;
    GameWindow& operator=(GameWindow const&) = delete;

    // Finds the program's visible window and its size; false while there is none.
    bool Locate();
    // The window on the screen, and the frame's letterbox in it (the largest centred 4:3 rectangle).
    manifest::Rect const& Window() const { return mWindow; }
    manifest::Rect Frame() const;

    void Click(manifest::Point frame) const;
    void MoveTo(manifest::Point frame) const;
    // An xdotool key name: "space", "F4".
    void Press(char const* key) const;

private:
    manifest::Point ToScreen(manifest::Point frame) const;
    void Run(std::string const& arguments) const;

    std::string mDisplay;
    _XDisplay* mConnection = nullptr;
    manifest::Rect mWindow{0, 0, 0, 0};
};
