/* Stand-in for the Paint program in the test prefix: appends one line to the log
   named by RECORDER_LOG, "started\t<module path>\t<command line>\t<current dir>",
   then exits 0. */
#include <windows.h>
#include <stdio.h>
#include <string.h>

/* Turns a Unix path ("/tmp/x/log") into the Wine drive path ("Z:\tmp\x\log"). */
static void to_windows_path(const char* in, char* out, size_t size) {
    size_t n = 0;
    if (in[0] == '/' && size > 2) {
        out[n++] = 'Z';
        out[n++] = ':';
    }
    for (; *in && n + 1 < size; ++in) out[n++] = (*in == '/') ? '\\' : *in;
    out[n] = '\0';
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR args, int show) {
    char log_name[MAX_PATH], log_path[MAX_PATH], module[MAX_PATH], cwd[MAX_PATH];
    FILE* log;
    (void)instance;
    (void)previous;
    (void)args;
    (void)show;

    if (!GetEnvironmentVariableA("RECORDER_LOG", log_name, sizeof log_name)) return 2;
    to_windows_path(log_name, log_path, sizeof log_path);
    if (!GetModuleFileNameA(NULL, module, sizeof module)) module[0] = '\0';
    if (!GetCurrentDirectoryA(sizeof cwd, cwd)) cwd[0] = '\0';

    log = fopen(log_path, "ab");
    if (!log) return 3;
    fprintf(log, "started\t%s\t%s\t%s\n", module, GetCommandLineA(), cwd);
    fclose(log);
    return 0;
}
