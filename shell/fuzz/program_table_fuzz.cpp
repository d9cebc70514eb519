// libFuzzer harness for the add-on program files ("*.prg") and the menu layout file
// ("olza.ini"): the input is cut at each "\n~~\n" into the layout file and up to three program
// files, written to a device of the run's own; the table is built from them, every cell and
// program read, the layout rearranged and written back.

#include "shell/program_table.h"
#include "shell/text_file_reader.h"

#include "platform/files/device_root.h"
#include "platform/testkit/fuzz_folder.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace olza::shell;

const fs::path& device() {
    static const fs::path root = [] {
        const std::string pattern = olza::testkit::fuzz_folder("olza-menu-fuzz").string();
        olza::set_device_root(pattern);
        return fs::path(pattern);
    }();
    return root;
}

void put(const fs::path& path, std::string_view bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path& root = device();
    const fs::path programs = root / "Disk" / "Program Files" / "olza";
    std::error_code ec;
    fs::remove_all(programs, ec);
    std::vector<std::string_view> parts;
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    for (size_t cut; parts.size() < 3 && (cut = rest.find("\n~~\n")) != std::string_view::npos;) {
        parts.push_back(rest.substr(0, cut + 1));
        rest.remove_prefix(cut + 4);
    }
    parts.push_back(rest);
    put(root / "Disk" / "olzadata" / "olza.ini", parts[0]);
    for (size_t i = 1; i < parts.size(); ++i)
        put(programs / ("ADD" + std::to_string(i) + ".prg"), parts[i]);

    TextFileReader reader;
    reader.Load(parts[0]);
    reader.GetNumber(u"Page", u"Max", 20);

    ProgramTable table;
    table.BuildProgramTable();
    if (table.max_pages() < 1 || table.max_pages() > kMaxMenuPages)
        __builtin_trap();
    for (int page = 0; page <= table.max_pages() + 1; ++page)
        for (int button = 0; button <= kButtonsPerPage + 1; ++button) {
            int number = 0;
            table.GetMenuCell(page, button, &number);
            ProgramRow row;
            table.GetCellProgram(page, button, &row);
            table.GetCellTitle(page, button);
            COLORREF text = 0, back = 0;
            table.GetCellColours(page, button, &text, &back);
        }
    ProgramRow row;
    for (size_t i = 0; table.GetProgramListEntry(i, &row) != 0 && i < 10000; ++i)
        table.GetGroupName(row.group);
    table.LayoutText();
    table.ArrangeAllPrograms();
    table.SaveMenuLayout();
    return 0;
}
