// UTF-8 text from tags turned into the ANSI code page the program keeps its
// texts in. The decoding is done here, the same on every build; the step to
// the code page goes through the platform seam, without look-alikes.
#pragma once

#include <string>
#include <string_view>

// The UTF-8 bytes as ANSI text: each character the code page lacks, and each
// ill-formed sequence (as much of it as could start a character), becomes
// '?'; a character beyond the 16-bit range becomes one '?' unless the code
// page is UTF-8, which holds it.
std::string Utf8ToAnsi(std::string_view utf8);

// A tag's UTF-8 text as the readers keep it: taken as it stands by the
// literal rules in a legacy code page, as before, and through Utf8ToAnsi
// with current tag forms or where the ANSI code page is UTF-8 (so that it
// is well-formed there).
std::string Utf8TagText(std::string text, bool modernTags);
