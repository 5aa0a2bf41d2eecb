// The job runner with a window of its own: progress coalesced into one
// message, every text shown in order, the ask-and-wait answered by a box on
// the window's thread, the hand-over run there, what the job held let go of
// on its thread, and WaitForJob serving a job without a message loop.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "message_box_hook.h"
#include "shell/win32/job_runner.h"

namespace {

// The constructor ties the window to the thread that makes the object, so the same thread must
// pump its messages and destroy it. The window keeps a pointer to the object, which must therefore
// stay at its address for as long as the window lives.
struct Window {
    HWND handle = nullptr;
    int progressMessages = 0;
    Window() {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = Proc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "JobRunnerTestWindow";
        // The class is never unregistered, so for a second Window in the same process this call
        // fails harmlessly: the class from the first one is still there, with the same Proc.
        RegisterClassA(&windowClass);
        handle = CreateWindowExA(0, windowClass.lpszClassName, "", 0, 0, 0, 0, 0, nullptr, nullptr,
                                 windowClass.hInstance, nullptr);
        // Messages sent during CreateWindowExA arrive before this pointer is set, which is why
        // Proc checks it for null.
        SetWindowLongPtrA(handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~Window() { DestroyWindow(handle); }
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message != kJobMessage) return DefWindowProcA(window, message, wParam, lParam);
        auto* self = reinterpret_cast<Window*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        if (self && wParam == static_cast<WPARAM>(JobMessageKind::Progress)) ++self->progressMessages;
        HandleJobMessage(wParam, lParam);
        return 0;
    }
};

// Stands in for the program's message loop, with a limit of 30 seconds. The failed assertion at
// the end leaves only this function, not the test that called it.
void PumpUntilEnded(const std::shared_ptr<Job>& job) {
    const DWORD start = GetTickCount();
    while (!JobEnded(job.get()) && GetTickCount() - start < 30000) {
        // Waking on the thread's handle as well as on messages notices the job's end promptly; the
        // 50 ms limit has JobEnded asked again even when neither comes.
        MsgWaitForMultipleObjects(1, &job->thread, FALSE, 50, QS_ALLINPUT);
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    }
    ASSERT_TRUE(JobEnded(job.get()));
}

// Records on which thread it is let go of.
struct HeldByJob {
    // Points at a variable of the test, which must outlive every holder. When several objects
    // share it, the last one destroyed decides the value.
    DWORD* freedOn;
    explicit HeldByJob(DWORD* on) : freedOn(on) {}
    ~HeldByJob() { *freedOn = GetCurrentThreadId(); }
};

struct Shown {
    std::vector<std::string> texts;
    std::vector<std::uint32_t> positions;
    std::vector<StatusLayout> layouts;
};

// The returned function refers to `shown`, so that must outlive the job. A text is kept with its
// part in front: "second" for part 3 becomes "3:second".
std::function<void(const JobProgress&)> Recorder(Shown& shown) {
    return [&shown](const JobProgress& progress) {
        for (const JobStatusStep& step : progress.steps) {
            if (step.kind == JobStatusStep::Kind::Text)
                shown.texts.push_back(std::to_string(step.part) + ":" + step.text);
            else
                shown.layouts.push_back(step.layout);
        }
        if (progress.position) shown.positions.push_back(*progress.position);
    };
}

TEST(JobRunner, AFastJobPostsOneProgressMessageShowsEveryTextAndHandsOverOnTheWindowsThread) {
    Window window;
    Shown shown;
    HANDLE reported = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    DWORD freedOn = 0;
    DWORD finishedOn = 0;
    std::vector<std::string> textsAtFinish;
    auto held = std::make_shared<HeldByJob>(&freedOn);
    auto job = StartJob(
        window.handle,
        [&, held](Job& job) {
            ReportStatusLayout(job, StatusLayout::Read, 100000);
            ReportStatusText(job, 0, "first");
            for (std::uint32_t i = 1; i <= 100000; ++i) ReportProgressPosition(job, i);
            ReportStatusText(job, 3, "second");
            ReportStatusText(job, 0, "third");
            // Set after the last report and before the hand-over, so a test that waits for it
            // knows that all reports were made before it pumps its first message.
            SetEvent(reported);
            auto result = std::make_shared<HeldByJob>(&freedOn);
            HandOver(job, [&, result] {
                finishedOn = GetCurrentThreadId();
                textsAtFinish = shown.texts;
            });
        },
        Recorder(shown));
    // Drops the test's own reference. Otherwise the object would live until the end of the test
    // and be destroyed on this thread, whatever the job did.
    held.reset();
    ASSERT_NE(job, nullptr);
    // The window's thread is busy while the job reports everything.
    ASSERT_EQ(WaitForSingleObject(reported, 30000), WAIT_OBJECT_0);
    PumpUntilEnded(job);

    EXPECT_EQ(window.progressMessages, 1);
    EXPECT_EQ(shown.layouts, std::vector<StatusLayout>{StatusLayout::Read});
    // Of the 100,000 positions only the last is shown, while no text may be dropped.
    EXPECT_EQ(shown.positions, std::vector<std::uint32_t>{100000});
    const std::vector<std::string> texts = {"0:first", "3:second", "0:third"};
    EXPECT_EQ(textsAtFinish, texts);  // everything reported before the end is shown before the finish
    EXPECT_EQ(finishedOn, GetCurrentThreadId());
    // 0 is the starting value; without this check the next one would also pass if no destructor
    // had run.
    EXPECT_NE(freedOn, 0u);
    EXPECT_NE(freedOn, GetCurrentThreadId());
    EXPECT_FALSE(JobRunning(job.get()));
    CloseHandle(reported);
}

TEST(JobRunner, QuestionsAreAnsweredByBoxesOwnedByTheWindowUnlessQuiet) {
    Window window;
    Shown shown;
    testing_support::MessageBoxHook boxes(IDYES);
    bool yes = false;
    // Starts as the opposite of the expected answer, so false can only have come from AskYesNo.
    bool afterQuiet = true;
    HANDLE quieted = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    auto job = StartJob(
        window.handle,
        [&](Job& job) {
            ReportStatusText(job, 0, "before the question");
            const UserPrompts user = JobPrompts(job);
            yes = AskYesNo(user, "Go on?");
            Warn(user, "Careful");
            user.showSystemError(user.context, ERROR_FILE_NOT_FOUND);
            // Holds the job back until the test has quieted it, so that the last question is
            // certain to be asked afterwards.
            WaitForSingleObject(quieted, 30000);
            afterQuiet = AskYesNo(user, "Unseen?");
        },
        Recorder(shown));
    ASSERT_NE(job, nullptr);
    const DWORD start = GetTickCount();
    // Waits for the third box and not for the job's end, since the job is by then blocked on
    // `quieted`.
    while (boxes.Seen().size() < 3 && GetTickCount() - start < 30000) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    }
    QuietJob(*job);
    SetEvent(quieted);
    PumpUntilEnded(job);

    EXPECT_TRUE(yes);
    EXPECT_FALSE(afterQuiet);
    ASSERT_EQ(boxes.Seen().size(), 3u);
    EXPECT_EQ(boxes.Seen()[0].text, "Go on?");
    EXPECT_EQ(boxes.Seen()[0].caption, "Corvinel");
    EXPECT_EQ(boxes.Seen()[1].text, "Careful");
    EXPECT_EQ(boxes.Seen()[2].caption, "Corvinel Error");
    EXPECT_EQ(shown.texts, std::vector<std::string>{"0:before the question"});
    CloseHandle(quieted);
}

TEST(JobRunner, WaitForJobAnswersAndTakesTheHandOverWithoutAMessageLoopAndCancelEndsAWait) {
    Window window;
    Shown shown;
    testing_support::MessageBoxHook boxes(IDNO);
    bool answer = true;
    bool finished = false;
    auto job = StartJob(
        window.handle,
        [&](Job& job) {
            // A blocking wait that only the cancel ends.
            WaitForSingleObject(job.cancelEvent, INFINITE);
            ReportStatusText(job, 0, "cancelled");
            answer = AskYesNo(JobPrompts(job), "Really?");
            // `finished` becomes true only if the hand-over ran and the job still counted as
            // cancelled at that point.
            HandOver(job, [&] { finished = JobCancelled(job); });
        },
        Recorder(shown));
    ASSERT_NE(job, nullptr);
    EXPECT_TRUE(JobRunning(job.get()));
    // The job is blocked on its cancel event, so this wait runs out after 100 ms and leaves the
    // job running for the second call.
    EXPECT_FALSE(WaitForJob(job, 100));
    CancelJob(*job);
    EXPECT_TRUE(WaitForJob(job, 30000));
    EXPECT_FALSE(answer);
    EXPECT_TRUE(finished);
    EXPECT_FALSE(JobRunning(job.get()));
    // The box was really shown and answered with IDNO: cancelling a job does not silence its
    // questions, as QuietJob does.
    EXPECT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(shown.texts, std::vector<std::string>{"0:cancelled"});
    // The messages still queued find nothing left to do.
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    EXPECT_EQ(shown.texts.size(), 1u);
}

}  // namespace
