/*
 * Answers and records message boxes through one of two State types chosen at compile time. Under
 * Windows the hook queues the answers and keeps what it saw, which Seen converts; elsewhere a
 * responder installed with the platform layer does both. That responder holds a raw pointer to the
 * State, so the destructor must uninstall it before the State is freed.
 */
#include "message_box_answers.h"

#include "platform/platform.h"

#ifdef _WIN32
#include "win32/message_box_hook.h"
#else
#include "platform/posix/message_box_responder.h"
#endif

namespace testing_support {

#ifdef _WIN32
struct BoxAnswers::State {
    MessageBoxHook hook{IDOK};
};

BoxAnswers::BoxAnswers(std::vector<int> answers) : state_(std::make_unique<State>()) {
    state_->hook.QueueAnswers(std::move(answers));
}

BoxAnswers::~BoxAnswers() = default;

std::vector<AnsweredBox> BoxAnswers::Seen() const {
    std::vector<AnsweredBox> seen;
    for (const SeenBox& box : state_->hook.Seen()) seen.push_back({box.caption, box.text});
    return seen;
}
#else
struct BoxAnswers::State {
    std::vector<int> answers;
    std::vector<AnsweredBox> seen;
};

BoxAnswers::BoxAnswers(std::vector<int> answers) : state_(std::make_unique<State>()) {
    state_->answers = std::move(answers);
    State* state = state_.get();
    platform::SetMessageBoxResponder([state](const platform::MessageBoxCall& call) -> int {
        state->seen.push_back({call.caption, call.text});
        if (!state->answers.empty()) {
            int answer = state->answers.front();
            state->answers.erase(state->answers.begin());
            return answer;
        }
        // The low four bits of the flags pick the button set, so the mask drops icon bits.
        return (call.flags & 0xF) == platform::kMbYesNo ? platform::kIdNo : platform::kIdOk;
    });
}

BoxAnswers::~BoxAnswers() { platform::SetMessageBoxResponder(nullptr); }

std::vector<AnsweredBox> BoxAnswers::Seen() const { return state_->seen; }
#endif

}  // namespace testing_support
