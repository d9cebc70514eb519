#include "outside/attrkit/attrkit.h"

#include "outside/attrkit/attr_file.h"
#include "outside/attrkit/edit_dialog.h"
#include "outside/attrkit/select_dialog.h"

#include "outside/charmap/charmap.h"

#include "platform/core/constants.h"
#include "platform/core/handles.h"
#include "platform/files/file_api.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>

using olza::attrkit::Loaded;

namespace {

constexpr std::u16string_view kAttrFile = u"\\Disk\\olzadata\\ZOKUSEI.TXT";
// Attribute numbers are 16-bit: a table of every number with the longest lines fits in 4 MB.
constexpr size_t kMaxFileBytes = 4u << 20;

} // namespace

extern "C" {

int JZokuseiFileLoad(void) {
    Loaded().clear();
    // Through the device's file calls, which refuse a FIFO or a device in the file's place (a
    // stream that never ends would hang the program at its start). A file larger than any
    // attribute table is read up to the last whole line within the limit.
    const std::u16string name(kAttrFile);
    HANDLE file = CreateFile(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    std::string bytes;
    char chunk[65536];
    DWORD got = 0;
    while (bytes.size() < kMaxFileBytes && ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0)
        bytes.append(chunk, got);
    CloseHandle(file);
    if (bytes.size() >= kMaxFileBytes) {
        bytes.resize(kMaxFileBytes);
        bytes.resize(bytes.rfind('\n') == std::string::npos ? 0 : bytes.rfind('\n') + 1);
    }
    Loaded() = olza::attrkit::ParseFile(bytes);
    return static_cast<int>(Loaded().size());
}

int JZokuseiFileEdit(void) {
    try {
        olza::attrkit::EditDialog dialog(Loaded());
        return dialog.DoModal() == IDOK ? 0 : 1;
    } catch (const std::bad_alloc&) {
        return 1;
    }
}

int JZokuseiFileSelect(int* code) {
    if (code == nullptr || Loaded().empty())
        return 1;
    try {
        olza::attrkit::SelectDialog dialog(Loaded(), *code);
        if (dialog.DoModal() != IDOK || dialog.chosen() < 0)
            return 1;
        *code = dialog.chosen();
        return 0;
    } catch (const std::bad_alloc&) {
        return 1;
    }
}

int JZokuseiFileZnoGet(int code, void* rec80) {
    for (const AttrRecord& r : Loaded())
        if (r.number == code) {
            if (rec80 != nullptr)
                std::memcpy(rec80, &r, sizeof r);
            return 0;
        }
    return -1;
}

int JZokuseiFileCntGet(void) {
    return static_cast<int>(Loaded().size());
}

int JZokuseiFileIdxGet(int index, void* rec80) {
    if (index < 0 || index >= static_cast<int>(Loaded().size()) || rec80 == nullptr)
        return -1;
    std::memcpy(rec80, &Loaded()[static_cast<size_t>(index)], sizeof(AttrRecord));
    return 0;
}

int CnvZukeiNo(int classCode) {
    return classCode == 13 || classCode == 15 || classCode == 18 ? classCode : 0;
}

int GetZukeiName(int classNumber, WCHAR* name) {
    const std::u16string_view text = classNumber == 13   ? u"線"
                                     : classNumber == 15 ? u"記号"
                                     : classNumber == 18 ? u"文字"
                                                         : u"属性なし";
    if (name == nullptr)
        return 0;
    std::copy(text.begin(), text.end(), name);
    name[text.size()] = 0;
    return static_cast<int>(text.size());
}

int JCharToTChar(const char* name, WCHAR* text, int limit) {
    if (text == nullptr || limit <= 0)
        return 0;
    text[0] = 0;
    if (name == nullptr)
        return 0;
    // A record's name field holds 23 bytes and need not end inside them.
    char field[sizeof(AttrRecord::name) + 1]{};
    std::memcpy(field, name, strnlen(name, sizeof(AttrRecord::name)));
    CharmapCharToTChar(field, text, limit);
    text[limit - 1] = 0;
    return static_cast<int>(std::u16string_view(text).size());
}

} // extern "C"
