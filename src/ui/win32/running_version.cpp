// The running version: the file version in the executable's own version resource.
#include <windows.h>

#include <winver.h>

#include <vector>

#include "ui/win32/version_check.h"

bool GetRunningVersion(VersionNumber* version) {
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(1), RT_VERSION);
    if (!found) return false;
    HGLOBAL loaded = LoadResource(module, found);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    DWORD size = SizeofResource(module, found);
    if (!data || size == 0) return false;
    // VerQueryValue may write into its block; resources are read-only, so query a copy.
    std::vector<BYTE> block(static_cast<const BYTE*>(data), static_cast<const BYTE*>(data) + size);
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length) || !fixed ||
        length < sizeof *fixed)
        return false;
    *version = VersionFromFileWords(fixed->dwFileVersionMS, fixed->dwFileVersionLS);
    return true;
}
