// The dialog's control calls: texts, numbers, check marks, messages by id.

#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/user/controls/controls.h"
#include "platform/user/dialog/dialog.h"
#include "platform/user/user.h"

#include <string>

namespace {

// Sets the missing-control error only if the dialog itself is a window, so a bad dialog handle is
// not reported as a bad id.
HWND item(HWND dialog, int id) {
    HWND h = GetDlgItem(dialog, id);
    if (!h && IsWindow(dialog))
        SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
    return h;
}

} // namespace

BOOL SetDlgItemText(HWND dialog, int id, LPCWSTR text) {
    HWND h = item(dialog, id);
    return h ? SetWindowText(h, text) : FALSE;
}

// A missing control still leaves the caller a terminated, empty string, provided the buffer has
// room for it.
UINT GetDlgItemText(HWND dialog, int id, LPWSTR buffer, int max_count) {
    HWND h = item(dialog, id);
    if (!h) {
        if (buffer && max_count > 0)
            buffer[0] = 0;
        return 0;
    }
    return static_cast<UINT>(GetWindowText(h, buffer, max_count));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL is_signed) {
    // The same bits print differently by sign: 0xFFFFFFFF becomes "-1" when signed and
    // "4294967295" when not.
    std::string digits = is_signed ? std::to_string(static_cast<int>(value)) : std::to_string(value);
    std::u16string text(digits.begin(), digits.end());
    return SetDlgItemText(dialog, id, text.c_str());
}

// Accepts blanks, one optional sign, digits and trailing blanks, and nothing else. Each failure
// returns 0, which is also a valid number, so only `translated` tells them apart; it is cleared
// first so that every early return reports failure.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL is_signed) {
    if (translated)
        *translated = FALSE;
    char16_t text[64];
    if (!item(dialog, id))
        return 0;
    GetDlgItemText(dialog, id, text, 64);
    const char16_t* p = text;
    while (*p == u' ' || *p == u'\t')
        ++p;
    bool negative = *p == u'-';
    if (negative && !is_signed)
        return 0;
    if (*p == u'-' || *p == u'+')
        ++p;
    if (*p < u'0' || *p > u'9')
        return 0;
    unsigned long long v = 0;
    // The limit is tested after each digit, so v is at most 0xFFFFFFFF before the next
    // multiplication and cannot overflow 64 bits however many digits follow.
    for (; *p >= u'0' && *p <= u'9'; ++p) {
        v = v * 10 + static_cast<unsigned>(*p - u'0');
        if (v > 0xFFFFFFFFull)
            return 0;
    }
    while (*p == u' ' || *p == u'\t')
        ++p;
    if (*p)
        return 0;
    // The negative range reaches one further: "-2147483648" passes, while "2147483648" is refused
    // when signed.
    if (is_signed && v > (negative ? 0x80000000ull : 0x7FFFFFFFull))
        return 0;
    if (translated)
        *translated = TRUE;
    // Negated in 64 bits, because 0x80000000 has no positive counterpart in a 32-bit int.
    if (negative)
        return static_cast<UINT>(-static_cast<long long>(v));
    return static_cast<UINT>(v);
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    HWND h = item(dialog, id);
    if (!h)
        return FALSE;
    SendMessage(h, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    HWND h = item(dialog, id);
    return h ? static_cast<UINT>(SendMessage(h, BM_GETCHECK, 0, 0)) : 0;
}

BOOL CheckRadioButton(HWND dialog, int first, int last, int check) {
    if (!item(dialog, check))
        return FALSE;
    // Ids in the range without a control are skipped. Only `check` has to exist; if it lies
    // outside first..last, the whole range is unchecked and nothing is checked.
    for (int id = first; id <= last; ++id)
        if (HWND h = GetDlgItem(dialog, id))
            SendMessage(h, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
    return TRUE;
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wparam, LPARAM lparam) {
    HWND h = item(dialog, id);
    return h ? SendMessage(h, message, wparam, lparam) : 0;
}
