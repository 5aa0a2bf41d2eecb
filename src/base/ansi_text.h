// UTF-8 text from tags turned into the ANSI code page the program keeps its
// texts in. The decoding is done here, the same on every build; the step to
// the code page goes through the platform seam, without look-alikes.
#pragma once

#include <string>
#include <string_view>

// The UTF-8 bytes as ANSI text: each character the code page lacks, and each
// ill-formed sequence (as much of it as could start a character), becomes
// '?'; a character beyond the 16-bit range becomes one '?'.
std::string Utf8ToAnsi(std::string_view utf8);
