#pragma once
// The one open work record of program 301: its station, known points, connected section and
// set-ups with their points, the tables the screens reach them through, the values carried from
// record to record, and the safety copy of every set-up and observation record the store took.
// Results: 0 for success, 1 after the write-error call (the tables as they were before).

#include "common/records/xsec_records.h"
#include "libs/formkit/safety_notice.h"
#include "libs/pointstore/pointstore.h"
#include "programs/xsecobs/connect_batch.h"

#include <functional>
#include <string>
#include <vector>

namespace olza::xsecobs {

// Kinds of a point-table slot.
inline constexpr int kSlotSetup = 0;
inline constexpr int kSlotObs = 1;
inline constexpr int kSlotInserted = 2; // not yet written
inline constexpr int kSlotFree = 3;

struct XsecSetupEntry {
    char16_t name[8]{};
    uint8_t method = 0;
    JDbNodeLoc node{};
};

struct XsecPointSlot {
    int kind = kSlotFree;
    int dataIndex = -1;
};

// The set-up record (slot 0) and the observations share one 104-byte form; the set-up's fields
// are reached through AsSetup/FromSetup.
records::XsecSetupRecord AsSetup(const records::XsecObsRecord& r);
records::XsecObsRecord FromSetup(const records::XsecSetupRecord& r);
XsecSetupEntry EntryOf(const records::XsecSetupRecord& r, const JDbNodeLoc& node);

class XsecWork : public ConnPointWriter {
public:
    // Shows the write-error box; tests count instead.
    std::function<void()> onWriteError;
    // A refused safety copy, told once a run.
    formkit::SafetyNotice safety;

    // Work-record number 0 creates one; another loads it. 1 after a refused creation.
    int Open(int programNo, const std::u16string& title, int workNo);
    int workNo() const { return m_workNo; }

    double addedDistance() const { return m_station.addedDistance; }
    const std::u16string& stationName() const { return m_name; }
    // Renames the work record and replaces the added distance; the safety copies carry it from
    // now on.
    int SetStation(double addedDistance, const std::u16string& name);

    int KnownCount() const { return static_cast<int>(m_known.size()); }
    // 1 for a free slot (the out record empty).
    int ReadKnown(int i, records::XsecKnownPoint* out) const;
    int WriteKnown(int i, const records::XsecKnownPoint& p);
    int DeleteKnown(int i);

    int ConnCount() const { return static_cast<int>(m_conn.size()); }
    int ReadConn(int i, records::XsecConnPoint* out) const;
    bool Write(int index, const records::XsecConnPoint& p) override;
    bool DeleteFrom(int index) override;

    int SetupCount() const { return static_cast<int>(m_setups.size()); }
    int current() const { return m_current; }
    void SetCurrent(int i);
    void Advance() { SetCurrent(m_current + 1); }
    const XsecSetupEntry* Setup(int i) const;
    // Loads the point table of set-up i (a set-up not yet stored gives a free table).
    void Select(int i);
    int DeleteSetup(int i);
    void SetSetupMethod(uint8_t method) { m_setupMethod = method; }
    uint8_t setupMethod() const { return m_setupMethod; }

    int PointCount() const;
    // 0 for a stored record, 1 for the defaults of a new one (kind field = the slot's kind).
    int ReadPoint(int i, records::XsecObsRecord* out) const;
    int WritePoint(int i, const records::XsecObsRecord& r);
    // 1 when the table is full.
    int InsertBefore(int i);
    int DeletePoint(int i);
    int SlotKind(int i) const;

    double lastTarget() const { return m_lastTarget; }
    double lastForesight() const { return m_lastForesight; }
    const std::vector<std::u16string>& tpNames() const { return m_tpNames; }

private:
    bool Create();
    void Load();
    void Carry(const records::XsecObsRecord& r, bool flags);
    void AddTp(const char16_t* name);
    void Fail() const;
    void Safety(const records::XsecObsRecord& r) const;

    int m_programNo = records::kXsecProgram;
    std::u16string m_title;
    int m_workNo = 0;
    std::u16string m_name;
    records::XsecStationRecord m_station{};
    bool m_hasStation = false;
    double m_menuAdded = 0; // as last set on the main menu in this run
    JDbNodeLoc m_root{}, m_knownNode{}, m_connNode{}, m_setupNode{};
    std::vector<int> m_known, m_conn; // data indices
    std::vector<XsecSetupEntry> m_setups;
    int m_current = 0;
    std::vector<XsecPointSlot> m_points = std::vector<XsecPointSlot>(records::kXsecMaxPoints + 1);
    JDbNodeLoc m_pointNode{};

    uint8_t m_setupMethod = 0;
    double m_lastTarget = 0;
    double m_lastForesight = 999999999.0;
    uint8_t m_lastMethod = 0, m_lastContinuous = 0, m_lastAux = 0, m_lastConnect = 1, m_lastSide = 0;
    std::u16string m_lastTp;
    std::vector<std::u16string> m_tpNames;
};

} // namespace olza::xsecobs
