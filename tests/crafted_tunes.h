// Tiny crafted "audio" files for the update and editing tests, and a
// recogniser that stands in for the readers: a file whose bytes are
// "TUNE|<type>|<genre>|<artist>" is recognised with those values (an empty
// genre or artist files no tag); anything else is declined.
#pragma once

#include <atomic>
#include <string>

#include "library/library_model.h"
#include "platform/platform.h"

namespace testing_support {

std::string CraftedTune(const std::string& genre, const std::string& artist, AudioType type = kAudioMp3);

// The stand-in reader; counts its calls in `calls` when given.
bool RecogniseCraftedTune(platform::FileHandle file, TuneRecord& record, std::atomic<int>* calls = nullptr);

}  // namespace testing_support
