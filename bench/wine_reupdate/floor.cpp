// The floor of a re-update under Wine: list every folder under the root
// breadth first (FindFirstFile / FindNextFile) and open and close every file,
// which is what a re-update of an unchanged collection cannot do without.
//   wine_reupdate_floor <root>
// Prints the files found and the milliseconds taken.
#include <windows.h>

#include <cstdio>
#include <deque>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: wine_reupdate_floor <root>\n");
        return 2;
    }
    for (DWORD start = GetTickCount(); GetLogicalDrives() == 0; Sleep(50))
        if (GetTickCount() - start > 10000) return 75;  // a Wine session without its drives: run again
    LARGE_INTEGER frequency, begin, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&begin);
    std::deque<std::string> queue{argv[1]};
    unsigned long files = 0, opened = 0;
    while (!queue.empty()) {
        std::string directory = queue.front() + "\\";
        queue.pop_front();
        WIN32_FIND_DATAA entry;
        HANDLE find = FindFirstFileA((directory + "*.*").c_str(), &entry);
        if (find == INVALID_HANDLE_VALUE) continue;
        do {
            const std::string name = entry.cFileName;
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                if (name != "." && name != "..") queue.push_back(directory + name);
                continue;
            }
            ++files;
            HANDLE file = CreateFileA((directory + name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (file != INVALID_HANDLE_VALUE) {
                ++opened;
                CloseHandle(file);
            }
        } while (FindNextFileA(find, &entry));
        FindClose(find);
    }
    QueryPerformanceCounter(&end);
    const double ms = (end.QuadPart - begin.QuadPart) * 1000.0 / frequency.QuadPart;
    std::printf("floor: %lu files, %lu opened, %.0f ms\n", files, opened, ms);
    return 0;
}
