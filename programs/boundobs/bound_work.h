#pragma once
// The program's data layer: the work record of program 32 (the conditions block in the root, the
// sides in the root's first child) with the side table that indexes the stored sides, and the
// safety copy of every block written.

#include "common/records/bound_records.h"

#include "libs/pointstore/pointstore.h"

#include <array>
#include <functional>
#include <string>

namespace olza::boundobs {

using records::BoundConditions;
using records::SideRecord;

struct SideEntry {
    static constexpr int32_t kEmptyMethod = 6;
    int32_t method = kEmptyMethod;
    int32_t pointA = 0;
    int32_t pointB = 0;
    int32_t dataIndex = 0; // the side's block in the side node
};

class BoundWork {
public:
    static BoundWork& Get();

    // Resets the state and loads the side table of work record `workNo` (0: none yet).
    void Load(int programNo, const std::u16string& title, int workNo);
    // Makes the work record (or renames it): 0, or 1 (reported) with nothing written (a refused
    // rename leaves the old name).
    int EnsureRecord();
    // The conditions of the open work record's block, else of the settings.
    BoundConditions LoadConditions();
    // Writes the conditions block, the settings and the safety copy; false (reported, the
    // conditions kept in memory, in the settings and in the safety log) when the store refused
    // the block.
    bool SaveConditions(const BoundConditions& c);

    // 1 with a stored side, 0 with a new one prepared from the previous side (*carried 1 when its
    // observation or elevation was carried over).
    int ReadSide(int k, SideRecord* side, int* carried);
    // The side count after the store; unchanged (reported, no safety copy) when refused, and
    // *stored false then.
    int SaveSide(int k, const SideRecord& side, bool* stored = nullptr);
    // False when the store refused to unlink the side (reported; the side stays listed).
    bool DeleteSide(int k);

    const BoundConditions& conditions() const { return m_conditions; }
    int count() const { return m_count; }
    const SideEntry& entry(int k) const { return m_table[size_t(k)]; }
    int workNo() const { return m_workNo; }
    const std::u16string& title() const { return m_title; }
    std::u16string partName;
    int methodIndex = 0;
    int radial = 0;
    int position = 0;
    // The side shown when the observation screen opens: at most the last of the table.
    void SetSidePosition(int k) { position = k < records::kBoundMaxSides ? k : records::kBoundMaxSides - 1; }
    // "連続" (0) or "放射" (1), kept in the settings for the next start.
    void SetRadialMode(int on);

    // The write-error box; tests count instead.
    std::function<void()> onWriteError;

    // The name of point `number` in the coordinate list (16 characters, blank-padded): 0, or 1
    // with an empty name when it is not listed.
    static int PointName(int number, std::u16string* name);

private:
    bool FindRoot();
    void WriteError() const;
    void SafetyCopy(const void* block) const;

    int m_programNo = records::kBoundProgram;
    std::u16string m_title;
    int m_workNo = 0;
    JDbNodeLoc m_root{}, m_sides{};
    BoundConditions m_conditions;
    std::array<SideEntry, records::kBoundMaxSides> m_table{};
    int m_count = 0;
};

} // namespace olza::boundobs
