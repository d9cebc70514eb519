/*
 * Gathers the program rows from the built-in list and the add-on files, keeps them sorted, and
 * maps menu cells to program numbers. BuildProgramTable comes first: it fills the rows and groups,
 * then takes the layout from the ini file or, when that fills no cell, from ArrangeAllPrograms.
 * The cell getters go from page and button to a number, from the number to its row, and from the
 * row's group to its colours. LayoutText turns groups, page count and cells back into the same
 * sections that were read.
 */
#include "shell/program_table.h"

#include "shell/device_io.h"
#include "shell/text_file_reader.h"

#include "platform/files/find.h"

#include <algorithm>
#include <cstdio>

namespace olza::shell {
namespace {

// An add-on file names a library; a path in it would load code from anywhere on the device, so
// only the file name is kept and the library is looked for in the program folder.
std::u16string library_file_name(std::u16string_view name) {
    // The colon counts as a separator too, so "C:a.dll" gives "a.dll" just as "\x\a.dll" does; a
    // name with none of the three is kept whole.
    size_t slash = name.find_last_of(u"\\/:");
    return std::u16string(slash == std::u16string_view::npos ? name : name.substr(slash + 1));
}

// Goes through unsigned char because a negative char would widen to a value such as 0xFFE9 instead
// of 0x00E9.
std::u16string ascii(const char* text) {
    std::u16string out;
    for (const char* p = text; *p; ++p)
        out.push_back(static_cast<unsigned char>(*p));
    return out;
}

// The key of a cell in the "Menu" section: page 3, button 4 gives "03-04". LayoutText writes the
// same form, so the two must change together.
std::u16string cell_name(int page, int button) {
    char key[32];
    std::snprintf(key, sizeof key, "%02u-%02u", static_cast<unsigned>(page), static_cast<unsigned>(button));
    return ascii(key);
}

std::u16string colour_name(const char* kind, int code) {
    char key[32];
    std::snprintf(key, sizeof key, "%s%02ld", kind, static_cast<long>(code));
    return ascii(key);
}

} // namespace

// m_maxPages starts at 20 and set_max_pages keeps it at 1 or more, so the clamp's lower bound
// never passes its upper one.
void ProgramTable::set_current_page(int page) {
    m_currentPage = static_cast<uint16_t>(std::clamp(page, 1, static_cast<int>(m_maxPages)));
}

// The current page is clamped again after the change: on page 9, a new maximum of 4 moves it to
// page 4.
void ProgramTable::set_max_pages(int pages) {
    m_maxPages = static_cast<uint16_t>(std::clamp(pages, 1, kMaxMenuPages));
    set_current_page(m_currentPage);
}

// Puts number before the first listed program whose row has a higher sort, or at the end. Equal
// sorts therefore stay in the order of insertion: 20 added to 10, 20, 30 lands after the old 20. A
// number already in the list is not looked for.
void ProgramTable::InsertOrdered(std::vector<int>& list, int number, unsigned sort,
                                 const std::map<int, ProgramRow>& rows) {
    auto at = std::find_if(list.begin(), list.end(), [&](int n) {
        auto row = rows.find(n);
        return row != rows.end() && row->second.sort > sort;
    });
    list.insert(at, number);
}

// The row goes into the map first, because later insertions look up the sort of the listed numbers
// there.
void ProgramTable::AddRow(const ProgramRow& row) {
    m_programs[row.number] = row;
    InsertOrdered(m_programList, row.number, row.sort, m_programs);
    InsertOrdered(m_arrangementList, row.number, row.sort, m_programs);
}

int ProgramTable::BuildProgramTable() {
    m_programs.clear();
    m_programList.clear();
    m_arrangementList.clear();
    m_pageBreaks.clear();

    for (const ProgramRow& row : builtin_programs())
        AddRow(row);
    // Goes into the arrangement list alone, ahead of the first row whose sort is above 75; the
    // list behind GetProgramListEntry does not get this entry.
    InsertOrdered(m_arrangementList, 323, 75, m_programs);
    // ArrangeAllPrograms begins a new page at each of these numbers, even if the page before has
    // room.
    m_pageBreaks = {341, 327};

    TextFileReader reader;
    WIN32_FIND_DATA found{};
    HANDLE find = FindFirstFile(kAddOnPattern, &found);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            // In a do-while loop, continue still runs the condition, so the search moves on to the
            // next file.
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                continue;
            reader.Open(std::u16string(kProgramFolder) + found.cFileName);
            ProgramRow row;
            row.number = static_cast<int>(reader.GetNumber(u"PROGRAM", u"PROG_NUM", 0));
            row.title = reader.GetText(u"PROGRAM", u"PROG_NAM", u"");
            row.library = library_file_name(reader.GetText(u"PROGRAM", u"PROG_FIL", u""));
            row.group = static_cast<int>(reader.GetNumber(u"PROGRAM", u"PACK_COD", 0));
            row.sort = static_cast<unsigned>(reader.GetNumber(u"PROGRAM", u"SORT_NUM", 0));
            if (row.number != 0)
                AddRow(row);
            reader.Clear();
        } while (FindNextFile(find, &found));
        FindClose(find);
    }

    reader.Open(kMenuLayoutFile);
    m_groups.clear();
    for (const ProgramGroup& g : program_groups()) {
        ProgramGroup group = g;
        group.text = static_cast<COLORREF>(reader.GetNumber(u"Color", colour_name("Text", g.code), 0));
        group.back = static_cast<COLORREF>(
            reader.GetNumber(u"Color", colour_name("Back", g.code), kDefaultButtonBack));
        m_groups[g.code] = group;
    }
    // Must come before the cells are read, as the page count bounds that loop. It also pulls the
    // current page into the new range.
    set_max_pages(static_cast<int>(reader.GetNumber(u"Page", u"Max", kMaxMenuPages)));

    m_layout.clear();
    for (int page = 1; page <= m_maxPages; ++page)
        for (int button = 1; button <= kButtonsPerPage; ++button) {
            long number = reader.GetNumber(u"Menu", cell_name(page, button), 0);
            if (number != 0)
                m_layout[CellKey(page, button)] = static_cast<int>(number);
        }
    // Reached when no cell on pages 1 to the maximum holds a number. The arrangement then also
    // replaces the page count set above.
    if (m_layout.empty())
        ArrangeAllPrograms();
    reader.Clear();
    return 1;
}

// Fills buttons 1 to 6 in arrangement order and turns the page when it is full, at a listed page
// break, or when the group changes. Three programs of group 1 followed by one of group 2 give page
// 1 buttons 1 to 3, then page 2 button 1. A turn needed on page 20 ends the layout, and the
// programs left over get no cell. The page count becomes the last page used.
int ProgramTable::ArrangeAllPrograms() {
    m_layout.clear();
    int button = 1;
    int page = 1;
    int previous_group = 0;
    for (int number : m_arrangementList) {
        auto row = m_programs.find(number);
        if (row == m_programs.end())
            break;
        bool page_break = std::find(m_pageBreaks.begin(), m_pageBreaks.end(), number) != m_pageBreaks.end();
        if (page_break || button > kButtonsPerPage || (button >= 2 && row->second.group != previous_group)) {
            if (page == kMaxMenuPages)
                break;
            button = 1;
            ++page;
        }
        m_layout[CellKey(page, button)] = number;
        ++button;
        previous_group = row->second.group;
    }
    set_max_pages(page);
    return 1;
}

void ProgramTable::ClearMenuLayout() {
    m_layout.clear();
}

// Number 0 empties the cell by removing its entry, so GetMenuCell then reports it as not set.
int ProgramTable::SetMenuCell(int page, int button, int number) {
    if (number == 0)
        m_layout.erase(CellKey(page, button));
    else
        m_layout[CellKey(page, button)] = number;
    return 1;
}

int ProgramTable::GetMenuCell(int page, int button, int* number) const {
    auto cell = m_layout.find(CellKey(page, button));
    *number = cell == m_layout.end() ? 0 : cell->second;
    return cell == m_layout.end() ? 0 : 1;
}

// Returns 0 both for an empty cell and for a cell whose number has no row; row is left untouched
// in either case.
int ProgramTable::GetCellProgram(int page, int button, ProgramRow* row) const {
    int number = 0;
    return GetMenuCell(page, button, &number) ? GetProgramRow(number, row) : 0;
}

std::u16string ProgramTable::GetCellTitle(int page, int button) const {
    ProgramRow row;
    return GetCellProgram(page, button, &row) ? row.title : std::u16string();
}

// The defaults are set first, so both colours are valid even when 0 is returned. A program whose
// group is unknown keeps them and still returns 1.
int ProgramTable::GetCellColours(int page, int button, COLORREF* text, COLORREF* back) const {
    *text = 0;
    *back = kDefaultButtonBack;
    ProgramRow row;
    if (!GetCellProgram(page, button, &row))
        return 0;
    auto group = m_groups.find(row.group);
    if (group != m_groups.end()) {
        *text = group->second.text;
        *back = group->second.back;
    }
    return 1;
}

int ProgramTable::GetProgramRow(int number, ProgramRow* row) const {
    auto found = m_programs.find(number);
    if (found == m_programs.end())
        return 0;
    *row = found->second;
    return 1;
}

int ProgramTable::GetProgramListEntry(size_t index, ProgramRow* row) const {
    return index < m_programList.size() ? GetProgramRow(m_programList[index], row) : 0;
}

std::u16string ProgramTable::GetGroupName(int code) const {
    auto group = m_groups.find(code);
    return group == m_groups.end() ? std::u16string() : group->second.name;
}

std::string ProgramTable::LayoutText() const {
    std::string out = "[Color]\r\n";
    char line[64];
    for (const auto& [code, group] : m_groups) {
        std::snprintf(line, sizeof line, "Text%02ld=%ld\r\nBack%02ld=%ld\r\n", static_cast<long>(code),
                      static_cast<long>(group.text), static_cast<long>(code), static_cast<long>(group.back));
        out += line;
    }
    std::snprintf(line, sizeof line, "[Page]\r\nMax=%u\r\n[Menu]\r\n", static_cast<unsigned>(m_maxPages));
    out += line;
    // The map is ordered by key, which gives pages in order and buttons in order within a page.
    // Key 131075 splits into page 2, button 3.
    for (const auto& [key, number] : m_layout) {
        unsigned page = key / 65536u;
        unsigned button = key % 65536u;
        if (page > m_maxPages)
            continue;
        std::snprintf(line, sizeof line, "%02u-%02u=%ld\r\n", page, button, static_cast<long>(number));
        out += line;
    }
    return out;
}

int ProgramTable::SaveMenuLayout() const {
    return write_device_file(kMenuLayoutFile, LayoutText()) ? 1 : 0;
}

} // namespace olza::shell
