#pragma once
// Replacing several device files so that a power cut leaves either all the old contents or all
// the new ones takes a journal of the caller's; these are the steps it journals. Each new content
// is first written beside its device file under a hidden name (".olza-aside-" + tag, never seen
// by the device), flushed with its folder; once all are written, each is moved over its file.
// The tag is the caller's own (letters, digits, '-').

#include <string_view>

namespace olza {

// Writes bytes aside of device_path (replacing an earlier aside of the tag) and flushes the file
// and its folder. False, with the last error set and nothing aside, when the folder is missing,
// device_path is a folder or a file marked read-only (ERROR_ACCESS_DENIED), or a write fails.
bool write_device_file_aside(std::u16string_view device_path, std::string_view tag, std::string_view bytes);
// Moves the content written aside over device_path and flushes the folder. True as well when
// nothing is aside (moved before); false with the last error set when the move or flush failed.
bool move_aside_over(std::u16string_view device_path, std::string_view tag);
// Removes what is aside of device_path under the tag, if anything, and flushes the folder.
void remove_aside(std::u16string_view device_path, std::string_view tag);
// Flushes the folder that holds the device folder device_path, so that the folder, made there
// earlier, is kept by a power cut from now on. True as well for the root and a mount's folder,
// which nothing makes; false with the last error set when the folder that holds it is missing
// or the flush failed.
bool keep_made_folder(std::u16string_view device_path);

} // namespace olza
