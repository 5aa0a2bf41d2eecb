// Answers the message boxes a test provokes: a CBT hook sees each box as it
// is activated, records its caption, text and buttons, and presses the
// button the test chose. Install it on the thread that shows the boxes.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace testing_support {

struct SeenBox {
    std::string caption;
    std::string text;
    HWND owner = nullptr;
};

class MessageBoxHook {
public:
    // `answer` is the id of the button to press (IDOK, IDYES, IDNO, ...).
    explicit MessageBoxHook(int answer = IDOK);
    ~MessageBoxHook();
    MessageBoxHook(const MessageBoxHook&) = delete;
    MessageBoxHook& operator=(const MessageBoxHook&) = delete;

    void SetAnswer(int answer) { answer_ = answer; }
    // Answers for the coming boxes, in order; after them `answer` applies.
    void QueueAnswers(std::vector<int> answers) { queued_ = std::move(answers); }
    const std::vector<SeenBox>& Seen() const { return seen_; }

private:
    static LRESULT CALLBACK OnCbt(int code, WPARAM wParam, LPARAM lParam);
    static void CALLBACK OnTimer(HWND window, UINT, UINT_PTR id, DWORD);
    HHOOK hook_ = nullptr;
    int answer_;
    std::vector<int> queued_;
    std::vector<SeenBox> seen_;
};

}  // namespace testing_support
