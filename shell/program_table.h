#pragma once
// The program table: which survey programs exist (number, title, library, group, list
// position), how they are laid out on the paged program menu (up to 20 pages of six buttons),
// and in which colours each group's buttons are drawn. Built from the built-in rows, the add-on
// "*.prg" files of the program folder and the layout file "olza.ini" of the data root.

#include "platform/core/types.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace olza::shell {

struct ProgramRow {
    int number = 0;
    std::u16string title;
    std::u16string library;
    int group = 0;
    unsigned sort = 0;
};

struct ProgramGroup {
    int code = 0;
    std::u16string name;
    COLORREF text = 0;
    COLORREF back = 0;
};

inline constexpr int kButtonsPerPage = 6;
inline constexpr int kMaxMenuPages = 20;
inline constexpr COLORREF kDefaultButtonBack = 10526880; // grey, RGB(160, 160, 160)

inline constexpr char16_t kAddOnPattern[] = u"\\Disk\\Program Files\\olza\\*.prg";
inline constexpr char16_t kProgramFolder[] = u"\\Disk\\Program Files\\olza\\";
inline constexpr char16_t kMenuLayoutFile[] = u"\\Disk\\olzadata\\olza.ini";

class ProgramTable {
public:
    ProgramTable() = default;

    // Rebuilds rows, groups, page count and layout from the built-in rows and the files; 1.
    int BuildProgramTable();
    // Writes "olza.ini"; 1 when the whole file was written, 0 when it could not be.
    int SaveMenuLayout() const;
    // Lays out every registered program by group; 1.
    int ArrangeAllPrograms();
    void ClearMenuLayout();

    int SetMenuCell(int page, int button, int number);
    int GetMenuCell(int page, int button, int* number) const;
    int GetCellProgram(int page, int button, ProgramRow* row) const;
    std::u16string GetCellTitle(int page, int button) const;
    int GetCellColours(int page, int button, COLORREF* text, COLORREF* back) const;
    int GetProgramRow(int number, ProgramRow* row) const;
    int GetProgramListEntry(size_t index, ProgramRow* row) const;
    std::u16string GetGroupName(int code) const;

    int current_page() const { return m_currentPage; }
    int max_pages() const { return m_maxPages; }
    // Clamped to 1..max pages.
    void set_current_page(int page);
    // Clamped to 1..20; the current page follows.
    void set_max_pages(int pages);

    // The text of "olza.ini" as SaveMenuLayout writes it (ASCII, CR LF).
    std::string LayoutText() const;

    static uint32_t CellKey(int page, int button) { return static_cast<uint32_t>(page) * 65536u + button; }

private:
    void AddRow(const ProgramRow& row);
    static void InsertOrdered(std::vector<int>& list, int number, unsigned sort,
                              const std::map<int, ProgramRow>& rows);

    uint16_t m_currentPage = 1;
    uint16_t m_maxPages = kMaxMenuPages;
    std::map<int, ProgramGroup> m_groups;
    std::map<int, ProgramRow> m_programs;
    std::map<uint32_t, int> m_layout;
    std::vector<int> m_programList;
    std::vector<int> m_arrangementList;
    std::vector<int> m_pageBreaks;
};

// The built-in rows in their order, and the program groups.
const std::vector<ProgramRow>& builtin_programs();
const std::vector<ProgramGroup>& program_groups();

} // namespace olza::shell
