// libFuzzer harness for form files ("*.frm") and received text: the input is read as a form file,
// the form written back and read again must give the same codes, and a line built from it with
// the input as received text must stay within the line limit.

#include "programs/handover/form_file.h"
#include "programs/handover/output_items.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace olza::handover;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::u16string text = FormFromFileBytes(bytes);
    if (text.size() >= kFormFileBytes)
        __builtin_trap();
    const FormReading form = ReadForm(text);
    if (form.codes.size() > kFormLimit)
        __builtin_trap();
    for (int code : form.codes)
        if (!ItemLabel(code))
            __builtin_trap();
    if (ReadForm(FormText(form.codes)).codes != form.codes)
        __builtin_trap();
    if (FormFileBytes(text).size() >= kFormFileBytes)
        __builtin_trap();
    LineValues values;
    values.distances.sd = 1;
    const std::string line = BuildLine(form.codes, values, bytes);
    if (line.size() > kLineLimit)
        __builtin_trap();
    return 0;
}
