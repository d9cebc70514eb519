/*
 * Offers the snapshot size and quality as two drop-down lists built from fixed tables of label and
 * code. Each item carries its code as item data, so the public members choose the starting
 * selection and OnOK reads the codes back from the items, without any arithmetic on row numbers.
 */
#include "libs/tslinkT/screens/jpeg_dialog.h"

#include "libs/tslinkT/screens/video_resource.h"

#include "platform/core/constants.h"
#include "platform/user/controls/combobox.h"
#include "platform/user/user.h"

namespace {

struct Item {
    const char16_t* text;
    int code;
};
constexpr Item k_sizes[] = {{u"ＸＬサイズ（2048 x 1536）", 1},
                            {u"Ｌサイズ（1024 x 768）", 2},
                            {u"Ｍサイズ（512 x 348）", 3},
                            {u"Ｓサイズ（256 x 192）", 4}};
constexpr Item k_qualities[] = {{u"スーパーファイン", 1}, {u"ファイン", 2}, {u"ノーマル", 3}};

// Fills the list; the item of the current code is selected, else the last one.
template <size_t N>
void fill(HWND dialog, int id, const Item (&items)[N], int current) {
    size_t selected = N - 1;
    for (size_t i = 0; i < N; ++i) {
        // The code is attached to the row the list returned, but the selection below uses the
        // table index as the row, so the lists must keep the order of the tables and not sort.
        const LRESULT at =
            ::SendDlgItemMessage(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(items[i].text));
        ::SendDlgItemMessage(dialog, id, CB_SETITEMDATA, static_cast<WPARAM>(at), items[i].code);
        if (items[i].code == current)
            selected = i;
    }
    ::SendDlgItemMessage(dialog, id, CB_SETCURSEL, selected, 0);
}

// CB_GETCURSEL is negative when nothing is selected; the fallback then keeps the previous code.
int chosen(HWND dialog, int id, int fallback) {
    const LRESULT at = ::SendDlgItemMessage(dialog, id, CB_GETCURSEL, 0, 0);
    return at < 0 ? fallback
                  : static_cast<int>(
                        ::SendDlgItemMessage(dialog, id, CB_GETITEMDATA, static_cast<WPARAM>(at), 0));
}

} // namespace

JpegDialog::JpegDialog(CWnd* parent) : TsDialog(IDD_JPEG_SETTINGS, parent) {}

BOOL JpegDialog::OnInitDialog() {
    TsDialog::OnInitDialog();
    fill(m_hWnd, IDC_JPEG_SIZE, k_sizes, size_code);
    fill(m_hWnd, IDC_JPEG_QUALITY, k_qualities, quality_code);
    FinishInit(true);
    return TRUE;
}

void JpegDialog::OnOK() {
    // Both codes are read before the base class closes the dialog and the controls go.
    size_code = chosen(m_hWnd, IDC_JPEG_SIZE, size_code);
    quality_code = chosen(m_hWnd, IDC_JPEG_QUALITY, quality_code);
    TsDialog::OnOK();
}
