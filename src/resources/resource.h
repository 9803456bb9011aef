/* The program's resource, command and control ids.
 *
 * Plain C preprocessor only: this header is read by windres for the .rc files
 * and included by portable C++ code and tests, so it must not include
 * <windows.h> or anything else. Code and tests name these ids, never numbers.
 *
 * The push buttons OK (1) and Cancel (2) of the dialogs are the platform's
 * IDOK and IDCANCEL; they are repeated here under per-dialog names only where
 * a dialog gives them a meaning of its own (the exception dialog). */
#ifndef DROVEMARK_RESOURCE_H
#define DROVEMARK_RESOURCE_H

/* ------------------------------------------------------------ icon, cursor */
#define IDI_APP                     101  /* the program's icon, 16x16 and 32x32 */
#define IDCUR_HAND                  103  /* pointing hand over links */

/* ------------------------------------------------------------ menus */
#define IDR_MAIN_MENU               102  /* the menu bar */
#define IDR_CONTEXT_MENU            104  /* the list's pop-up menu (one pop-up) */
#define IDR_STOP_MENU               109  /* the menu bar while loading: "Stop" */

/* ------------------------------------------------------------ accelerators */
#define IDR_ACCELERATORS            103

/* ------------------------------------------------------------ bitmaps */
#define IDB_TOOLBAR                 104  /* strip of nine 16x16 images, 144x16, 16 colours */
#define IDB_SORT_ASCENDING          133  /* header arrow, triangle pointing up */
#define IDB_SORT_DESCENDING         134  /* header arrow, triangle pointing down */

/* Image indexes in the toolbar strip IDB_TOOLBAR. tools/make_assets.py reads
 * these lines to place each drawing, so the strip and the toolbar buttons
 * cannot drift apart. */
#define TOOLBAR_IMAGE_SIZE          16
#define TOOLBAR_IMAGE_COUNT         9
#define TBIMG_FIND                  0
#define TBIMG_SAVE                  1
#define TBIMG_COPY                  2
#define TBIMG_PROPERTIES            3
#define TBIMG_EXIT                  4
#define TBIMG_REFRESH               5
#define TBIMG_OPEN_LINK             6
#define TBIMG_COPY_FILES            7
#define TBIMG_ADVANCED_OPTIONS      8

/* ------------------------------------------------------------ dialogs */
#define IDD_PROPERTIES              105
#define IDD_EXCEPTION               107
#define IDD_COPY_FILES              109
#define IDD_ADVANCED_OPTIONS        110
#define IDD_ABOUT                   112
#define IDD_COLUMN_SETTINGS         1096

/* ------------------------------------------------------------ commands */
#define IDM_SAVE_SELECTED           40001  /* Save Selected Items, Ctrl+S */
#define IDM_EXIT                    40002
#define IDM_ABOUT                   40003
#define IDM_REFRESH                 40004  /* F5 */
#define IDM_SHOW_GRID_LINES         40005
#define IDM_HTML_REPORT_ALL         40006
#define IDM_SELECT_ALL              40007  /* Ctrl+A */
#define IDM_COPY_SELECTED           40008  /* Ctrl+C */
#define IDM_PROPERTIES              40009  /* Alt+Enter */
#define IDM_HTML_REPORT_SELECTED    40010
#define IDM_CHOOSE_COLUMNS          40011
#define IDM_AUTO_SIZE_COLUMNS       40012  /* Ctrl + keypad plus */
#define IDM_FIND                    40014  /* Ctrl+F */
#define IDM_DESELECT_ALL            40015  /* Ctrl+D */
#define IDM_SHOW_TOOLTIPS           40022
#define IDM_SHOW_TIME_IN_GMT        40023
#define IDM_COPY_CACHE_FILES        40025  /* F4 */
#define IDM_OPEN_LINK               40028  /* F6 */
#define IDM_ADVANCED_OPTIONS        40031
#define IDM_STOP                    40033  /* only in IDR_STOP_MENU */
#define IDM_DETAILS_PANE            40034  /* F8: the details pane below the list */
#define IDM_SAVE_EVIDENCE_RECORD    40035  /* the record of the evidence: hashes before and after a read */
#define IDM_RECOVER_DELETED_ROWS    40036  /* loads read every row the files hold: deleted, recovered, body files */

/* ------------------------------------------------------------ main window controls */
#define IDC_STATUS_BAR              257
#define IDC_TOOLBAR                 258
#define IDC_LIST_VIEW               259
#define IDC_DETAILS_TEXT            260  /* the details pane's read-only text */
#define IDC_DETAILS_PICTURE         261  /* the details pane's image of an image body */

/* ------------------------------------------------------------ dialog 105: properties */
#define IDC_PROPS_VALUE             1000  /* hidden pattern of every value field */
#define IDC_PROPS_LABEL             1001  /* hidden pattern of every label */

/* ------------------------------------------------------------ dialog 107: exception */
#define IDC_EXC_CONTINUE            1     /* ends the dialog with 1: go on */
#define IDC_EXC_TERMINATE           2     /* ends the dialog with 2: end the process */
#define IDC_EXC_COPY                3     /* default button: report to the clipboard */
#define IDC_EXC_REPORT              1002
#define IDC_EXC_HEADLINE            1003
#define IDC_EXC_ADVICE              1004

/* ------------------------------------------------------------ dialog 109: copy cache files */
#define IDC_COPY_FOLDER             1005
#define IDC_COPY_BROWSE             1006
#define IDC_COPY_NEW_NAME           1007
#define IDC_COPY_SITE_DIRS          1008
#define IDC_COPY_MODIFIED_TIME      1009

/* ------------------------------------------------------------ dialog 110: advanced options */
#define IDC_ADV_PATH_LABEL          1005
#define IDC_ADV_DEFAULT             1006
#define IDC_ADV_BROWSE              1007
#define IDC_ADV_PATH                1008
#define IDC_ADV_REMEMBER            1009

/* ------------------------------------------------------------ dialog 112: about */
#define IDC_ABOUT_TEXT              1002
#define IDC_ABOUT_HOME_PAGE         1004
#define IDC_ABOUT_TRANSLATION_LABEL 1005
#define IDC_ABOUT_TRANSLATOR        1006

/* ------------------------------------------------------------ dialog 1096: column settings */
#define IDC_COLS_HINT               1000
#define IDC_COLS_LIST               1001
#define IDC_COLS_WIDTH_LABEL        1002
#define IDC_COLS_MOVE_UP            1003
#define IDC_COLS_MOVE_DOWN          1004
#define IDC_COLS_WIDTH              1005
#define IDC_COLS_SHOW               1006
#define IDC_COLS_HIDE               1007
#define IDC_COLS_DEFAULT            1008

#endif /* DROVEMARK_RESOURCE_H */
