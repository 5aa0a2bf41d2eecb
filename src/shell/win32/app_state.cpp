// The update worker's life as AppState records it, asked by the main window,
// the panel and the commands alike.
#include "shell/win32/app_state.h"

bool UpdateRunning(const AppState& state) {
    HANDLE worker = state.workerThread.load();
    return worker && !state.updateHandedOver && WaitForSingleObject(worker, 0) == WAIT_TIMEOUT;
}

// Waits for the worker to end, serving the messages it sends meanwhile (it
// waits for this thread to show its texts and to take its lists).
void WaitForWorker(AppState& state, DWORD timeout) {
    HANDLE worker = nullptr;
    HANDLE shared = state.workerThread.load();
    // The worker closes its own handle as it ends: wait on a copy.
    if (!shared || !DuplicateHandle(GetCurrentProcess(), shared, GetCurrentProcess(), &worker, SYNCHRONIZE,
                                    FALSE, 0))
        return;
    const DWORD start = GetTickCount();
    for (;;) {
        const DWORD spent = GetTickCount() - start;
        if (spent >= timeout) break;
        DWORD woke = MsgWaitForMultipleObjects(1, &worker, FALSE, timeout - spent, QS_SENDMESSAGE);
        if (woke != WAIT_OBJECT_0 + 1) break;
        MSG message;
        PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    CloseHandle(worker);
}
