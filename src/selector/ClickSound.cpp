#include "selector/ClickSound.h"

#include <windows.h>

#include <mmsystem.h>

namespace {

using PlaySoundFn = BOOL(WINAPI*)(LPCSTR, HMODULE, DWORD);

// winmm is not one of the system's known DLLs, so it is loaded by its full path in the system
// directory, never found through the program's or the working directory.
PlaySoundFn LoadPlaySound() {
    wchar_t path[MAX_PATH];
    const UINT n = GetSystemDirectoryW(path, MAX_PATH);
    if (n == 0 || n + 12 >= MAX_PATH) return nullptr;
    lstrcatW(path, L"\\winmm.dll");
    HMODULE winmm = LoadLibraryExW(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!winmm) return nullptr;
    return reinterpret_cast<PlaySoundFn>(reinterpret_cast<void*>(GetProcAddress(winmm, "PlaySoundA")));
}

}  // namespace

void ClickSound::Play() {
    static const PlaySoundFn playSound = LoadPlaySound();
    if (playSound) playSound("BEEP", GetModuleHandleW(nullptr), SND_RESOURCE | SND_ASYNC | SND_NODEFAULT);
}
