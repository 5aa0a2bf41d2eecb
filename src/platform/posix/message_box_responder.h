// On POSIX there is no screen: message boxes go to a responder that tests
// install to see the box and choose the answer.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

struct MessageBoxCall {
    std::string text;
    std::string caption;
    std::uint32_t flags;
};

// Without a responder a box is answered with OK (or No for a question).
using MessageBoxResponder = std::function<int(const MessageBoxCall&)>;
void SetMessageBoxResponder(MessageBoxResponder responder);

}  // namespace platform
