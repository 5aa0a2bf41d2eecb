// The command ids of the lists' pop-up menus and the panel's menu, declared
// once: the resource header includes this file, so the program's resources,
// the shell and the menu logic use the same numbers. Plain defines, because
// the resource compiler reads this file too.
#pragma once

#define IDM_VIEW_AGGREGATE 40003
#define IDM_DELETE_TITLES 40006
#define IDM_VIEW_PLAYLIST 40007
#define IDM_CHECK_TUNES 40008
#define IDM_UNCHECK_TUNES 40009
#define IDM_SELECT_ALL_TUNES 40010
#define IDM_CHECK_GENRES 40011
#define IDM_UNCHECK_GENRES 40012
#define IDM_SELECT_ALL_GENRES 40013
#define IDM_CHECK_ARTISTS 40014
#define IDM_UNCHECK_ARTISTS 40015
#define IDM_SELECT_ALL_ARTISTS 40016
#define IDM_AUDIO_INFO 40018
#define IDM_VIEW_MANUAL_SELECTIONS 40019
#define IDM_PLAY_SELECTED 40025
