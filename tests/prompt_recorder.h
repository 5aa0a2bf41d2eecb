// A user for the logic's tests: records every box the logic asks the shell
// to show and answers its questions from a queue.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "base/user_prompts.h"

namespace testing_support {

inline constexpr bool kYes = true;
inline constexpr bool kNo = false;

enum class PromptKind { SystemError, Question, Warning };

struct SeenPrompt {
    PromptKind kind;
    std::string text;        // the system error box: SystemErrorText(code), or FileErrorText about a file
    std::uint32_t code = 0;  // the system error box's code
};

class PromptRecorder {
public:
    // The queued answers go to the coming questions in order; later
    // questions are answered No.
    explicit PromptRecorder(std::vector<bool> answers = {}) : answers_(std::move(answers)) {}
    PromptRecorder(const PromptRecorder&) = delete;
    PromptRecorder& operator=(const PromptRecorder&) = delete;

    // The record to hand the logic; it refers to this recorder.
    UserPrompts Prompts();
    std::vector<SeenPrompt> Seen() const;

private:
    static void OnSystemError(void* context, std::uint32_t code);
    static void OnFileError(void* context, std::uint32_t code, const std::string& path);
    static bool OnQuestion(void* context, const std::string& question);
    static void OnWarning(void* context, const std::string& text);

    mutable std::mutex mutex_;  // an update may report from its worker thread
    std::vector<bool> answers_;
    std::vector<SeenPrompt> seen_;
};

}  // namespace testing_support
