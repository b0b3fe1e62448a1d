/*
 * Builds an ordered list of absolute directories, takes the first that holds mspaint.exe and
 * starts it on the file; when none does, or the process cannot be created, control falls through
 * to ShellExecuteA. Nothing found is kept, so each Open reads PATH and the disk afresh.
 */
#include "selector/EditorLauncher.h"

#include <windows.h>

#include <vector>

#include "vcl/win32/SystemLibrary.h"

namespace {

bool IsFile(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// "C:\dir" or "\\server\share": a PATH entry that does not depend on the current directory.
bool IsAbsolute(const std::string& dir) {
    // C:\Tools passes; C:Tools fails, since it depends on the drive's current directory, and so do
    // \Tools and an empty entry.
    if (dir.size() >= 3 && std::isalpha(static_cast<unsigned char>(dir[0])) && dir[1] == ':' &&
        (dir[2] == '\\' || dir[2] == '/'))
        return true;
    return dir.size() >= 3 && dir[0] == '\\' && dir[1] == '\\' && dir[2] != '\\';
}

std::string InDir(std::string dir) {
    if (!dir.empty() && dir.back() != '\\' && dir.back() != '/') dir += '\\';
    return dir + "mspaint.exe";
}

}  // namespace

std::string EditorLauncher::FindPaint(const std::string& path) {
    std::vector<std::string> dirs;
    char buffer[MAX_PATH];
    UINT n = GetSystemDirectoryA(buffer, MAX_PATH);
    // When the buffer is too short the call returns the size it needs, so only a result below
    // MAX_PATH is a length.
    if (n > 0 && n < MAX_PATH) dirs.emplace_back(buffer, n);
    n = GetWindowsDirectoryA(buffer, MAX_PATH);
    if (n > 0 && n < MAX_PATH) dirs.emplace_back(buffer, n);
    size_t start = 0;
    // The last entry ends at path.size(), which puts start past it and ends the loop: for
    // C:\A;C:\B start goes 0, 5, 10.
    while (start <= path.size()) {
        size_t end = path.find(';', start);
        if (end == std::string::npos) end = path.size();
        std::string dir = path.substr(start, end - start);
        // Quotes come off before the test, which would otherwise see a quote where the drive
        // letter belongs.
        if (dir.size() >= 2 && dir.front() == '"' && dir.back() == '"') dir = dir.substr(1, dir.size() - 2);
        if (IsAbsolute(dir)) dirs.push_back(dir);
        start = end + 1;
    }
    for (const std::string& dir : dirs)
        if (IsFile(InDir(dir))) return InDir(dir);
    return {};
}

bool EditorLauncher::Open(const std::string& fileName) {
    std::string path;
    const DWORD size = GetEnvironmentVariableA("PATH", nullptr, 0);
    if (size > 0) {
        path.resize(size);
        // The first call's size counts the terminating null and this one's result does not, so the
        // outer resize drops it.
        path.resize(GetEnvironmentVariableA("PATH", path.data(), size));
    }
    const std::string paint = FindPaint(path);
    if (!paint.empty()) {
        std::string commandLine = "\"" + paint + "\" " + fileName;
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = SW_SHOW;
        PROCESS_INFORMATION process{};
        if (CreateProcessA(paint.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                           &process)) {
            // Closing these handles does not end Paint; left open, they would leak at each launch.
            CloseHandle(process.hThread);
            CloseHandle(process.hProcess);
            return true;
        }
    }
    // shell32 is loaded only now and only from the system directory: imported at start, it
    // would pull in libraries (shcore and others) before the program could restrict where
    // libraries come from.
    using ShellExecuteFn = HINSTANCE(WINAPI*)(HWND, LPCSTR, LPCSTR, LPCSTR, LPCSTR, INT);
    const auto shellExecute = vcl::SystemLibrary::Function<ShellExecuteFn>(L"shell32.dll", "ShellExecuteA");
    if (!shellExecute) return false;
    const auto result =
        reinterpret_cast<INT_PTR>(shellExecute(nullptr, nullptr, fileName.c_str(), nullptr, nullptr, SW_SHOW));
    // The returned value is a status, not a real handle: 32 and below are errors.
    return result > 32;
}
