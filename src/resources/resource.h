// Resource ids of Corvinel: dialogs, menus, strings, icon and bitmaps.
#pragma once

#define IDS_WINDOW_TITLE 101
#define IDS_WINDOW_CLASS 102
#define IDM_MAIN_MENU 101
#define IDD_MAIN_PANEL 103
#define IDI_CORVINEL 104
#define IDD_ABOUT 105
#define IDD_GLOBAL_OPTIONS 107
#define IDB_ABOUT 108
#define IDD_PLAYLIST_NAME 111
#define IDB_LOGO 112
#define IDD_PLAYLIST_OPTIONS 113
#define IDD_AUDIO_INFO 114
#define IDD_MANUAL_SELECTIONS 115
#define IDB_CHECK 116
#define IDD_AGGREGATE_GENRES 117
#define IDD_MORE_PLAYLIST_OPTIONS 118
#define IDD_UPDATE_NOTICE 120
#define IDB_UPDATE 121
#define IDR_MANIFEST 1

// Controls of the main panel (IDD_MAIN_PANEL).
#define IDC_TUNES_LIST 1000
#define IDC_GENRES_LIST 1001
#define IDC_ARTISTS_LIST 1002
#define IDC_MUSIC_DIRECTORY 1003
#define IDC_UPDATE_LIBRARY 1004
#define IDC_CANCEL_UPDATE 1005
#define IDC_BROWSE_MUSIC 1006
#define IDC_LIMIT 1010
#define IDC_GENERATE 1011
#define IDC_COPY_TUNES 1012
#define IDC_PLAYLIST_DIRECTORY 1013
#define IDC_LIMIT_UNIT 1016
#define IDC_SUMMARY 1017
#define IDC_BROWSE_PLAYLIST 1018
#define IDC_RELATIVE_PATHS 1019
#define IDC_HELP_LINE 1020
// The panel's group boxes that its layout reads or moves.
#define IDC_LIBRARY_GROUP 1021
#define IDC_OPTIONS_GROUP 1022
#define IDC_LOGO_OUTER_FRAME 1023
#define IDC_LOGO_FRAME 1024
#define IDC_LOGO 1301
// The limit mode buttons, whose ids PlaylistMode stores.
#include "settings/stored_control_ids.h"

// The "Enter Playlist Name" dialog (IDD_PLAYLIST_NAME).
#define IDC_PLAYLIST_NAME 1015

// Commands of IDM_MAIN_MENU; their help texts are the strings of the same numbers.
#define IDM_EXIT 40001
#define IDM_ABOUT 40002
#define IDM_OPTIONS 40017
#define IDM_CHECK_VERSION 40020

// The lists' and the panel's pop-up menu commands; IDM_VIEW_PLAYLIST is also
// on IDM_MAIN_MENU.
#include "views/command_ids.h"

#define IDS_PANEL_HELP 5000
#define IDS_EMPTY_IMAGE 40022
#define IDS_NO_AUDIO_FILES 40021

// "Global Options" (IDD_GLOBAL_OPTIONS). The static texts carry ids of their own so
// that a message-box answering hook never takes a dialog for a message box.
#define IDC_UPDATE_REMINDER 1100
#define IDC_NUMBER_OF_DAYS 1101
#define IDC_LOG_LIBRARY 1102
#define IDC_ENABLE_AGGREGATION 1103
#define IDC_AGGREGATE_SIZE 1104
#define IDC_AGGREGATE_NAME 1105
#define IDC_MAINTAIN_SELECTIONS 1106
#define IDC_UPDATED_VERSION 1107
#define IDC_VERSION_DAYS 1108
#define IDC_READ_MODERN_TAGS 1109
#define IDC_GLOBAL_TEXT_FIRST 1110
#define IDC_GLOBAL_TEXT_LAST 1119

// "Playlist Options" (IDD_PLAYLIST_OPTIONS).
#define IDC_PROMPT_FOR_PLAYLIST 1200
#define IDC_DEFAULT_PLAYLIST 1201
// The size unit buttons (stored_control_ids.h), whose ids SizeMode stores.
#define IDC_RANDOMIZE_SELECTIONS 1206
#define IDC_ALLOW_DUPLICATES 1207
#define IDC_PLAYLIST_TEXT_FIRST 1210
#define IDC_PLAYLIST_TEXT_LAST 1219

// "More Playlist Options" (IDD_MORE_PLAYLIST_OPTIONS).
#define IDC_FIT_LIMIT 1500
#define IDC_SPREAD_ARTISTS 1501
#define IDC_MAX_PER_ARTIST 1502
#define IDC_AVOID_RECENT 1503
#define IDC_EXTENDED_M3U 1504
#define IDC_RELATIVE_TO_MUSIC 1505
#define IDC_RELATIVE_TO_PLAYLIST 1506
#define IDC_FORWARD_SLASHES 1507
#define IDC_DEVICE_NAMES 1508
#define IDC_MORE_PLAYLIST_TEXT_FIRST 1510
#define IDC_MORE_PLAYLIST_TEXT_LAST 1519

// About (IDD_ABOUT).
#define IDC_ABOUT_HOME 1300
#define IDC_ABOUT_PICTURE 1301
#define IDC_ABOUT_MAIL 1302
#define IDC_ABOUT_LINE 1303
#define IDC_ABOUT_VERSION 1304
#define IDC_ABOUT_TEXT_FIRST 1310
#define IDC_ABOUT_TEXT_LAST 1319

// "Manually Selected Songs" (IDD_MANUAL_SELECTIONS) and "Genre(s) in Aggregate" (IDD_AGGREGATE_GENRES).
#define IDC_SELECTIONS_LIST 1000
#define IDC_AGGREGATE_LIST 1001
#define IDC_DIALOG_EXPLANATION 1320
