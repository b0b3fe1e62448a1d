#pragma once

// The program's click: its WAVE resource "BEEP", played without waiting.
class ClickSound {
public:
    // Plays the click; silently nothing where the system has no sound.
    static void Play();
};
