// The recording user of the logic's tests.
#include "prompt_recorder.h"

#include "base/system_error_text.h"

namespace testing_support {

// The callbacks are static, so they reach the recorder through the context pointer, here `this`;
// the recorder must outlive every use of the returned record.
UserPrompts PromptRecorder::Prompts() { return {this, &OnSystemError, &OnFileError, &OnQuestion, &OnWarning}; }

// Returns a copy made under the lock, so a test can walk it while another thread adds boxes.
std::vector<SeenPrompt> PromptRecorder::Seen() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return seen_;
}

void PromptRecorder::OnSystemError(void* context, std::uint32_t code) {
    auto* self = static_cast<PromptRecorder*>(context);
    std::lock_guard<std::mutex> lock(self->mutex_);
    self->seen_.push_back({PromptKind::SystemError, SystemErrorText(code), code});
}

void PromptRecorder::OnFileError(void* context, std::uint32_t code, const std::string& path) {
    auto* self = static_cast<PromptRecorder*>(context);
    std::lock_guard<std::mutex> lock(self->mutex_);
    // Filed under the same kind as a plain system error; only the text tells the two apart.
    self->seen_.push_back({PromptKind::SystemError, FileErrorText(code, path), code});
}

bool PromptRecorder::OnQuestion(void* context, const std::string& question) {
    auto* self = static_cast<PromptRecorder*>(context);
    std::lock_guard<std::mutex> lock(self->mutex_);
    self->seen_.push_back({PromptKind::Question, question});
    // With answers {kYes}, the first question takes the queue's front and returns true; the second
    // finds it empty and returns false, yet both are recorded.
    if (self->answers_.empty()) return false;
    bool answer = self->answers_.front();
    self->answers_.erase(self->answers_.begin());
    return answer;
}

void PromptRecorder::OnWarning(void* context, const std::string& text) {
    auto* self = static_cast<PromptRecorder*>(context);
    std::lock_guard<std::mutex> lock(self->mutex_);
    // The code keeps its default of 0.
    self->seen_.push_back({PromptKind::Warning, text});
}

}  // namespace testing_support
