// The manual selections and random picks when a playlist option steers them:
// FitLimit keeps a size or duration limit, MaxPerArtist caps each artist,
// AvoidRecent leaves out the tunes of the last playlists. With none of them
// the plain picks of playlist_selection.cpp run, draw for draw as ever.
#pragma once

#include <vector>

#include "base/user_prompts.h"
#include "library/library_model.h"
#include "playlist/recent_playlists.h"
#include "settings/settings.h"

struct Selection;

// Whether the limit is kept: FitLimit in size or duration mode.
bool KeepsLimit(const Settings& settings);
// Whether any option steers the picks (a history counts only when it holds a playlist).
bool PicksSteered(const Settings& settings, const RecentPlaylists* recent);

// Takes the manual selections in the order ticked. One that does not fit a
// kept limit, or whose artist has MaxPerArtist entries already, is passed
// over; the history leaves none out.
void TakeSteeredManualSelections(Selection& selection, const SelectionList& manualSelections,
                                 const Settings& settings);

// The random picks from `pool` (seeded already). Without duplicates a tune is
// drawn at most once; an artist at its cap, or a tune that no longer fits the
// kept limit, is left out of the later draws. The tunes of recent playlists
// come after every other tune, the oldest playlist's first, and are counted
// in `selection.usedAgain`.
void PickSteered(const UserPrompts& user, Selection& selection, const std::vector<const TuneRecord*>& pool,
                 bool duplicates, const Settings& settings, const RecentPlaylists* recent);
