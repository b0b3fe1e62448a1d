// The program's windows left running with the selector's 10 ms cursor sampler for a long while
// (RECORTE_SOAK_SECONDS, ten minutes unless told), the cursor moving in and out of the selector
// so that the readout changes colour and text on every tick. Samples the process's private bytes
// and the GDI objects it holds, prints them as a table and fails (exit 1) when the memory grows by
// more than 1 MB or the count moves. Not one of the regular tests: `make soak` runs it.

#include <windows.h>

#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "WinTestSupport.h"
#include "selector/selector_form.h"

namespace {

constexpr SIZE_T kAllowedGrowth = 1 << 20;
constexpr int kRows = 20;          // samples after the first one
constexpr int kSettleSeconds = 5;  // what is made once, at the first ticks, is made before the first sample

long ticks = 0;

// Where the sampler reads the cursor: the system's answer, counted.
BOOL WINAPI CountingCursor(LPPOINT p) {
    ++ticks;
    return GetCursorPos(p);
}

// The process's private memory: its commit charge on Windows (PrivateUsage, which Wine leaves at
// 0); under Wine PagefileUsage, the process's own anonymous memory, Unix side included.
SIZE_T PrivateBytes() {
    PROCESS_MEMORY_COUNTERS_EX c{};
    c.cb = sizeof c;
    if (!K32GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&c), sizeof c))
        return 0;
    return c.PrivateUsage ? c.PrivateUsage : c.PagefileUsage;
}

struct Sample {
    DWORD ms;
    SIZE_T privateBytes;
    long gdi;
    long ticks;
};

// Runs the message loop for `ms`, moving the cursor every 50 ms along a path that crosses the
// selector's edge back and forth.
void RunFor(DWORD ms, int& step) {
    const RECT r = wintest::WindowRect(Form1->Handle());
    const DWORD end = GetTickCount() + ms;
    while (static_cast<int>(end - GetTickCount()) > 0) {
        const int x = r.left - 40 + (step * 7) % 133, y = r.top - 20 + (step * 3) % 93;
        SetCursorPos(x, y);
        ++step;
        wintest::Pump(50);
    }
}

}  // namespace

int main() {
    int seconds = 600;
    if (const char* s = std::getenv("RECORTE_SOAK_SECONDS")) seconds = std::atoi(s);
    if (seconds < kRows) seconds = kRows;

    wintest::StartProgram();
    Form1->ReadCursor = CountingCursor;
    int step = 0;
    RunFor(kSettleSeconds * 1000, step);

    std::vector<Sample> samples;
    const DWORD start = GetTickCount();
    auto take = [&] {
        samples.push_back({GetTickCount() - start, PrivateBytes(), vcl::GdiCounter::Live(), ticks});
        const Sample& s = samples.back();
        std::printf("%8.1f s %12lu bytes %4ld GDI objects %8ld ticks\n", s.ms / 1000.0,
                    static_cast<unsigned long>(s.privateBytes), s.gdi, s.ticks);
        std::fflush(stdout);
    };
    std::printf("%10s %18s %16s %14s\n", "time", "private", "GDI", "timer");
    take();
    for (int i = 1; i <= kRows; ++i) {
        RunFor(static_cast<DWORD>(seconds) * 1000 / kRows, step);
        take();
    }

    const Sample& first = samples.front();
    const Sample& last = samples.back();
    bool ok = true;
    const long long growth = static_cast<long long>(last.privateBytes) - static_cast<long long>(first.privateBytes);
    std::printf("private bytes grew by %lld over %.0f s; %ld ticks (one every %.1f ms)\n", growth,
                (last.ms - first.ms) / 1000.0, last.ticks - first.ticks,
                double(last.ms - first.ms) / double(last.ticks > first.ticks ? last.ticks - first.ticks : 1));
    if (first.privateBytes == 0) {
        std::printf("FAIL: the process's memory could not be read\n");
        ok = false;
    } else if (growth > static_cast<long long>(kAllowedGrowth)) {
        std::printf("FAIL: more than %lu bytes of growth\n", static_cast<unsigned long>(kAllowedGrowth));
        ok = false;
    }
    for (const Sample& s : samples)
        if (s.gdi != first.gdi) {
            std::printf("FAIL: the GDI count moved from %ld to %ld at %.1f s\n", first.gdi, s.gdi, s.ms / 1000.0);
            ok = false;
            break;
        }
    if (last.ticks - first.ticks < static_cast<long>((last.ms - first.ms) / 100)) {
        std::printf("FAIL: the timer hardly ran\n");
        ok = false;
    }
    std::printf(ok ? "PASS\n" : "FAILED\n");
    return ok ? 0 : 1;
}
