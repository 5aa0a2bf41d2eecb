// The job runner: a job's thread, its three messages and the window's side.
#include "shell/win32/job_runner.h"

#include <utility>

#include "shell/win32/error_box.h"
#include "shell/win32/status_bar.h"

namespace {

// Posts `kind` to the job's window with a reference to the job that the
// message owns; false when the window takes no messages any more.
bool Post(Job& job, JobMessageKind kind) {
    // Null once the last owner has let go of the job; then there is nothing left to post for.
    std::shared_ptr<Job> self = job.self.lock();
    if (!self || !job.window) return false;
    // The message carries its own counted reference, so the job outlives the time in the queue;
    // HandleJobMessage takes it over and frees it.
    auto* carried = new std::shared_ptr<Job>(std::move(self));
    if (PostMessageA(job.window, kJobMessage, static_cast<WPARAM>(kind), reinterpret_cast<LPARAM>(carried)))
        return true;
    delete carried;
    return false;
}

// Adds to the pending progress and posts a message while none is on its way.
template <typename Change>
void Report(Job& job, Change change) {
    // Of three reports made before the window gets to them, the first posts and the other two only
    // add to the pending progress; ShowJobProgress clears the flag as it takes all three.
    bool post = false;
    {
        std::lock_guard<std::mutex> hold(job.lock);
        change(job.progress);
        post = !job.progressPosted;
        job.progressPosted = true;
    }
    if (post && !Post(job, JobMessageKind::Progress)) {
        std::lock_guard<std::mutex> hold(job.lock);
        // Without this reset no later report would post again.
        job.progressPosted = false;
    }
}

bool Taken(Job& job) {
    std::lock_guard<std::mutex> hold(job.lock);
    return job.taken;
}

// Shows the box of `question`, owned by `owner`: true for Yes.
bool ShowQuestion(HWND owner, const JobQuestion& question) {
    const UserPrompts user = WindowPrompts(owner);
    switch (question.kind) {
        case JobQuestion::Kind::SystemError: user.showSystemError(user.context, question.code); return false;
        case JobQuestion::Kind::YesNo: return AskYesNo(user, question.text);
        case JobQuestion::Kind::Warning: Warn(user, question.text); return false;
    }
    return false;
}

void AnswerQuestion(Job& job) {
    JobQuestion question;
    bool quiet = false;
    {
        std::lock_guard<std::mutex> hold(job.lock);
        // The same question can arrive twice, by its message and through WaitForJob's attention
        // event; whichever comes second finds it taken and does nothing.
        if (!job.question || job.questionTaken) return;
        // Copied so that the lock is free while the box is open, which may take as long as the
        // user likes.
        question = *job.question;
        job.questionTaken = true;
        quiet = job.quiet;
    }
    ShowJobProgress(job);  // what the job reported before it asked
    const bool yes = !quiet && ShowQuestion(job.window, question);
    {
        std::lock_guard<std::mutex> hold(job.lock);
        job.answer = yes;
        job.answered = true;
    }
    job.changed.notify_all();
}

// Runs the job's finish on the calling thread, once, whether its message or WaitForJob gets here
// first, and then wakes HandOver.
void TakeHandOver(Job& job) {
    ShowJobProgress(job);  // what the job reported before its end
    std::function<void()> finish;
    {
        std::lock_guard<std::mutex> hold(job.lock);
        if (!job.handedOver || job.taken) return;
        // Set before the finish runs: a nested call made from within it returns at once, and
        // progress still being shown stops.
        job.taken = true;
        finish = std::move(job.finish);
        job.progress = JobProgress();
    }
    // An exception must not skip the steps below, or HandOver would wait forever for `finished`.
    try {
        if (finish) finish();
    } catch (...) {
    }
    {
        // The finish goes back to the job, whose thread lets go of what it holds.
        std::lock_guard<std::mutex> hold(job.lock);
        job.finish = std::move(finish);
        job.finished = true;
    }
    job.changed.notify_all();
}

// Allocated by StartJob and owned by the new thread once that exists; its reference keeps the job
// alive while the thread runs.
struct JobThreadStart {
    std::shared_ptr<Job> job;
    JobWork work;
};

DWORD WINAPI RunJob(void* parameter) {
    std::unique_ptr<JobThreadStart> start(static_cast<JobThreadStart*>(parameter));
    Job& job = *start->job;
    try {
        start->work(job);
    } catch (...) {
    }
    start->work = nullptr;  // what the work holds goes here, not on the window's thread
    bool handedOver = false;
    {
        std::lock_guard<std::mutex> hold(job.lock);
        handedOver = job.handedOver;
    }
    // Work that returned or threw without handing over gets an empty finish, so that JobRunning
    // still turns false.
    if (!handedOver) HandOver(job, {});
    job.ended = true;
    return 0;
}

}  // namespace

Job::Job() {
    // Manual reset: once cancelled it stays signalled, for each wait that follows.
    cancelEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    // Auto reset: a wait that sees it consumes it, and two signals before that wait merge into
    // one.
    attention = CreateEventA(nullptr, FALSE, FALSE, nullptr);
}

Job::~Job() {
    // Closing the handle does not end the thread, so the last reference may also go on the job's
    // own thread.
    if (thread) CloseHandle(thread);
    if (cancelEvent) CloseHandle(cancelEvent);
    if (attention) CloseHandle(attention);
}

// Returns null when the thread cannot be created, with the reason left in the last error for the
// caller.
std::shared_ptr<Job> StartJob(HWND window, JobWork work, std::function<void(const JobProgress&)> showProgress) {
    auto job = std::make_shared<Job>();
    job->window = window;
    job->self = job;
    job->showProgress = std::move(showProgress);
    auto* start = new JobThreadStart{job, std::move(work)};
    // Started suspended so that the handle is set before the job can end.
    HANDLE thread = CreateThread(nullptr, 0, RunJob, start, CREATE_SUSPENDED, nullptr);
    if (!thread) {
        // Kept across the delete, which may run calls that change the last error.
        const DWORD error = GetLastError();
        delete start;
        SetLastError(error);
        return nullptr;
    }
    job->thread = thread;
    ResumeThread(thread);
    return job;
}

// ---- The job's side -----------------------------------------------------------

bool JobCancelled(const Job& job) { return job.cancel.load() != 0; }

void ReportStatusText(Job& job, int part, std::string text) {
    Report(job, [&](JobProgress& progress) {
        JobStatusStep step;
        step.kind = JobStatusStep::Kind::Text;
        step.part = part;
        step.text = std::move(text);
        progress.steps.push_back(std::move(step));
    });
}

void ReportStatusLayout(Job& job, StatusLayout layout, std::uint32_t range) {
    Report(job, [&](JobProgress& progress) {
        JobStatusStep step;
        step.kind = JobStatusStep::Kind::Layout;
        step.layout = layout;
        step.range = range;
        progress.steps.push_back(std::move(step));
        // A position reported before a new layout belongs to the bar it replaces.
        progress.position.reset();
    });
}

void ReportProgressPosition(Job& job, std::uint32_t position) {
    // Only the latest position is kept: 10, 11 and 12 reported before the window looks show as 12
    // alone, while texts and layouts are all kept in order.
    Report(job, [&](JobProgress& progress) { progress.position = position; });
}

// Blocks the job's thread until the window's side has answered. False means No, but also a quiet
// job or a window that takes no messages.
bool AskAndWait(Job& job, const JobQuestion& question) {
    {
        std::lock_guard<std::mutex> hold(job.lock);
        if (job.quiet) return false;
        job.question = question;
        job.questionTaken = false;
        job.answered = false;
    }
    // Wakes a window's thread that sits in WaitForJob and so would not fetch the posted message.
    SetEvent(job.attention);
    bool answer = false;
    if (Post(job, JobMessageKind::Question)) {
        std::unique_lock<std::mutex> hold(job.lock);
        // The condition is tested before sleeping, so an answer given between the post and this
        // line is not missed.
        job.changed.wait(hold, [&] { return job.answered; });
        answer = job.answer;
    }
    std::lock_guard<std::mutex> hold(job.lock);
    // A question message still in the queue after WaitForJob has answered finds no question and
    // does nothing.
    job.question.reset();
    job.questionTaken = false;
    return answer;
}

namespace {

Job& JobOf(void* context) { return *static_cast<Job*>(context); }

void AskSystemError(void* context, std::uint32_t code) {
    JobQuestion question;
    question.kind = JobQuestion::Kind::SystemError;
    question.code = code;
    AskAndWait(JobOf(context), question);
}

bool AskJobYesNo(void* context, const std::string& text) {
    JobQuestion question;
    question.kind = JobQuestion::Kind::YesNo;
    question.text = text;
    return AskAndWait(JobOf(context), question);
}

void AskWarning(void* context, const std::string& text) {
    JobQuestion question;
    question.kind = JobQuestion::Kind::Warning;
    question.text = text;
    AskAndWait(JobOf(context), question);
}

}  // namespace

UserPrompts JobPrompts(Job& job) { return {&job, &AskSystemError, &AskJobYesNo, &AskWarning}; }

// Gives the window's thread the job's result as a function to run there and blocks until it has
// run. Only the first call counts; a later one returns at once and its finish is dropped.
void HandOver(Job& job, std::function<void()> finish) {
    {
        std::lock_guard<std::mutex> hold(job.lock);
        if (job.handedOver) return;
        job.finish = std::move(finish);
        job.handedOver = true;
    }
    SetEvent(job.attention);
    std::function<void()> leftOver;
    if (Post(job, JobMessageKind::HandOver)) {
        std::unique_lock<std::mutex> hold(job.lock);
        job.changed.wait(hold, [&] { return job.finished; });
        // Takes back the finish that TakeHandOver returned, so that what it still holds is
        // destroyed on this thread.
        leftOver = std::move(job.finish);
    } else {
        // No window takes it any more: nothing is shown.
        std::lock_guard<std::mutex> hold(job.lock);
        leftOver = std::move(job.finish);
        // Marked taken so that a later wake of WaitForJob does not take it again.
        job.taken = true;
        job.finished = true;
    }
    leftOver = nullptr;  // outside the lock: it may hold a whole image
}

// ---- The window's side -----------------------------------------------------

void CancelJob(Job& job) {
    // The flag serves work that polls JobCancelled, the event work that waits. Neither stops the
    // thread: the job runs on until its work notices.
    job.cancel = 1;
    SetEvent(job.cancelEvent);
}

bool JobRunning(const Job* job) {
    if (!job) return false;
    std::lock_guard<std::mutex> hold(job->lock);
    // Turns false once the hand-over is done, while the thread may still be freeing what was
    // replaced; JobEnded tells when that is over too.
    return !job->finished;
}

bool JobEnded(const Job* job) { return !job || job->ended.load(); }

void QuietJob(Job& job) {
    std::lock_guard<std::mutex> hold(job.lock);
    // Questions asked from now on, and one not yet taken, get No without a box; a box already open
    // stays.
    job.quiet = true;
}

// Call on the window's thread: questions, progress and the finish run on the caller while it
// waits. True means the thread has ended, or that there was none.
bool WaitForJob(const std::shared_ptr<Job>& job, DWORD timeout) {
    if (!job || !job->thread) return true;
    // The thread comes first because the lowest signalled index is returned, so its end wins over
    // attention.
    HANDLE handles[] = {job->thread, job->attention};
    const DWORD start = GetTickCount();
    for (;;) {
        DWORD left = INFINITE;
        if (timeout != INFINITE) {
            // Unsigned subtraction survives the tick count's wrap: from 0xFFFFFFF0 to 0x10 gives
            // 32 ms.
            const DWORD spent = GetTickCount() - start;
            if (spent >= timeout) return false;
            left = timeout - spent;
        }
        const DWORD woke = WaitForMultipleObjects(2, handles, FALSE, left);
        if (woke == WAIT_OBJECT_0) return true;
        if (woke != WAIT_OBJECT_0 + 1) return false;
        // The event does not tell which of the two is pending, so both are tried; each returns
        // early if it has nothing to take.
        AnswerQuestion(*job);
        TakeHandOver(*job);
    }
}

void ShowJobProgress(Job& job) {
    // Showing a step may dispatch messages and lead back here. The nested call only asks for
    // another round, which keeps the steps in order. Both flags are used without the lock, so this
    // belongs to one thread.
    if (job.showing) {
        job.showAgain = true;
        return;
    }
    job.showing = true;
    do {
        job.showAgain = false;
        JobProgress progress;
        {
            std::lock_guard<std::mutex> hold(job.lock);
            progress = std::move(job.progress);
            job.progress = JobProgress();
            // Cleared together with taking the progress, so a report made from here on posts a new
            // message.
            job.progressPosted = false;
            if (job.taken) break;
        }
        if (!job.showProgress) continue;
        for (JobStatusStep& step : progress.steps) {
            // Checked before each step, as showing the one before may have let the hand-over in;
            // older progress must not overwrite what the finish has shown.
            if (Taken(job)) break;
            JobProgress one;
            one.steps.push_back(std::move(step));
            job.showProgress(one);
        }
        // Shown after the steps, since a position that survived ReportStatusLayout belongs to the
        // newest layout.
        if (progress.position && !Taken(job)) {
            JobProgress position;
            position.position = progress.position;
            job.showProgress(position);
        }
    } while (job.showAgain);
    job.showing = false;
}

void HandleJobMessage(WPARAM wParam, LPARAM lParam) {
    // Takes over the reference Post allocated and frees it on each way out, so a message must be
    // handled exactly once; the job may be destroyed here.
    std::unique_ptr<std::shared_ptr<Job>> carried(reinterpret_cast<std::shared_ptr<Job>*>(lParam));
    if (!carried || !*carried) return;
    Job& job = **carried;
    switch (static_cast<JobMessageKind>(wParam)) {
        case JobMessageKind::Progress: ShowJobProgress(job); break;
        case JobMessageKind::Question: AnswerQuestion(job); break;
        case JobMessageKind::HandOver: TakeHandOver(job); break;
    }
}

void AnswerSentMessages() {
    MSG message;
    // Peeking delivers messages sent by other threads as a side effect, while posted ones stay in
    // the queue; the result is not needed.
    PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
}

void ShowProgressOnStatusBar(StatusBar& bar, const JobProgress& progress) {
    for (const JobStatusStep& step : progress.steps) {
        if (step.kind == JobStatusStep::Kind::Text)
            SetStatusText(bar, step.part, step.text.c_str());
        else
            ApplyStatusLayout(bar, step.layout, step.range);
    }
    if (progress.position) SetProgressPos(bar, *progress.position);
}
