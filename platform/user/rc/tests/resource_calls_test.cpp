// FindResource, LoadResource, LockResource and SizeofResource on the survey library's files and
// data, compared with bytes written out by hand; the documented failures; resources kept per
// module.

#include "resource_test.h"

#include "platform/user/dlgtemplate.h"
#include "platform/user/resource.h"
#include "platform/user/styles.h"

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace olza::test {
namespace {

using ResourceCallTest = ResourceTest;

std::vector<unsigned char> bytes_of(HMODULE module, LPCWSTR name, LPCWSTR type) {
    HRSRC found = FindResource(module, name, type);
    if (found == nullptr)
        return {};
    HGLOBAL loaded = LoadResource(module, found);
    const auto* data = static_cast<const unsigned char*>(LockResource(loaded));
    if (data == nullptr)
        return {};
    return std::vector<unsigned char>(data, data + SizeofResource(module, found));
}

// logo.bmp without its 14-byte file header: BITMAPINFOHEADER (2 x 2, 24 bits) and two rows of
// blue-green and red-white pixels padded to 8 bytes.
const std::vector<unsigned char> k_logo = {
    0x28, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x00,
    0x18, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x13, 0x0B, 0x00, 0x00,
    0x13, 0x0B, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0xFF, 0x00, 0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00,
};

// app.ico's directory: reserved 0, type 1, one image of 1 x 1 at 32 bits, 48 bytes at offset 22.
const unsigned char k_icon_directory[] = {0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x01, 0x00, 0x00, 0x01,
                                          0x00, 0x20, 0x00, 0x30, 0x00, 0x00, 0x00, 0x16, 0x00, 0x00, 0x00};

// RCDATA BEGIN 1, 2L, "ab", L"c" END: a WORD, a DWORD, two bytes, one UTF-16 unit.
const std::vector<unsigned char> k_table = {0x01, 0x00, 0x02, 0x00, 0x00, 0x00, 0x61, 0x62, 0x63, 0x00};

TEST_F(ResourceCallTest, BitmapIsTheFileWithoutItsFileHeader) {
    Library survey(u"rctest_survey");
    EXPECT_EQ(bytes_of(survey.get(), MAKEINTRESOURCE(102), RT_BITMAP), k_logo);
    EXPECT_EQ(bytes_of(survey.get(), u"#102", RT_BITMAP), k_logo);
    EXPECT_EQ(bytes_of(survey.get(), MAKEINTRESOURCE(102), u"#2"), k_logo);
}

TEST_F(ResourceCallTest, IconIsTheWholeFileUnderGroupIconAndIcon) {
    Library survey(u"rctest_survey");
    for (LPCWSTR type : {RT_GROUP_ICON, RT_ICON}) {
        auto icon = bytes_of(survey.get(), MAKEINTRESOURCE(103), type);
        ASSERT_EQ(icon.size(), 70u);
        EXPECT_EQ(std::memcmp(icon.data(), k_icon_directory, sizeof k_icon_directory), 0);
        // The image's header follows the directory.
        EXPECT_EQ(icon[22], 40);
    }
}

TEST_F(ResourceCallTest, WaveIsFoundByItsTypeName) {
    Library survey(u"rctest_survey");
    for (const char16_t* type : {u"WAVE", u"wave", u"Wave"}) {
        SCOPED_TRACE(testing::PrintToString(std::u16string(type)));
        auto wave = bytes_of(survey.get(), MAKEINTRESOURCE(104), type);
        ASSERT_EQ(wave.size(), 48u);
        const unsigned char head[] = {'R', 'I', 'F', 'F', 40, 0, 0, 0, 'W', 'A', 'V', 'E'};
        EXPECT_EQ(std::memcmp(wave.data(), head, sizeof head), 0);
        // The last four bytes are the samples.
        EXPECT_EQ(wave[44], 0x80);
        EXPECT_EQ(wave[45], 0xC0);
    }
}

TEST_F(ResourceCallTest, RcdataFromAFileAndInline) {
    Library survey(u"rctest_survey");
    const std::vector<unsigned char> ce5 = {0xCE, 0x05, 0x00, 0x01};
    EXPECT_EQ(bytes_of(survey.get(), u"CE5FILE", RT_RCDATA), ce5);
    EXPECT_EQ(bytes_of(survey.get(), u"ce5file", RT_RCDATA), ce5);
    EXPECT_EQ(bytes_of(survey.get(), MAKEINTRESOURCE(105), RT_RCDATA), k_table);
}

TEST_F(ResourceCallTest, DialogResourceLocksToItsTemplate) {
    Library survey(u"rctest_survey");
    HRSRC found = FindResource(survey.get(), MAKEINTRESOURCE(100), RT_DIALOG);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(LockResource(LoadResource(survey.get(), found)), find_dialog_template(survey.get(), 100));
    EXPECT_EQ(SizeofResource(survey.get(), found), sizeof(DialogTemplate));
}

struct MissCase {
    const char* what;
    LPCWSTR name;
    LPCWSTR type;
    DWORD error;
};

TEST_F(ResourceCallTest, MissesSetTheDocumentedError) {
    Library survey(u"rctest_survey");
    const MissCase cases[] = {
        {"no such id", MAKEINTRESOURCE(999), RT_BITMAP, ERROR_RESOURCE_NAME_NOT_FOUND},
        {"no such name", u"LOGO", RT_BITMAP, ERROR_RESOURCE_NAME_NOT_FOUND},
        {"a name for a numbered resource", u"IDB_LOGO", RT_BITMAP, ERROR_RESOURCE_NAME_NOT_FOUND},
        {"no such type", MAKEINTRESOURCE(102), RT_CURSOR, ERROR_RESOURCE_TYPE_NOT_FOUND},
        {"no such type name", MAKEINTRESOURCE(104), u"PNG", ERROR_RESOURCE_TYPE_NOT_FOUND},
        {"no name", nullptr, RT_BITMAP, ERROR_RESOURCE_NAME_NOT_FOUND},
    };
    for (const MissCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetLastError(0xdeadbeef);
        EXPECT_EQ(FindResource(survey.get(), c.name, c.type), nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }
}

// A module without a script, a handle that is no module, and a freed library: none has resources.
TEST_F(ResourceCallTest, ModulesWithoutResources) {
    HMODULE freed = nullptr;
    {
        Library other(u"rctest_other");
        freed = other.get();
        ASSERT_NE(FindResource(freed, MAKEINTRESOURCE(100), RT_DIALOG), nullptr);
    }
    HMODULE core = module_from_address(reinterpret_cast<const void*>(&SetLastError));
    ASSERT_NE(core, nullptr);
    for (HMODULE module : {core, reinterpret_cast<HMODULE>(0x1234), freed}) {
        SetLastError(0xdeadbeef);
        EXPECT_EQ(FindResource(module, MAKEINTRESOURCE(100), RT_DIALOG), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_DATA_NOT_FOUND));
    }
}

TEST_F(ResourceCallTest, UnknownHandlesAreRefused) {
    int not_a_resource = 0;
    for (HRSRC bad : {static_cast<HRSRC>(nullptr), reinterpret_cast<HRSRC>(&not_a_resource)}) {
        SetLastError(0xdeadbeef);
        EXPECT_EQ(LoadResource(nullptr, bad), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
        SetLastError(0xdeadbeef);
        EXPECT_EQ(SizeofResource(nullptr, bad), 0u);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    }
}

// NULL is the program, whose own script (program.rc) is built in.
TEST_F(ResourceCallTest, NullModuleIsTheProgram) {
    EXPECT_NE(FindResource(nullptr, MAKEINTRESOURCE(1), RT_STRING), nullptr);
    EXPECT_EQ(FindResource(GetModuleHandle(nullptr), MAKEINTRESOURCE(1), RT_STRING),
              FindResource(nullptr, MAKEINTRESOURCE(1), RT_STRING));
    char16_t text[16];
    EXPECT_EQ(LoadString(nullptr, 7, text, 16), 7);
    EXPECT_EQ(std::u16string(text), u"program");
    SetLastError(0xdeadbeef);
    EXPECT_EQ(FindResource(nullptr, MAKEINTRESOURCE(100), RT_DIALOG), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_TYPE_NOT_FOUND));
}

// Both libraries use dialog 100 and string 1; each finds its own.
TEST_F(ResourceCallTest, TwoModulesWithTheSameIdsStayApart) {
    Library survey(u"rctest_survey");
    ASSERT_NE(survey.get(), nullptr);
    const DialogTemplate* kept = find_dialog_template(survey.get(), 100);
    {
        Library other(u"rctest_other");
        ASSERT_NE(other.get(), nullptr);
        ASSERT_NE(other.get(), survey.get());
        const DialogTemplate* a = find_dialog_template(survey.get(), 100);
        const DialogTemplate* b = find_dialog_template(other.get(), 100);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(a->caption, u"器械点");
        EXPECT_EQ(b->caption, u"設定");
        EXPECT_EQ(b->style, WS_CHILD | WS_VISIBLE | DS_SETFONT | WS_CAPTION);
        EXPECT_EQ(b->font_face, u"MS UI Gothic");
        EXPECT_EQ(b->font_size, 10);

        char16_t text[16];
        EXPECT_EQ(LoadString(survey.get(), 1, text, 16), 2);
        EXPECT_EQ(std::u16string(text), u"観測");
        EXPECT_EQ(LoadString(other.get(), 1, text, 16), 2);
        EXPECT_EQ(std::u16string(text), u"設定");

        SetLastError(0xdeadbeef);
        EXPECT_EQ(FindResource(other.get(), MAKEINTRESOURCE(102), RT_BITMAP), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_TYPE_NOT_FOUND));
    }
    // The other library is gone; the survey library's resources stay where they were.
    EXPECT_EQ(find_dialog_template(survey.get(), 100), kept);
    EXPECT_EQ(kept->caption, u"器械点");
}

// Loading a library again counts a reference; its resources stay until the last one goes.
TEST_F(ResourceCallTest, ResourcesLiveAsLongAsTheModule) {
    Library first(u"rctest_survey");
    HMODULE module = first.get();
    {
        Library second(u"RCTEST_SURVEY.DLL");
        EXPECT_EQ(second.get(), module);
    }
    EXPECT_NE(FindResource(module, MAKEINTRESOURCE(102), RT_BITMAP), nullptr);
}

// Libraries register from their constructors while LoadLibrary holds the loader's lock, and
// lookups ask the loader which module a table belongs to: one thread loading and freeing a
// library while another looks resources up must never deadlock or see a freed table.
TEST_F(ResourceCallTest, LookupsWhileAnotherThreadLoadsLibraries) {
    Library survey(u"rctest_survey");
    std::atomic<bool> done{false};
    std::thread loader([&] {
        for (int i = 0; i < 100; ++i) {
            Library other(u"rctest_other");
            EXPECT_NE(find_dialog_template(other.get(), 100), nullptr);
        }
        done = true;
    });
    int lookups = 0;
    while (!done || lookups < 100) {
        EXPECT_NE(FindResource(survey.get(), MAKEINTRESOURCE(102), RT_BITMAP), nullptr);
        char16_t text[8];
        EXPECT_EQ(LoadString(survey.get(), 1, text, 8), 2);
        ++lookups;
    }
    loader.join();
}

} // namespace
} // namespace olza::test
