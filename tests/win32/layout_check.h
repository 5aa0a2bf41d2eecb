// Checks a window's layout as a person looks at it: every control lies within
// its parent, no two controls overlap (a group box holds a control whole or
// not at all), and every text of a label, button, check box, radio button or
// group box fits its control in the control's own font.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace testing_support {

// One line per fault, naming the control by its text or id. `dpi` is what the
// window is laid out for (the size of a check box's square follows it).
std::vector<std::string> LayoutFaults(HWND parent, int dpi);

}  // namespace testing_support
