// The phase of the selector's corner drag, from the press on a handle to its release.
// Platform-free, so that every order of press, Esc, activation and release is checked natively.
#pragma once

namespace model {

// One corner drag's state: idle; held by the left button (which captures the mouse to the
// handle); loose (another button started it, and nothing captures the mouse); or abandoned by Esc,
// so that the release still to come captures nothing.
class CornerDrag {
public:
    enum class Phase { Idle, Held, Loose, Abandoned };

    // A press on a corner handle starts a drag, whatever came before.
    void Press(bool leftButton) { phase_ = leftButton ? Phase::Held : Phase::Loose; }
    // Esc: the drag ends, and its release will capture nothing. Nothing happens without a drag.
    void Abandon() {
        if (Active()) phase_ = Phase::Abandoned;
    }
    // The selector was activated or closed: a drag in progress ends without a capture; one
    // abandoned still waits for its release.
    void Interrupt() {
        if (Active()) phase_ = Phase::Idle;
    }
    // The release on a handle: true when it captures (always, but after Esc). Idle afterwards.
    bool Release() {
        const bool captures = phase_ != Phase::Abandoned;
        phase_ = Phase::Idle;
        return captures;
    }

    Phase Now() const { return phase_; }
    // A drag in progress: the frame follows the cursor.
    bool Active() const { return phase_ == Phase::Held || phase_ == Phase::Loose; }
    // In progress with the left button, which holds the mouse for the handle.
    bool Held() const { return phase_ == Phase::Held; }

private:
    Phase phase_ = Phase::Idle;
};

}  // namespace model
