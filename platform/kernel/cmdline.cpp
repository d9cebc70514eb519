/*
 * Holds the process's arguments as host strings and converts them, when first needed, to
 * device-side arguments and one joined text. The word query and GetCommandLineW share that cached
 * result under a single mutex, and setting new arguments discards it. Splitting and joining are
 * plain string functions with matching quote and backslash rules, so splitting a joined line gives
 * the original arguments back.
 */
#include "platform/kernel/cmdline.h"

#include "platform/core/errors.h"
#include "platform/core/no_destroy.h"
#include "platform/files/device_root.h"
#include "platform/kernel/utf.h"

#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>

namespace olza {
namespace {

// An unset device_arguments means the mapping is still to be done; text belongs to the same
// mapping and is current only while device_arguments is set.
struct CommandLine {
    std::mutex lock;
    std::optional<std::vector<std::string>> host_arguments;
    std::optional<std::vector<std::u16string>> device_arguments;
    std::u16string text;
};

CommandLine& command_line() {
    static NoDestroy<CommandLine> c;
    return c.get();
}

// Each argument in the file ends with a NUL, so empty ones survive: prog NUL -x NUL NUL reads as
// prog, -x and an empty string, and the program is then dropped.
std::vector<std::string> arguments_from_proc() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> out;
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find('\0', start);
        if (end == std::string::npos)
            end = all.size();
        out.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    if (!out.empty())
        out.erase(out.begin());
    return out;
}

// With the lock held. Mapped lazily: the device root may be chosen after set_command_line.
const std::vector<std::u16string>& device_arguments(CommandLine& c) {
    if (!c.device_arguments) {
        if (!c.host_arguments)
            c.host_arguments = arguments_from_proc();
        std::vector<std::u16string> args;
        // The mapping runs inside unrelated queries, so the caller's last error is put back
        // afterwards.
        DWORD saved = GetLastError();
        for (const auto& a : *c.host_arguments) {
            std::optional<std::u16string> device;
            if (!a.empty() && a[0] == '/')
                device = device_path_of(a);
            args.push_back(device ? *device : kernel_detail::from_utf8(a));
        }
        SetLastError(saved);
        c.text = join_command_line(args);
        c.device_arguments = std::move(args);
    }
    return *c.device_arguments;
}

bool needs_quotes(std::u16string_view arg) {
    return arg.empty() || arg.find_first_of(u" \t\"") != std::u16string_view::npos;
}

} // namespace

void set_command_line(int argc, char** argv) {
    auto& c = command_line();
    std::lock_guard g(c.lock);
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i] ? argv[i] : "");
    c.host_arguments = std::move(args);
    c.device_arguments.reset();
}

bool command_line_has_word(std::u16string_view word) {
    auto& c = command_line();
    std::lock_guard g(c.lock);
    for (const auto& a : device_arguments(c))
        if (kernel_detail::equal_nocase(a, word))
            return true;
    return false;
}

std::vector<std::u16string> split_command_line(std::u16string_view s) {
    std::vector<std::u16string> out;
    size_t i = 0;
    const size_t n = s.size();
    for (;;) {
        while (i < n && (s[i] == u' ' || s[i] == u'\t'))
            ++i;
        // Trailing white space ends the loop here and adds no empty argument.
        if (i >= n)
            break;
        std::u16string arg;
        bool quoted = false;
        while (i < n) {
            char16_t c = s[i];
            if (!quoted && (c == u' ' || c == u'\t'))
                break;
            if (c == u'\\') {
                size_t j = i;
                while (j < n && s[j] == u'\\')
                    ++j;
                size_t count = j - i;
                // Three backslashes and a quote give one backslash and a literal quote. Four and a
                // quote give two backslashes and leave i on the quote, which the next pass treats
                // as a toggle.
                if (j < n && s[j] == u'"') {
                    arg.append(count / 2, u'\\');
                    if (count % 2 == 1) {
                        arg += u'"';
                        i = j + 1;
                    } else {
                        i = j;
                    }
                } else {
                    arg.append(count, u'\\');
                    i = j;
                }
                continue;
            }
            if (c == u'"') {
                // Quoting stays on after a doubled quote, so "a""b" reads as a"b.
                if (quoted && i + 1 < n && s[i + 1] == u'"') {
                    arg += u'"';
                    i += 2;
                    continue;
                }
                // A quote does not end the argument: ab"c d"e is the single argument abc de, and a
                // quote left open runs to the end of the text.
                quoted = !quoted;
                ++i;
                continue;
            }
            arg += c;
            ++i;
        }
        out.push_back(std::move(arg));
    }
    return out;
}

std::u16string join_command_line(const std::vector<std::u16string>& arguments) {
    std::u16string out;
    for (const auto& arg : arguments) {
        if (!out.empty())
            out += u' ';
        if (!needs_quotes(arg)) {
            out += arg;
            continue;
        }
        out += u'"';
        // Backslashes are held back until the next character shows whether they need doubling.
        size_t backslashes = 0;
        for (char16_t c : arg) {
            if (c == u'\\') {
                ++backslashes;
                continue;
            }
            if (c == u'"') {
                // Doubling protects the backslashes and the extra one protects the quote: one
                // backslash before a quote is written as three.
                out.append(backslashes * 2 + 1, u'\\');
            } else {
                out.append(backslashes, u'\\');
            }
            backslashes = 0;
            out += c;
        }
        // The closing quote follows, so trailing backslashes are doubled to keep them from
        // escaping it.
        out.append(backslashes * 2, u'\\');
        out += u'"';
    }
    return out;
}

} // namespace olza

// The pointer leads into the shared text, not a copy; it must not be used after set_command_line
// and a later query have rebuilt that text.
LPWSTR GetCommandLineW() {
    auto& c = olza::command_line();
    std::lock_guard g(c.lock);
    olza::device_arguments(c);
    return c.text.data();
}
