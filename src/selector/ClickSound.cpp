#include "selector/ClickSound.h"

#include <windows.h>

#include <mmsystem.h>

#include "vcl/win32/SystemLibrary.h"

void ClickSound::Play() {
    // winmm is loaded only now, from the system directory.
    using PlaySoundFn = BOOL(WINAPI*)(LPCSTR, HMODULE, DWORD);
    static const auto playSound = vcl::SystemLibrary::Function<PlaySoundFn>(L"winmm.dll", "PlaySoundA");
    if (playSound) playSound("BEEP", GetModuleHandleW(nullptr), SND_RESOURCE | SND_ASYNC | SND_NODEFAULT);
}
