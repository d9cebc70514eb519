#include "programs/handover/form_file.h"

#include "outside/charmap/charmap.h"

#include <array>
#include <fstream>

namespace olza::handover {

std::u16string FormFromFileBytes(std::string_view bytes) {
    // The conversion reads a terminated text: a zero byte ends the form like the end of the file.
    std::array<char, kFormFileBytes + 1> in{};
    bytes = bytes.substr(0, kFormFileBytes);
    bytes.copy(in.data(), bytes.size());
    std::array<WCHAR, kFormFileBytes> out{};
    const int n = CharmapCharToTChar(in.data(), out.data(), static_cast<int>(out.size()));
    std::u16string text(out.data(), n > 0 ? static_cast<std::size_t>(n) : 0);
    while (!text.empty() && (text.back() == u' ' || text.back() == u'\t' || text.back() == u'\r' ||
                             text.back() == u'\n' || text.back() == u'　'))
        text.pop_back();
    return text;
}

std::string FormFileBytes(std::u16string_view formText) {
    const std::u16string terminated(formText.substr(0, formText.find(u'\0')));
    std::array<char, kFormFileBytes> out{};
    const int n = CharmapTCharToChar(terminated.c_str(), out.data(), static_cast<int>(out.size()));
    return std::string(out.data(), n > 0 ? static_cast<std::size_t>(n) : 0);
}

std::optional<std::u16string> ImportFormFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::array<char, kFormFileBytes> bytes{};
    in.read(bytes.data(), bytes.size());
    return FormFromFileBytes(std::string_view(bytes.data(), static_cast<std::size_t>(in.gcount())));
}

bool ExportFormFile(const std::filesystem::path& file, std::u16string_view formText) {
    const std::string bytes = FormFileBytes(formText);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return static_cast<bool>(out);
}

} // namespace olza::handover
