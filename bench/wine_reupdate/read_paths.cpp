// The ways a positioned read can reach a file's bytes, timed under Wine over
// every file of a tree: open, size, the three reads a reader makes of a small
// file (its first 10 bytes, its last 128, its first 4096) and close, with
// the reads made by ReadFile with an OVERLAPPED offset, by SetFilePointerEx
// and a plain ReadFile, or by one plain ReadFile of the whole file that the
// three reads are then served from. The plain open and close is the floor,
// and the open, size query and close what a re-update makes of a file.
// The ways run in turn, three rounds, so that a busy machine disturbs each alike.
//   wine_read_paths <root>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

namespace {

std::vector<std::string> ListTree(const std::string& root) {
    std::vector<std::string> files;
    std::deque<std::string> queue{root};
    while (!queue.empty()) {
        const std::string directory = queue.front() + "\\";
        queue.pop_front();
        WIN32_FIND_DATAA entry;
        HANDLE find = FindFirstFileA((directory + "*.*").c_str(), &entry);
        if (find == INVALID_HANDLE_VALUE) continue;
        do {
            const std::string name = entry.cFileName;
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                if (name != "." && name != "..") queue.push_back(directory + name);
            } else {
                files.push_back(directory + name);
            }
        } while (FindNextFileA(find, &entry));
        FindClose(find);
    }
    return files;
}

bool OverlappedRead(HANDLE file, std::uint64_t offset, void* buffer, DWORD count) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    return ReadFile(file, buffer, count, &got, &at) != 0;
}

bool SeekRead(HANDLE file, std::uint64_t offset, void* buffer, DWORD count) {
    LARGE_INTEGER to;
    to.QuadPart = static_cast<LONGLONG>(offset);
    DWORD got = 0;
    return SetFilePointerEx(file, to, nullptr, FILE_BEGIN) && ReadFile(file, buffer, count, &got, nullptr);
}

enum class Way { Floor, Size, Overlapped, Seek, Whole };

double Run(const std::vector<std::string>& files, Way way) {
    LARGE_INTEGER frequency, begin, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&begin);
    std::vector<char> whole(1 << 16);
    char buffer[4096];
    unsigned long sum = 0;
    for (const std::string& path : files) {
        HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) continue;
        if (way != Way::Floor) {
            LARGE_INTEGER size;
            GetFileSizeEx(file, &size);
            const std::uint64_t n = static_cast<std::uint64_t>(size.QuadPart);
            const std::uint64_t tail = n >= 128 ? n - 128 : 0;
            switch (way) {
                case Way::Size: break;
                case Way::Overlapped:
                    OverlappedRead(file, 0, buffer, 10);
                    OverlappedRead(file, tail, buffer, 128);
                    OverlappedRead(file, 0, buffer, 4096);
                    break;
                case Way::Seek:
                    SeekRead(file, 0, buffer, 10);
                    SeekRead(file, tail, buffer, 128);
                    SeekRead(file, 0, buffer, 4096);
                    break;
                default: {
                    DWORD got = 0;
                    if (n > whole.size()) whole.resize(static_cast<std::size_t>(n));
                    ReadFile(file, whole.data(), static_cast<DWORD>(n), &got, nullptr);
                    std::copy_n(whole.data() + tail, std::min<std::uint64_t>(128, got - std::min<std::uint64_t>(got, tail)), buffer);
                    break;
                }
            }
            sum += static_cast<unsigned char>(buffer[0]);
        }
        CloseHandle(file);
    }
    QueryPerformanceCounter(&end);
    if (sum == 1) std::printf(" ");
    return (end.QuadPart - begin.QuadPart) * 1e6 / frequency.QuadPart / static_cast<double>(files.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: wine_read_paths <root>\n");
        return 2;
    }
    for (DWORD start = GetTickCount(); GetLogicalDrives() == 0; Sleep(50))
        if (GetTickCount() - start > 10000) return 75;  // a Wine session without its drives: run again
    const std::vector<std::string> files = ListTree(argv[1]);
    const struct {
        Way way;
        const char* name;
    } ways[] = {{Way::Floor, "open, close (floor)"},
                {Way::Size, "open, size, close"},
                {Way::Overlapped, "three OVERLAPPED reads"},
                {Way::Seek, "three SetFilePointerEx + ReadFile"},
                {Way::Whole, "one whole read"}};
    double best[5] = {1e30, 1e30, 1e30, 1e30, 1e30};
    for (int round = 0; round < 3; ++round)
        for (int w = 0; w < 5; ++w) {
            const double us = Run(files, ways[w].way);
            best[w] = std::min(best[w], us);
            std::printf("round %d  %-36s %8.1f us/file\n", round + 1, ways[w].name, us);
        }
    std::printf("\n%zu files, best of three rounds:\n", files.size());
    for (int w = 0; w < 5; ++w)
        std::printf("%-36s %8.1f us/file  x%.2f the floor\n", ways[w].name, best[w], best[w] / best[0]);
    std::fflush(stdout);
    TerminateProcess(GetCurrentProcess(), 0);
    return 0;
}
