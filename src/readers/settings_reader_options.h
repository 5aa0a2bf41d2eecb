// What the readers are told of the settings: the one place where the
// settings record meets the readers' options, above both.
#pragma once

#include "readers/reader_options.h"
#include "settings/settings.h"

inline ReaderOptions ReaderOptionsOf(const Settings& settings) { return {settings.ReadModernTags != 0}; }
