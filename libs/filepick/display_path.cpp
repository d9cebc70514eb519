/*
 * Tries the forms of a path from the fullest to the barest and returns the first that fits the
 * limit. It works on the text alone and looks at no folder.
 */
#include "libs/filepick/display_path.h"

namespace olza::filepick {
namespace {

constexpr std::u16string_view kDots = u".....";

std::u16string tail(std::u16string_view text, size_t count) {
    // The min keeps the unsigned subtraction from wrapping: a count beyond the length gives the
    // whole text.
    return std::u16string(text.substr(text.size() - std::min(count, text.size())));
}

} // namespace

std::u16string display_path(std::u16string_view path, int max_length) {
    if (max_length <= 0)
        return {};
    const auto max = static_cast<size_t>(max_length);
    if (path.size() <= max)
        return std::u16string(path);

    std::u16string_view rest = path;
    std::u16string shortened;
    // There is a first character to look at, since the path is longer than max, which is at least
    // 1.
    if (rest.front() == u'\\') {
        shortened = u"\\";
        rest.remove_prefix(1);
    }
    // For "\Disk\a\export" the rest is "Disk\a\export", with backslashes at 4 and 6; "Disk" and
    // "\export" are kept, giving "\Disk\.....\export".
    const size_t first_end = rest.find(u'\\');
    const size_t last_start = rest.rfind(u'\\');
    if (first_end != std::u16string_view::npos)
        shortened += rest.substr(0, first_end);
    shortened += u'\\';
    shortened += kDots;
    shortened += last_start == std::u16string_view::npos ? rest : rest.substr(last_start);
    if (shortened.size() <= max)
        return shortened;

    // Where even the volume and the last name do not fit, the end of the path says the most.
    if (max > kDots.size())
        return std::u16string(kDots) + tail(path, max - kDots.size());
    return tail(path, max);
}

} // namespace olza::filepick
