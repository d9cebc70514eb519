/*
 * Gives the tab pages their common look and keeps one number per page in the registry. Apply must
 * run before Colour, which hands out the brushes made there. The registry functions build their
 * path from the same settings key, so a value written under one sub key is read back under it.
 */
#include "shell/page_style.h"

#include "libs/prefstore/prefstore.h"

#include "platform/files/registry.h"
#include "platform/gdi/gdi.h"

#include <algorithm>
#include <string>

namespace olza::shell {
namespace {

std::u16string page_key(const char16_t* sub) {
    WCHAR path[MAX_PATH] = {};
    GetJknKey(3, path);
    return std::u16string(path) + sub;
}

} // namespace

void PageStyle::Apply(CWnd* pageWnd) {
    LOGFONT lf{};
    if (CFont* font = pageWnd->GetFont())
        font->GetLogFont(&lf);
    else
        lf.lfHeight = -12;
    const char16_t face[] = u"ＭＳ ゴシック";
    // The array's end includes the terminating zero, so the rest of a longer old face name is cut
    // off.
    std::copy(std::begin(face), std::end(face), lf.lfFaceName);
    gothic.CreateFontIndirect(&lf);
    for (CWnd* child = pageWnd->GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT))
        child->SetFont(&gothic);
    button.CreateSolidBrush(kButtonGrey);
    page.CreateSolidBrush(kPageGreen);
}

UINT RowHeight(CWnd* pageWnd, UINT least) {
    LOGFONT lf{};
    if (CFont* font = pageWnd->GetFont())
        font->GetLogFont(&lf);
    // The sign of lfHeight tells how the height is measured and is dropped here. A height of -24
    // gives 28, which beats a least of 20; -12 gives 16, and 20 stays. Without a font the sum is
    // 4.
    const auto line = static_cast<UINT>(lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight) + 4;
    return std::max(least, line);
}

HBRUSH PageStyle::Colour(CDC* pDC, UINT nCtlColor) {
    pDC->SetBkMode(TRANSPARENT);
    if (nCtlColor == CTLCOLOR_BTN)
        return static_cast<HBRUSH>(button.GetSafeHandle());
    // The style keeps ownership of both brushes; the caller must not delete the handle.
    return static_cast<HBRUSH>(page.GetSafeHandle());
}

DWORD ReadPageDef(const char16_t* sub, DWORD fallback) {
    HKEY key = nullptr;
    std::u16string path = page_key(sub);
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, path.c_str(), 0, 0, &key) != ERROR_SUCCESS)
        return fallback;
    DWORD value = fallback;
    DWORD type = 0;
    DWORD size = sizeof value;
    if (RegQueryValueEx(key, u"Def", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD)
        value = fallback;
    RegCloseKey(key);
    return value;
}

void WritePageDef(const char16_t* sub, DWORD value) {
    HKEY key = nullptr;
    std::u16string path = page_key(sub);
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, path.c_str(), 0, 0, &key) != ERROR_SUCCESS) {
        DWORD disposition = 0;
        if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, 0, nullptr, &key, &disposition) !=
            ERROR_SUCCESS)
            return;
    }
    RegSetValueEx(key, u"Def", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
    BackupJkn(3);
}

void DrawButtonRow(const DRAWITEMSTRUCT* item, const char16_t* text, HFONT font, UINT format) {
    HDC dc = item->hDC;
    RECT frame = item->rcItem;
    DrawFrameControl(dc, &frame, DFC_BUTTON, DFCS_BUTTONPUSH);
    RECT inside{frame.left + 2, frame.top + 2, frame.right - 2, frame.bottom - 2};
    bool selected = (item->itemState & (ODS_SELECTED | ODS_FOCUS)) != 0;
    HBRUSH fill = CreateSolidBrush(selected ? kRowSelected : kRowNormal);
    FillRect(dc, &inside, fill);
    DeleteObject(fill);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, selected ? RGB(255, 255, 255) : RGB(0, 0, 0));
    HGDIOBJ old = font != nullptr ? SelectObject(dc, font) : nullptr;
    DrawText(dc, text, -1, &inside, format | DT_SINGLELINE | DT_VCENTER);
    // The device context belongs to the list control and must get its own font back after drawing.
    if (old != nullptr)
        SelectObject(dc, old);
}

} // namespace olza::shell
