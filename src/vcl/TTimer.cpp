/*
 * Runs OnTimer from the WM_TIMER messages of a message-only window made in the constructor. The
 * setters and the layout properties store their value and then call Update, which restarts the
 * system timer to match.
 */
#include "vcl/TTimer.h"

#include "vcl/LayoutValues.h"

namespace vcl {

namespace {
const TWindowClass kTimerClass{L"RecorteTimerWindow"};
}

TTimer::TTimer(TComponent* owner) : TComponent(owner) {
    CreateWindowHandle(kTimerClass, 0, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, "the timer");
    Update();
}

TTimer::~TTimer() {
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
    // Each update starts a full new period, even when the old one was nearly over.
    KillTimer(WindowHandle(), 1);
    // An interval of 0 means no ticks; SetTimer itself would raise it to its minimum.
    if (enabled_ && interval_ > 0) SetTimer(WindowHandle(), 1, interval_, nullptr);
}

bool TTimer::ApplyProperty(const LayoutProperty& p) {
    if (p.name == "Interval") interval_ = static_cast<unsigned>(layout_values::Int(p));
    else if (p.name == "Enabled") enabled_ = layout_values::Bool(p);
    else return false;
    Update();
    return true;
}

bool TTimer::ApplyEvent(const std::string& event, const TEventHandler& h) {
    if (event != "OnTimer" || !std::holds_alternative<TNotifyEvent>(h)) return false;
    OnTimer = std::get<TNotifyEvent>(h);
    return true;
}

LRESULT TTimer::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_TIMER) {
        // KillTimer leaves a WM_TIMER already queued in place, so enabled_ is tested again here.
        if (enabled_ && OnTimer) OnTimer(this);
        return 0;
    }
    return DefaultHandling(msg, wParam, lParam);
}

}  // namespace vcl
