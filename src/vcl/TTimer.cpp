#include "vcl/TTimer.h"

#include "vcl/LayoutSchema.h"
#include "vcl/TApplication.h"

namespace vcl {

namespace {
const wchar_t kClassName[] = L"RecorteTimerWindow";
}

TTimer::TTimer(TComponent* owner) : TComponent(owner) {
    static bool registered = false;
    if (!registered) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = WindowProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = kClassName;
        RegisterClassW(&wc);
        registered = true;
    }
    window_ = CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    Update();
}

TTimer::~TTimer() {
    if (window_) {
        KillTimer(window_, 1);
        DestroyWindow(window_);
    }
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
    if (!window_) return;
    KillTimer(window_, 1);
    if (enabled_ && interval_ > 0) SetTimer(window_, 1, interval_, nullptr);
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

// Runs for every message of the timer's window; a tick runs OnTimer inside the exception display.
LRESULT CALLBACK TTimer::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_TIMER) {
        auto* timer = reinterpret_cast<TTimer*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (timer && timer->enabled_ && timer->OnTimer)
            TApplication::Guard([&] { timer->OnTimer(timer); });
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace vcl
