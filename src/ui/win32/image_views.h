// The list views and status bar as the image edits and the library update
// reach them: the ImageViews callbacks filled with the shell's own calls.
// Every callback does its work on the user-interface thread, so the update
// worker may call them as well.
#pragma once

#include "app/win32/app_state.h"
#include "library/aggregation.h"

ImageViews ShellImageViews(AppState& state);

// The three aggregation settings of `state`, for the image edits.
AggregationSettings ShellAggregationSettings(AppState& state);
