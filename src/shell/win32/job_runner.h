// The job runner: long work (the update, the copy of copy mode, the version
// check) runs on a thread of its own as a job, and only the window's thread
// touches windows. A job is started with a copy of what it needs and a
// cancel flag; it never reaches AppState or a window. It reaches the
// window's thread in three ways only, each a message posted to the job's
// window:
//   - progress: status texts and layouts, every one shown in order, and the
//     progress bar's position, of which the newest wins; one message is
//     posted while none is pending, so a fast job cannot flood the queue;
//   - a question (an error box, Yes/No, a warning) that the job waits for:
//     the one ask-and-wait;
//   - the hand-over at its end: the window's thread runs the job's finish
//     function while the job waits, then the job lets go of what the finish
//     left it (on its own thread) and ends.
// The job's window passes kJobMessage to HandleJobMessage. Each message
// holds a reference to its job: one left in the queue of a window that was
// destroyed keeps its job (a record and three handles) until the process ends.
#pragma once

#include <windows.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/status_layouts.h"
#include "base/user_prompts.h"

// The message by which a job reaches its window's thread: wParam what it is
// (JobMessageKind), lParam the job (owned by the message).
inline constexpr UINT kJobMessage = WM_APP + 2;
enum class JobMessageKind : WPARAM { Progress = 1, Question, HandOver };

// One change of the status bar a job reports.
struct JobStatusStep {
    enum class Kind { Text, Layout };
    Kind kind = Kind::Text;
    int part = 0;  // Text: the part and its text
    std::string text;
    StatusLayout layout = StatusLayout::Idle;  // Layout: applied with `range` when it shows a progress bar
    std::uint32_t range = 0;
};

// What a job has reported since the window's thread last showed it.
struct JobProgress {
    std::vector<JobStatusStep> steps;        // every one, in order
    std::optional<std::uint32_t> position;  // the progress bar's; the newest wins
    bool Empty() const { return steps.empty() && !position; }
};

// A question a job asks; the window's thread shows it in a box owned by the
// job's window and answers.
struct JobQuestion {
    enum class Kind { SystemError, YesNo, Warning };
    Kind kind = Kind::Warning;
    std::uint32_t code = 0;  // SystemError: the system's error code
    std::string text;        // YesNo, Warning
};

struct Job {
    HWND window = nullptr;  // gets the job's messages and owns its boxes
    // Set by the window's thread; the job polls the flag, and blocking waits
    // (a socket's) watch the event.
    std::atomic<std::uint8_t> cancel{0};
    HANDLE cancelEvent = nullptr;  // manual reset
    HANDLE thread = nullptr;
    std::weak_ptr<Job> self;  // what each message carries
    // On the window's thread: shows what the job reported, one step at a
    // time and then the position, so that a finish run meanwhile (from a
    // nested message loop) ends the showing.
    std::function<void(const JobProgress&)> showProgress;
    bool showing = false;   // window's thread: progress is being shown
    bool showAgain = false;  // window's thread: more came while it was

    // Shared by both threads, under `lock`.
    mutable std::mutex lock;
    std::condition_variable changed;  // the job waits on it for an answer and for its finish to run
    HANDLE attention = nullptr;       // auto reset: a question or the hand-over waits (WaitForJob)
    JobProgress progress;
    bool progressPosted = false;  // a progress message is on its way
    std::optional<JobQuestion> question;
    bool questionTaken = false;  // the window's thread is answering it
    bool answered = false;
    bool answer = false;
    bool quiet = false;  // questions are answered No without a box (the session ends)
    std::function<void()> finish;
    bool handedOver = false;  // the finish waits for the window's thread
    bool taken = false;       // the window's thread has begun the finish: progress is no longer shown
    bool finished = false;    // the finish has run
    std::atomic<bool> ended{false};  // the job's thread has let go of everything and ends

    Job();
    ~Job();
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;
};

using JobWork = std::function<void(Job& job)>;

// On the window's thread: starts `work` on a thread of its own. `window`
// gets the job's messages. Returns null (the thread's last error set) when
// no thread could be made.
std::shared_ptr<Job> StartJob(HWND window, JobWork work, std::function<void(const JobProgress&)> showProgress);

// ---- On the job's thread ------------------------------------------------

bool JobCancelled(const Job& job);
void ReportStatusText(Job& job, int part, std::string text);
void ReportStatusLayout(Job& job, StatusLayout layout, std::uint32_t range = 0);
void ReportProgressPosition(Job& job, std::uint32_t position);
// Asks the user and waits for the answer: true for Yes (always false for a
// box that only tells).
bool AskAndWait(Job& job, const JobQuestion& question);
// The logic's prompts on the job's thread, each an AskAndWait.
UserPrompts JobPrompts(Job& job);
// The job's end: `finish` runs on the window's thread, which shows the
// progress reported before it first; returns once it has run. What the
// finish captured is let go of here, on the job's thread. A job whose work
// returns without handing over hands over nothing.
void HandOver(Job& job, std::function<void()> finish);

// ---- On the window's thread -----------------------------------------------

// Sets the cancel flag and the cancel event.
void CancelJob(Job& job);
// True from the start until the job's finish has run.
bool JobRunning(const Job* job);
// True once the job's thread has ended (or there is no job).
bool JobEnded(const Job* job);
// From now on the job's questions are answered No without a box.
void QuietJob(Job& job);
// Waits up to `timeout` ms for the job's thread to end, answering its
// questions and taking its hand-over meanwhile; other messages wait. True
// when it ended.
bool WaitForJob(const std::shared_ptr<Job>& job, DWORD timeout);
// Shows what the job reported and not yet shown, unless its finish has begun.
void ShowJobProgress(Job& job);
// A kJobMessage: shows the progress, answers the question or runs the
// finish, whichever it brings.
void HandleJobMessage(WPARAM wParam, LPARAM lParam);

// Inside a long finish, between its stages: answers the messages that other
// threads have sent meanwhile (only those: no input and no posted message
// comes in between), so that such a sender waits for one stage, not for
// the whole finish.
void AnswerSentMessages();

// The common way to show a job's progress: the texts and layouts on `bar`,
// the position on its progress bar.
struct StatusBar;
void ShowProgressOnStatusBar(StatusBar& bar, const JobProgress& progress);
