// Resource ids of the audio information dialog.
#pragma once

#include "resource.h"  // IDD_AUDIO_INFO

// The list box holding the report lines.
#define IDC_REPORT_LIST 1400
