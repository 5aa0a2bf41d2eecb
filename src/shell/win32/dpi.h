// The dots per inch a window is laid out for. The layout's sizes are given
// for 96 DPI and scaled to the window's DPI; the system's DPI calls are
// looked up at run time, as older systems lack them.
#pragma once

#include <windows.h>

// The system's DPI: the primary screen's at log-on.
int SystemDpi();
// The DPI of the monitor the window is on, or the system's.
int WindowDpi(HWND window);
// A length given for 96 DPI, at `dpi`.
inline int ScaleToDpi(int pixelsAt96, int dpi) { return MulDiv(pixelsAt96, dpi, 96); }

// Where the system would scale a dialog itself on a DPI change (per-monitor
// v2), it leaves this one to its owner's own scaling.
void LeaveDpiScalingToTheProgram(HWND dialog);
