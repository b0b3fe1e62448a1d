/* The floor's write of a BMP as the program writes its snapshot: whole or not at all. The bytes
   go into a new file beside the final name, are flushed to disk, and the new file then takes the
   final name through its own handle before it is closed. C, so that the trivial programs and the
   in-process benchmarks share it.
   A program that knows a write is coming can keep the old file's blocks off its way: a second
   link to the old file, made beforehand (HoldPrevious), lets the rename free nothing; the blocks
   go when that link is removed after the write (LetPrevious). */
#pragma once

#include <windows.h>

#include <string.h>

/* Writes the `count` pieces to `fileName` (a full or relative path); FALSE when any step fails,
   the new file then removed. */
static BOOL DurableWrite(const char* fileName, const void* const* pieces, const DWORD* sizes, int count) {
    char temp[MAX_PATH + 16];
    WCHAR full[MAX_PATH + 8] = L"\\??\\";
    BYTE buffer[sizeof(FILE_RENAME_INFO) + sizeof full];
    FILE_RENAME_INFO* rename = (FILE_RENAME_INFO*)buffer;
    WCHAR wide[MAX_PATH];
    HANDLE file;
    DWORD done;
    BOOL ok = TRUE;
    int i, chars;

    if (strlen(fileName) + 14 > MAX_PATH) return FALSE;
    strcpy(temp, fileName);
    strcat(temp, ".00000000.tmp");
    if (!MultiByteToWideChar(CP_ACP, 0, fileName, -1, wide, MAX_PATH)) return FALSE;
    chars = (int)GetFullPathNameW(wide, MAX_PATH, full + 4, NULL);
    if (chars <= 0 || chars >= MAX_PATH) return FALSE;
    file = CreateFileA(temp, GENERIC_WRITE | DELETE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE) return FALSE;
    for (i = 0; ok && i < count; ++i) ok = WriteFile(file, pieces[i], sizes[i], &done, NULL) && done == sizes[i];
    ok = ok && FlushFileBuffers(file);
    if (ok) {
        ZeroMemory(buffer, sizeof buffer);
        rename->ReplaceIfExists = TRUE;
        rename->FileNameLength = (DWORD)((chars + 4) * sizeof(WCHAR));
        memcpy(rename->FileName, full, (chars + 4) * sizeof(WCHAR));
        ok = SetFileInformationByHandle(file, FileRenameInfo, rename, sizeof buffer);
    }
    CloseHandle(file);
    if (!ok) DeleteFileA(temp);
    return ok;
}

/* Makes `held` (room for MAX_PATH + 16 chars) a second link to the file at `fileName`, if there is
   one; TRUE when it was made. */
static BOOL HoldPrevious(const char* fileName, char* held) {
    if (strlen(fileName) + 14 > MAX_PATH) return FALSE;
    strcpy(held, fileName);
    strcat(held, ".11111111.tmp");
    DeleteFileA(held);
    return CreateHardLinkA(held, fileName, NULL);
}

/* Removes the second link HoldPrevious made, and with it the old file's blocks. */
static void LetPrevious(const char* held) { DeleteFileA(held); }
