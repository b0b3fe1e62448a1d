/* The floor's write of a BMP as the program writes its snapshot: whole or not at all. The bytes
   go into a new file beside the final name, are flushed to disk, and the new file then takes the
   final name through its own handle before it is closed. C, so that the trivial programs and the
   in-process benchmarks share it.
   A program that knows a write is coming can keep the old file's blocks off its way: a second
   link to the old file, made beforehand (HoldPrevious), lets the rename free nothing; the blocks
   go when that link is removed after the write (LetPrevious). It can also make the new file
   beforehand (BeginDurableWrite), and only write, flush and rename it when the picture is there
   (FinishDurableWrite). */
#pragma once

#include <windows.h>

#include <string.h>

/* A write begun: the new file beside the final name, open, and the final name in the platform's
   own form for the rename. */
typedef struct {
    HANDLE file;
    char temp[MAX_PATH + 16];
    WCHAR full[MAX_PATH + 8];
    int chars;
} DurableFile;

/* Creates the new file beside `fileName` (a full or relative path); FALSE when it cannot. A
   program that knows a write is coming can do this beforehand. */
static BOOL BeginDurableWrite(const char* fileName, DurableFile* out) {
    WCHAR wide[MAX_PATH];
    out->file = INVALID_HANDLE_VALUE;
    if (strlen(fileName) + 14 > MAX_PATH) return FALSE;
    strcpy(out->temp, fileName);
    strcat(out->temp, ".00000000.tmp");
    if (!MultiByteToWideChar(CP_ACP, 0, fileName, -1, wide, MAX_PATH)) return FALSE;
    lstrcpyW(out->full, L"\\??\\");
    out->chars = (int)GetFullPathNameW(wide, MAX_PATH, out->full + 4, NULL);
    if (out->chars <= 0 || out->chars >= MAX_PATH) return FALSE;
    out->file = CreateFileA(out->temp, GENERIC_WRITE | DELETE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    return out->file != INVALID_HANDLE_VALUE;
}

/* Writes the `count` pieces into the begun file, flushes it and gives it the final name; FALSE
   when any step fails, the new file then removed. */
static BOOL FinishDurableWrite(DurableFile* begun, const void* const* pieces, const DWORD* sizes, int count) {
    BYTE buffer[sizeof(FILE_RENAME_INFO) + sizeof begun->full];
    FILE_RENAME_INFO* rename = (FILE_RENAME_INFO*)buffer;
    DWORD done;
    BOOL ok = TRUE;
    int i;

    if (begun->file == INVALID_HANDLE_VALUE) return FALSE;
    for (i = 0; ok && i < count; ++i) ok = WriteFile(begun->file, pieces[i], sizes[i], &done, NULL) && done == sizes[i];
    ok = ok && FlushFileBuffers(begun->file);
    if (ok) {
        ZeroMemory(buffer, sizeof buffer);
        rename->ReplaceIfExists = TRUE;
        rename->FileNameLength = (DWORD)((begun->chars + 4) * sizeof(WCHAR));
        memcpy(rename->FileName, begun->full, (begun->chars + 4) * sizeof(WCHAR));
        ok = SetFileInformationByHandle(begun->file, FileRenameInfo, rename, sizeof buffer);
    }
    CloseHandle(begun->file);
    begun->file = INVALID_HANDLE_VALUE;
    if (!ok) DeleteFileA(begun->temp);
    return ok;
}

/* Writes the `count` pieces to `fileName` (a full or relative path); FALSE when any step fails,
   the new file then removed. */
static BOOL DurableWrite(const char* fileName, const void* const* pieces, const DWORD* sizes, int count) {
    DurableFile begun;
    return BeginDurableWrite(fileName, &begun) && FinishDurableWrite(&begun, pieces, sizes, count);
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
