/* A DLL that must never be loaded: copies of it, named as system libraries, are planted beside
   the program and in its working directory. When a process loads it, it writes one marker file
   "<module name>.loaded" into the folder named by RECORTE_CANARY_DIR (a Unix or Windows path),
   holding its own path and the process's command line. It exports nothing, so a program that
   really binds to it fails to start: either way the load is seen. */
#include <windows.h>

/* Turns a Unix path ("/tmp/x") into the Wine drive path ("Z:\tmp\x"); copies a Windows path. */
static void to_windows_path(const char* in, char* out, size_t size) {
    size_t n = 0;
    if (in[0] == '/' && size > 2) {
        out[n++] = 'Z';
        out[n++] = ':';
    }
    for (; *in && n + 1 < size; ++in) out[n++] = (*in == '/') ? '\\' : *in;
    out[n] = '\0';
}

static void write_marker(HINSTANCE self) {
    char dir_name[MAX_PATH], dir[MAX_PATH], module[MAX_PATH], marker[2 * MAX_PATH];
    const char *base, *p, *command_line;
    HANDLE file;
    DWORD written;

    if (!GetEnvironmentVariableA("RECORTE_CANARY_DIR", dir_name, sizeof dir_name)) return;
    to_windows_path(dir_name, dir, sizeof dir);
    if (!GetModuleFileNameA(self, module, sizeof module)) lstrcpyA(module, "unknown.dll");
    base = module;
    for (p = module; *p; ++p)
        if (*p == '\\' || *p == '/') base = p + 1;
    if (lstrlenA(dir) + lstrlenA(base) + 10 >= (int)sizeof marker) return;
    lstrcpyA(marker, dir);
    lstrcatA(marker, "\\");
    lstrcatA(marker, base);
    lstrcatA(marker, ".loaded");

    file = CreateFileA(marker, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE) return;
    command_line = GetCommandLineA();
    WriteFile(file, module, lstrlenA(module), &written, NULL);
    WriteFile(file, "\t", 1, &written, NULL);
    WriteFile(file, command_line, lstrlenA(command_line), &written, NULL);
    WriteFile(file, "\r\n", 2, &written, NULL);
    CloseHandle(file);
}

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID reserved) {
    (void)reserved;
    if (reason == DLL_PROCESS_ATTACH) write_marker(self);
    return TRUE;
}
