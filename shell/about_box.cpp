/*
 * Fills two small dialogs as they open: one shows the first line of a version file beside the
 * program, the other the total and free size of the disk in kilobytes. Both run the base class
 * initialisation first and then set their texts by control id.
 */
#include "shell/about_box.h"

#include "shell/device_io.h"
#include "shell/resource.h"

#include "platform/core/format.h"
#include "platform/files/disk.h"
#include "platform/kernel/module.h"

#include <algorithm>

namespace olza::shell {
namespace {

constexpr size_t kVersionLineBytes = 261;

std::u16string beside_program(const char16_t* extension) {
    WCHAR path[MAX_PATH] = {};
    GetModuleFileName(nullptr, path, MAX_PATH);
    std::u16string text(path);
    // The whole path is put in lower case, ASCII letters only, so that the ending matches however
    // it was written: "Olza.EXE" with ".ver" becomes "olza.ver".
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; });
    if (text.ends_with(u".exe"))
        text.replace(text.size() - 4, 4, extension);
    return text;
}

} // namespace

AboutBox::AboutBox() : CDialog(IDD_ABOUT) {}

std::u16string AboutBox::VersionLine() {
    std::u16string line;
    auto bytes = read_device_file(beside_program(u".ver"));
    if (!bytes)
        return line;
    for (char c : *bytes) {
        if (c == '\r' || c == '\n' || line.size() >= kVersionLineBytes)
            break;
        // The cast avoids sign extension: byte E9 becomes U+00E9, not U+FFE9.
        line.push_back(static_cast<unsigned char>(c));
    }
    return line;
}

BOOL AboutBox::OnInitDialog() {
    CDialog::OnInitDialog();
    CenterWindow();
    SetDlgItemText(IDC_VERSION, VersionLine().c_str());
    return TRUE;
}

FreeSpaceBox::FreeSpaceBox() : CDialog(IDD_FREE_SPACE) {}

BOOL FreeSpaceBox::OnInitDialog() {
    CDialog::OnInitDialog();
    CenterWindow();
    ULARGE_INTEGER available{};
    ULARGE_INTEGER total{};
    double total_kb = 0;
    double free_kb = 0;
    // If the query fails, both sizes stay 0 and the box shows "0" twice.
    if (GetDiskFreeSpaceEx(u"/Disk/", &available, &total, nullptr)) {
        total_kb = static_cast<double>(total.QuadPart) / 1024;
        free_kb = static_cast<double>(available.QuadPart) / 1024;
    }
    // Whole kilobytes without a unit: 2,000,000 bytes are 1953.125 and show as 1953.
    SetDlgItemText(IDC_TOTAL_SIZE, format(u"%.0f", total_kb).c_str());
    SetDlgItemText(IDC_FREE_SIZE, format(u"%.0f", free_kb).c_str());
    return TRUE;
}

} // namespace olza::shell
