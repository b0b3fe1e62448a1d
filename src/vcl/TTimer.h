#pragma once

#include <windows.h>

#include "vcl/TComponent.h"

namespace vcl {

// A timer that runs OnTimer every Interval milliseconds on the GUI thread, from a hidden
// message-only window of its own, so that it keeps ticking whatever happens to its form's window.
class TTimer : public TComponent {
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
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    void Update();

    HWND window_ = nullptr;
    unsigned interval_ = 1000;
    bool enabled_ = true;
};

}  // namespace vcl
