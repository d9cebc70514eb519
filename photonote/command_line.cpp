/*
 * Turns the raw command line into a background path and a save path and decides whether the
 * program may start with them. The line is trimmed and split, the background is checked before the
 * save path, and the first failure ends the check with its message id. The result is accepted only
 * after both pass.
 */
#include "photonote/command_line.h"

#include "photonote/resource.h"

#include "platform/files/file_system.h"
#include "platform/kernel/cmdline.h"

namespace memotool {

namespace {

bool is_blank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

std::u16string_view trim(std::u16string_view s) {
    while (!s.empty() && is_blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back()))
        s.remove_suffix(1);
    return s;
}

DWORD attributes_of(const std::u16string& path) {
    return GetFileAttributes(path.c_str());
}

bool is_folder(DWORD a) {
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

} // namespace

CommandLine check_command_line(std::u16string_view line) {
    CommandLine out;
    line = trim(line);
    // Blank input is refused with message 0, so the caller shows no box.
    if (line.empty())
        return out;
    const std::vector<std::u16string> args = olza::split_command_line(line);
    if (args.empty() || args[0].empty())
        return out;
    out.background = args[0];
    out.save = args.size() >= 2 ? args[1] : args[0];

    const DWORD back = attributes_of(out.background);
    if (back == INVALID_FILE_ATTRIBUTES || is_folder(back)) {
        out.message = IDS_NO_BACKGROUND;
        return out;
    }
    // An empty second argument counts as a missing file and, having no backslash, ends in the bad
    // path message.
    const DWORD save = out.save.empty() ? INVALID_FILE_ATTRIBUTES : attributes_of(out.save);
    if (save == INVALID_FILE_ATTRIBUTES) {
        // The file may be new if its folder exists: \Disk\new.jpg has its last backslash at 5, so
        // \Disk is checked; \new.jpg has it at 0, so the root is.
        const size_t slash = out.save.rfind(u'\\');
        if (slash == std::u16string::npos) {
            out.message = IDS_BAD_SAVE_PATH;
            return out;
        }
        // The folder without its closing "\" (the root stays "\").
        const std::u16string folder = out.save.substr(0, slash == 0 ? 1 : slash);
        if (!is_folder(attributes_of(folder))) {
            out.message = IDS_BAD_SAVE_PATH;
            return out;
        }
    } else if (is_folder(save)) {
        out.message = IDS_BAD_SAVE_PATH;
        return out;
    } else if (save & FILE_ATTRIBUTE_READONLY) {
        out.message = IDS_SAVE_READ_ONLY;
        return out;
    }
    out.accepted = true;
    return out;
}

} // namespace memotool
