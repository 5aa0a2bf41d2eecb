// The image edits' view callbacks filled with the panel's list views: the
// tunes list's genre column, the genres list's rows and the status bar.
// Every callback does its work on the user-interface thread, so the update
// worker may call them as well.
#pragma once

#include "app/win32/app_state.h"
#include "library/aggregation.h"

ImageViews AggregationViews(AppState& state);
