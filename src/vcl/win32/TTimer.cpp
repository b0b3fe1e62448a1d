/*
 * Turns the WM_TIMER messages of a message-only window into OnTimer calls. Settings made before
 * the window exists are just stored; CreateTimerWindow, run through Application->OnLoop, then puts
 * them into effect with Update.
 */
#include "vcl/win32/TTimer.h"

#include "vcl/core/LayoutSchema.h"
#include "vcl/win32/TApplication.h"

namespace vcl {

namespace {
const TWindowClass kTimerClass{L"TimerWindow"};
}

TTimer::TTimer(TComponent* owner) : TComponent(owner) {
    Application->OnLoop(this, [this] { CreateTimerWindow(); });
}

void TTimer::CreateTimerWindow() {
    CreateWindowHandle(kTimerClass, 0, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, "the timer");
    Update();
}

TTimer::~TTimer() {
    // The callback given to OnLoop holds `this`, so it is withdrawn before the object goes.
    Application->Forget(this);
    if (WindowHandle()) KillTimer(WindowHandle(), 1);
    DestroyWindowHandle();
}

void TTimer::SetInterval(unsigned ms) {
    interval_ = ms;
    Update();
}

void TTimer::SetEnabled(bool enabled) {
    enabled_ = enabled;
    Update();
}

void TTimer::Update() {
    if (!WindowHandle()) return;
    // Stopping first means that each change starts a full new period; an interval of 0 leaves the
    // timer stopped.
    KillTimer(WindowHandle(), 1);
    if (enabled_ && interval_ > 0) SetTimer(WindowHandle(), 1, interval_, nullptr);
}

void TTimer::ApplyProperty(const PropertySetting& s) {
    if (!s.Is<TimerProperty>()) return TComponent::ApplyProperty(s);
    switch (s.Id<TimerProperty>()) {
        case TimerProperty::Interval: interval_ = static_cast<unsigned>(s.Int()); break;
        case TimerProperty::Enabled: enabled_ = s.Bool(); break;
    }
    Update();
}

void TTimer::ApplyEvent(PropertyId event, const TEventHandler& h) {
    if (!event.Is<TimerEvent>()) return TComponent::ApplyEvent(event, h);
    switch (event.As<TimerEvent>()) {
        case TimerEvent::OnTimer: OnTimer = std::get<TNotifyEvent>(h); return;
    }
}

LRESULT TTimer::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_TIMER) {
        // KillTimer leaves ticks already queued in place, so enabled_ is tested again here.
        if (enabled_ && OnTimer) OnTimer(this);
        return 0;
    }
    return DefaultHandling(msg, wParam, lParam);
}

}  // namespace vcl
