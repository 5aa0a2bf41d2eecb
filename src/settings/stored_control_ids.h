// The radio buttons whose ids the settings store as values: PlaylistMode
// holds the ticked limit button, SizeMode the ticked size unit. Declared once
// here, as plain defines the resource compiler also reads, so the dialogs
// and the stored values cannot drift apart.
#pragma once

#define IDC_MODE_SONGS 1007
#define IDC_MODE_SIZE 1008
#define IDC_MODE_DURATION 1009

#define IDC_SIZE_BYTES 1202
#define IDC_SIZE_KB 1203
#define IDC_SIZE_MB 1204
#define IDC_SIZE_GB 1205
