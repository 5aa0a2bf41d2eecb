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
#define IDD_UPDATE_NOTICE 120
#define IDB_UPDATE 121
#define IDR_MANIFEST 1
