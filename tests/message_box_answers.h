// Answers the message boxes a test provokes on either floor: the responder on
// POSIX, the CBT hook under Windows. Each box's caption and text are kept.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace testing_support {

struct AnsweredBox {
    std::string caption;
    std::string text;
};

class BoxAnswers {
public:
    // The queued answers go to the coming boxes in order; later boxes get OK
    // (a question: anything but Yes).
    explicit BoxAnswers(std::vector<int> answers = {});
    ~BoxAnswers();
    BoxAnswers(const BoxAnswers&) = delete;
    BoxAnswers& operator=(const BoxAnswers&) = delete;

    std::vector<AnsweredBox> Seen() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace testing_support
