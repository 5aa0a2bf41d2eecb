// Drives a modal dialog from inside its own message loop: a thread timer
// finds the dialog by its caption and runs the test's steps on it, one step
// per tick, so each step sees what the previous one caused.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace testing_support {

class DialogDriver {
public:
    using Step = std::function<void(HWND dialog)>;
    // Starts the timer; the steps run once a window of the calling thread
    // captioned `caption` is visible.
    DialogDriver(std::string caption, std::vector<Step> steps);
    ~DialogDriver();
    DialogDriver(const DialogDriver&) = delete;
    DialogDriver& operator=(const DialogDriver&) = delete;

    // Every step ran.
    bool Finished() const { return next_ == steps_.size(); }

private:
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD);
    std::string caption_;
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    UINT_PTR timer_ = 0;
};

// Sends a click of the button `id` of `dialog`, as BM_CLICK does for a user.
void ClickDialogButton(HWND dialog, int id);

}  // namespace testing_support
