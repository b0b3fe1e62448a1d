#pragma once

#include <windows.h>

#include <cstdint>

namespace vcl {

// The arrow keys as steps of a pixel (Shift: ten), and the ones already waiting in the thread's
// queue behind the key being handled: taken out and summed, so that keys that come faster than
// the program can follow them cost one step in all instead of one each, and whatever input
// follows them (a button's release) is handled straight after.
class ArrowKeys {
public:
    static constexpr int kShiftStep = 10;

    struct Step {
        int dx = 0, dy = 0;
        // The burst ended at a mouse button's release, next in the queue.
        bool releaseNext = false;
    };

    // Adds the step of `key` to `step`; false, adding nothing, for a key that is no arrow.
    static bool Add(uint16_t key, bool shift, Step& step);

    // Takes out of the queue, in their order, the arrow keys for `window` that wait ahead of any
    // other input, with the key releases and the modifier keys among them and, when `withMoves`,
    // the mouse moves to `window` (whose handler would only sample the pointer again), adding
    // each arrow to `step` with Shift as it was at that key. Stops at the first other message,
    // which stays in the queue.
    static void TakeQueued(HWND window, bool withMoves, Step& step);
};

}  // namespace vcl
