/*
 * Decides where a snapshot is saved and under what name, using choices that are read from the
 * configuration file on each call and not cached. Some lookups also write: ImageFolder clears a
 * stale folder, and DirectSaveFileName advances the user's counter. FreeImagePath touches no
 * settings and only looks for an unused path.
 */
#include "libs/tslinkT/screens/snapshot_files.h"

#include "libs/prefstore/ini_file.h"

#include "platform/files/file_system.h"

#include <string>

namespace {

constexpr std::u16string_view k_section = u"File";
// Read and written as the library's Shift-JIS text files are: lines of up to 512 bytes (a
// folder chosen deep on a card fits), and a line without characters ends the section.
constexpr olza::jkn::IniLines k_lines{512, true};

// False both for a missing path and for a plain file of that name.
bool is_folder(const std::u16string& path) {
    const DWORD a = GetFileAttributes(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool exists(const std::u16string& path) {
    return GetFileAttributes(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Makes each folder of the chain in turn, each only when the one before it exists.
bool make_chain(std::initializer_list<std::u16string> chain) {
    for (const std::u16string& folder : chain) {
        if (!is_folder(folder))
            CreateDirectory(folder.c_str(), nullptr);
        // Tests the folder itself and not the result of CreateDirectory, so one that appeared in
        // the meantime is accepted, while a file in its place stops the chain.
        if (!is_folder(folder))
            return false;
    }
    return true;
}

// Reads " -12x" as -12 and text without leading digits as 0. The loop stops once n reaches
// 100000000, so the result is at most 999999999 and fits an int.
int leading_int(const std::u16string& text) {
    size_t i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    const bool negative = i < text.size() && text[i] == u'-';
    if (negative || (i < text.size() && text[i] == u'+'))
        ++i;
    long long n = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9' && n < 100000000; ++i)
        n = n * 10 + (text[i] - u'0');
    return static_cast<int>(negative ? -n : n);
}

} // namespace

SnapshotChoice ReadSnapshotChoice(std::u16string_view path) {
    SnapshotChoice c;
    std::u16string sel;
    olza::jkn::IniGetText(k_section, u"Sel", u"0", sel, path, k_lines);
    c.sel = leading_int(sel);
    olza::jkn::IniGetText(k_section, u"Inp", u"", c.inp, path, k_lines);
    olza::jkn::IniGetText(k_section, u"Dir", u"", c.dir, path, k_lines);
    return c;
}

void WriteSnapshotSel(int sel, std::u16string_view path) {
    const std::string text = std::to_string(sel);
    olza::jkn::IniPutText(k_section, u"Sel", std::u16string(text.begin(), text.end()), path, k_lines);
}

void WriteSnapshotInp(std::u16string_view inp, std::u16string_view path) {
    olza::jkn::IniPutText(k_section, u"Inp", inp, path, k_lines);
}

void WriteSnapshotDir(std::u16string_view dir, std::u16string_view path) {
    olza::jkn::IniPutText(k_section, u"Dir", dir, path, k_lines);
}

std::u16string ImageFolder(std::u16string_view site, bool* failed, std::u16string_view cfg) {
    if (failed)
        *failed = false;
    const SnapshotChoice choice = ReadSnapshotChoice(cfg);
    if (!choice.dir.empty()) {
        if (is_folder(choice.dir))
            return choice.dir;
        WriteSnapshotDir(u"", cfg);
    }
    // Cleaned first, so a backslash in the site name cannot add further folder levels.
    const std::u16string name = SafeNamePart(site);
    if (is_folder(u"\\Hard Disk")) {
        const std::u16string base = u"\\Hard Disk\\olzadata";
        if (make_chain({base, base + u"\\images", base + u"\\images\\" + name}))
            return base + u"\\images\\" + name;
    }
    // Reached not only without a "\Hard Disk" but also when the folders there could not be made.
    const std::u16string base = u"\\Disk\\olzadata";
    if (make_chain({base, base + u"\\images", base + u"\\images\\" + name}))
        return base + u"\\images\\" + name;
    if (failed)
        *failed = true;
    return u"\\";
}

std::u16string DirectSaveFileName(std::u16string_view site, const AppNaming& naming, const SYSTEMTIME& now,
                                  std::u16string_view cfg) {
    const SnapshotChoice choice = ReadSnapshotChoice(cfg);
    // Any value other than 1 means automatic naming, including the 0 that unreadable text gives.
    if (choice.sel != 1)
        return AutomaticFileName(site, naming, now);
    const std::u16string name = UserFileName(site, choice.inp);
    // With "Inp" at P009 the returned name uses P009 and the file then holds P010. The step
    // happens when the name is asked for, not when a picture is saved, so each call uses up a
    // number.
    WriteSnapshotInp(StepNameTail(choice.inp, 1), cfg);
    return name;
}

std::u16string FreeImagePath(std::u16string_view path) {
    const std::u16string p(path);
    if (!exists(p))
        return p;
    const size_t slash = p.rfind(u'\\');
    const size_t dot = p.rfind(u'.');
    // A dot counts as the start of the extension only after the last backslash. "\x\S_1.jpg"
    // becomes "\x\S_1 (2).jpg", while "\a.b\pic" gets its number at the very end.
    const size_t cut =
        dot != std::u16string::npos && (slash == std::u16string::npos || dot > slash) ? dot : p.size();
    for (int n = 2;; ++n) {
        const std::string tag = " (" + std::to_string(n) + ")";
        const std::u16string candidate =
            p.substr(0, cut) + std::u16string(tag.begin(), tag.end()) + p.substr(cut);
        if (!exists(candidate))
            return candidate;
    }
}
