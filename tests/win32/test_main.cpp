// The Windows test program's entry point. After the last test it ends the
// process at once: the results are printed by then, and skipping the
// orderly shutdown (DLL detach, static destructors) keeps a crash or a stall
// there, which 32-bit Wine under emulation now and then shows, from turning
// a passed run into a failed or hung one.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    std::fflush(stdout);
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(result));
    return result;
}
