#pragma once
// The suite's file and folder choosers and the small file functions around them. Programs and
// libraries import these by name, so they keep plain C linkage.
//
// Texts are UTF-16; the name and folder buffers hold MAX_PATH (260) characters with the
// terminating zero. Device paths are written with "\"; a folder has no trailing backslash and
// the root is the empty text.

#include "platform/core/types.h"

#define FILEPICK_API extern "C" __attribute__((visibility("default")))

// The file chooser. name: on entry a name or pattern whose last "." starts the extension
// ("*.frm"); folder: a folder, or a path ending in a file name that becomes the typed name.
// filter: "|"-separated file types, each ending in its pattern, "出力ﾌｫｰﾑﾌｧｲﾙ(*.frm)".
// 0 when a file was chosen (folder and name then hold it), 1 when the user cancelled (both
// unchanged).
FILEPICK_API int JFileListOpen(WCHAR* name, WCHAR* folder, const WCHAR* filter);
// As JFileListOpen for a file to write; with overwrite non-zero an existing file is only taken
// after the user agreed to overwrite it.
FILEPICK_API int JFileListSave(int overwrite, WCHAR* name, WCHAR* folder, const WCHAR* filter);

// The folder chooser: 0 when confirmed (folder holds the folder shown), 1 when cancelled.
FILEPICK_API int JFolderList(WCHAR* folder);

// 0 when a file (not a folder) of that path exists, else -1. A path with wildcards names no file.
FILEPICK_API int AccessFile(const WCHAR* path);
// 0 when a file of that path can be created, -1 when not. Creates and deletes a file only where
// nothing exists yet: an existing file is left untouched and answers 0, a folder -1.
FILEPICK_API int CheckFileName(const WCHAR* path);
// Free space available to the caller on the volume that holds the folder, in kilobytes; 0 when
// it cannot be told.
FILEPICK_API double GetCardFreeSize(const WCHAR* path);
// 0 when the memory card folder exists, else -1.
FILEPICK_API int CheckCardDrive(void);
// Copies the memory card folder "\ﾒﾓﾘ ｶｰﾄﾞ" into name (10 characters with the zero).
FILEPICK_API void GetCardDriveName(WCHAR* name);
// The path, or its shortened form "\Disk\.....\export" when it is longer than max characters;
// never more than max characters. disp must hold max + 1 characters.
FILEPICK_API void GetDispPathName(const WCHAR* path, WCHAR* disp, int max);
