// The message box's template 990 and icons 991 to 995 as the library carries them.

#include "libs/formkit/formkit_resource.h"
#include "libs/formkit/message_box.h"

#include "platform/kernel/module.h"
#include "platform/user/controls/icon.h"
#include "platform/user/dlgtemplate.h"
#include "platform/user/resource.h"
#include "platform/user/styles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The address of TMessageBox picks the module, so the lookups below search the one that carries
// the message box, even if the tests run from another. The cast goes through an integer because
// C++ does not guarantee a direct conversion from a function pointer to an object pointer.
HMODULE formkit_module() {
    return olza::module_from_address(
        reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(&TMessageBox)));
}

TEST(MessageBoxTemplate, Template990) {
    const olza::DialogTemplate* t = olza::find_dialog_template(formkit_module(), IDD_TMESSAGEBOX);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->caption, u"MessageBox");
    const DWORD style = WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_MODALFRAME;
    // Comparing with the whole mask demands each bit, which matters for WS_CAPTION because it is
    // made of two; other style bits may be present as well.
    EXPECT_EQ(t->style & style, style);
    EXPECT_EQ(t->style & WS_SYSMENU, 0u) << "the box has no close button";
    EXPECT_EQ(t->font_face, u"System");
    EXPECT_EQ(t->font_size, 8) << "10 points at the screen's resolution would not fit the screen";
    EXPECT_EQ(t->cx, 151);
    EXPECT_EQ(t->cy, 52);

    struct Row {
        int id;
        const char16_t* cls;
        const char16_t* text; // nullptr: an icon by number
        int icon;
        bool visible;
        SHORT x, y, cx, cy;
    };
    // Rows follow the template's own order, so the text control 1005 comes last. The button sets
    // share one strip at y 32 and overlap, which is why just 1006 starts visible among the
    // buttons. Three buttons start at 8, 54 and 101, and the last ends at 143, leaving 8 of the
    // 151 units on the right as on the left.
    const Row rows[] = {
        {1000, u"Static", nullptr, 991, true, 6, 8, 20, 20},
        {1001, u"Static", nullptr, 992, false, 6, 8, 20, 20},
        {1002, u"Static", nullptr, 993, false, 6, 8, 20, 20},
        {1003, u"Static", nullptr, 994, false, 6, 8, 20, 20},
        {1004, u"Static", nullptr, 995, false, 6, 8, 20, 20},
        {1006, u"Button", u"OK", 0, true, 54, 32, 42, 14},
        {1007, u"Button", u"OK", 0, false, 26, 32, 42, 14},
        {1008, u"Button", u"キャンセル", 0, false, 82, 32, 42, 14},
        {1009, u"Button", u"中止", 0, false, 8, 32, 42, 14},
        {1010, u"Button", u"再試行", 0, false, 54, 32, 42, 14},
        {1011, u"Button", u"無視", 0, false, 101, 32, 42, 14},
        {1012, u"Button", u"はい", 0, false, 8, 32, 42, 14},
        {1013, u"Button", u"いいえ", 0, false, 54, 32, 42, 14},
        {1014, u"Button", u"キャンセル", 0, false, 101, 32, 42, 14},
        {1015, u"Button", u"はい", 0, false, 26, 32, 42, 14},
        {1016, u"Button", u"いいえ", 0, false, 82, 32, 42, 14},
        {1017, u"Button", u"再試行", 0, false, 26, 32, 42, 14},
        {1018, u"Button", u"キャンセル", 0, false, 82, 32, 42, 14},
        {1005, u"Static", u"Message", 0, true, 30, 8, 120, 16},
    };
    // This must stop the test on a mismatch, because the loop indexes the controls by row number
    // and would run past a shorter list.
    ASSERT_EQ(t->controls().size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        const olza::DialogControl& c = t->controls()[i];
        SCOPED_TRACE(testing::Message() << "control " << r.id);
        EXPECT_EQ(c.id, r.id);
        EXPECT_EQ(c.class_name, r.cls);
        // A control's text is either a string or a resource number, so a row checks one or the
        // other.
        if (r.text) {
            EXPECT_EQ(c.text.name, r.text);
        } else {
            EXPECT_EQ(c.text.id, r.icon);
            // The static type is a number in the low bits, not a set of flags, so it is masked out
            // and compared whole.
            EXPECT_EQ(c.style & SS_TYPEMASK, static_cast<DWORD>(SS_ICON));
        }
        EXPECT_EQ((c.style & WS_VISIBLE) != 0, r.visible);
        if (std::u16string_view(r.cls) == u"Button") {
            // BS_PUSHBUTTON is 0, so this also rules out BS_DEFPUSHBUTTON, which is 1: no button,
            // not even 1006, is marked as default in the template.
            EXPECT_EQ(c.style & 0x0F, static_cast<DWORD>(BS_PUSHBUTTON));
            EXPECT_NE(c.style & WS_TABSTOP, 0u);
        }
        if (r.id == IDC_TMB_TEXT) {
            EXPECT_EQ(c.style & SS_TYPEMASK, static_cast<DWORD>(SS_LEFT));
        }
        EXPECT_EQ(c.x, r.x);
        EXPECT_EQ(c.y, r.y);
        EXPECT_EQ(c.cx, r.cx);
        EXPECT_EQ(c.cy, r.cy);
    }
}

// Joins two bytes, low one first, so the result depends on neither the host's byte order nor the
// pointer's alignment. The bytes 04 00 give 4. The caller must make sure that both bytes exist.
uint16_t le16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

TEST(MessageBoxTemplate, IconsAre16Colour32x32AndTheDefaultAlso16x16) {
    struct Case {
        // Widths in the order of the directory entries; height is expected to be the same.
        int id;
        std::vector<int> sizes;
    };
    const Case cases[] = {
        {IDI_TMB_DEFAULT, {32, 16}}, {IDI_TMB_STOP, {32}},        {IDI_TMB_QUESTION, {32}},
        {IDI_TMB_EXCLAMATION, {32}}, {IDI_TMB_INFORMATION, {32}},
    };
    const HMODULE module = formkit_module();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "icon " << c.id);
        HRSRC found = FindResource(module, MAKEINTRESOURCE(c.id), RT_GROUP_ICON);
        ASSERT_NE(found, nullptr);
        const auto* ico = static_cast<const unsigned char*>(LockResource(LoadResource(module, found)));
        ASSERT_NE(ico, nullptr);
        // The directory is a 6-byte header followed by 16 bytes per image, so the default icon
        // with two images needs at least 38 bytes. Checking this first keeps the reads below
        // inside the resource.
        ASSERT_GE(SizeofResource(module, found), 6u + 16u * c.sizes.size());
        EXPECT_EQ(le16(ico + 2), 1) << "an icon, not a cursor";
        // The count must match before the loop, which takes its number of entries from the
        // expected sizes.
        ASSERT_EQ(le16(ico + 4), c.sizes.size());
        for (size_t i = 0; i < c.sizes.size(); ++i) {
            // Entries start at offset 6, then 22 for the second image of the default icon.
            const unsigned char* entry = ico + 6 + 16 * i;
            EXPECT_EQ(entry[0], c.sizes[i]);
            EXPECT_EQ(entry[1], c.sizes[i]);
            EXPECT_EQ(entry[2], 16) << "16 colours";
            // The colour count and the depth are separate fields that must agree: 4 bits give 16
            // colours.
            EXPECT_EQ(le16(entry + 6), 4) << "4 bits per pixel";
        }
        HICON icon = LoadIcon(module, MAKEINTRESOURCE(c.id));
        ASSERT_NE(icon, nullptr);
        // Loading must yield the 32x32 image even for the default icon, whose directory also
        // offers 16x16.
        SIZE size = olza::icon_size(icon);
        EXPECT_EQ(size.cx, 32);
        EXPECT_EQ(size.cy, 32);
        DestroyIcon(icon);
    }
}

} // namespace
