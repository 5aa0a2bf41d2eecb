// The strict conversion to the ANSI code page, beside WideToAnsi of
// platform.h: Windows gives some units the code page lacks a look-alike it
// holds (its "best fit": U+0100 becomes 'A', U+2212 '-'), which the POSIX
// side cannot know. Here every such unit becomes '?', so both sides give the
// same bytes. The conversions that came with the current tag forms use it;
// the older ones keep WideToAnsi's bytes.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

std::string WideToAnsiStrict(const char16_t* text, std::size_t count);

}  // namespace platform
