// The Windows test program's entry point. After the last test it ends the
// process at once: the results are printed by then, and skipping the
// orderly shutdown (DLL detach, static destructors) keeps a crash or a stall
// there, which 32-bit Wine under emulation now and then shows, from turning
// a passed run into a failed or hung one.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <memory>

namespace {

// GoogleTest's own printer also copies each failure to OutputDebugStringA,
// which raises an exception for a debugger to take. 32-bit Wine under
// emulation cannot come back from dispatching an exception (the thread's
// state is lost), so one failed check took the whole run down. This printer
// passes every event to GoogleTest's and prints the failures itself, in the
// same form, to standard output only.
class FailurePrinter : public ::testing::TestEventListener {
public:
    explicit FailurePrinter(::testing::TestEventListener* inner) : inner_(inner) {}

    void OnTestPartResult(const ::testing::TestPartResult& result) override {
        if (result.type() == ::testing::TestPartResult::kSuccess) return;
        const char* kind = result.type() == ::testing::TestPartResult::kSkip ? "Skipped" : "Failure";
        const char* file = result.file_name() ? result.file_name() : "unknown file";
        if (result.line_number() >= 0) {
            std::printf("%s:%d: %s\n%s\n", file, result.line_number(), kind, result.message());
        } else {
            std::printf("%s: %s\n%s\n", file, kind, result.message());
        }
        std::fflush(stdout);
    }

    void OnTestProgramStart(const ::testing::UnitTest& u) override { inner_->OnTestProgramStart(u); }
    void OnTestIterationStart(const ::testing::UnitTest& u, int i) override { inner_->OnTestIterationStart(u, i); }
    void OnEnvironmentsSetUpStart(const ::testing::UnitTest& u) override { inner_->OnEnvironmentsSetUpStart(u); }
    void OnEnvironmentsSetUpEnd(const ::testing::UnitTest& u) override { inner_->OnEnvironmentsSetUpEnd(u); }
    void OnTestSuiteStart(const ::testing::TestSuite& s) override { inner_->OnTestSuiteStart(s); }
    void OnTestStart(const ::testing::TestInfo& t) override { inner_->OnTestStart(t); }
    void OnTestDisabled(const ::testing::TestInfo& t) override { inner_->OnTestDisabled(t); }
    void OnTestEnd(const ::testing::TestInfo& t) override { inner_->OnTestEnd(t); }
    void OnTestSuiteEnd(const ::testing::TestSuite& s) override { inner_->OnTestSuiteEnd(s); }
    void OnEnvironmentsTearDownStart(const ::testing::UnitTest& u) override { inner_->OnEnvironmentsTearDownStart(u); }
    void OnEnvironmentsTearDownEnd(const ::testing::UnitTest& u) override { inner_->OnEnvironmentsTearDownEnd(u); }
    void OnTestIterationEnd(const ::testing::UnitTest& u, int i) override { inner_->OnTestIterationEnd(u, i); }
    void OnTestProgramEnd(const ::testing::UnitTest& u) override { inner_->OnTestProgramEnd(u); }

private:
    std::unique_ptr<::testing::TestEventListener> inner_;
};

// Wine starts its services beside the first program of a session. Until the
// mount manager among them runs, the shell sees no drive (the folder browser
// lists no C:); under emulation it now and then never starts. Such a session
// is reported to the runner with its own exit code, and no test runs in it.
constexpr int kSessionIncomplete = 75;

bool DrivesAppear() {
    DWORD start = GetTickCount();
    while (GetLogicalDrives() == 0) {
        if (GetTickCount() - start > 10000) return false;
        Sleep(50);
    }
    if (DWORD waited = GetTickCount() - start; waited > 2000) std::printf("Wine's drives appeared after %lu ms\n", waited);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::TestEventListeners& listeners = ::testing::UnitTest::GetInstance()->listeners();
    listeners.Append(new FailurePrinter(listeners.Release(listeners.default_result_printer())));
    if (!DrivesAppear()) {
        std::printf("Wine's mount manager did not start within 10 s: this session has no drives\n");
        std::fflush(stdout);
        TerminateProcess(GetCurrentProcess(), kSessionIncomplete);
    }
    int result = RUN_ALL_TESTS();
    std::fflush(stdout);
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(result));
    return result;
}
