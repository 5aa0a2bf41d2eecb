// The readers as the update and the drop handler use them: the extension
// dispatch, and the error box, once per file, for a file whose reading a
// reader gave up on with a system error.
#pragma once

#include <windows.h>

#include "base/user_prompts.h"
#include "library/image_editing.h"
#include "readers/reader_framework.h"

// The box is owned by `owner` and shown on its thread, whichever thread reads.
Recogniser FileRecogniser(HWND owner, const ReaderOptions& options);

// The same with the box shown to `user`.
bool RecogniseFile(platform::FileHandle file, TuneRecord& record, const UserPrompts& user,
                   const ReaderOptions& options);
