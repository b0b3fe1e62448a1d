#pragma once

#include <windows.h>

#include "vcl/win32/TComponent.h"
#include "vcl/win32/TWindow.h"

namespace vcl {

// A timer that runs OnTimer every Interval milliseconds on the GUI thread, from a hidden
// message-only window of its own, so that it keeps ticking whatever happens to its form's window.
// The window is made once the message loop runs, which is when ticks can first come.
class TTimer : public TComponent, public TWindow {
public:
    explicit TTimer(TComponent* owner);
    ~TTimer() override;

    unsigned Interval() const { return interval_; }
    void SetInterval(unsigned ms);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    void ApplyProperty(const PropertySetting& setting) override;
    void ApplyEvent(PropertyId event, const TEventHandler& handler) override;

    TNotifyEvent OnTimer;

private:
    // Runs for every message of the timer's window: a tick runs OnTimer.
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Update();
    void CreateTimerWindow();

    unsigned interval_ = 1000;
    bool enabled_ = true;
};

}  // namespace vcl
