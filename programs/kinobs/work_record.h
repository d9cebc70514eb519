#pragma once
// The rover program's data in the survey data store: the observation work record (header, the
// base stations used, the sessions and one node of observations per base station), the list of
// registered base records, the per-date session numbering and the in-memory indexes every
// screen reads. A record reaches an index and the safety log only once the store has taken it.

#include "programs/kinobs/baselines.h"

#include "common/records/rtk_records.h"
#include "libs/formkit/safety_notice.h"
#include "libs/pointstore/pointstore.h"
#include "platform/core/types.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace olza::kinobs {

inline constexpr int kMaxBaseUse = 10;
inline constexpr int kMaxSessions = 500;
inline constexpr int kMaxObservations = 500;
inline constexpr int kMaxBaseList = 1000;
inline constexpr int kWorkFormat = 2;
inline constexpr int kVrsBaseProgram = 340;

// The work record's message for a write the store refused, and its title.
inline constexpr const char16_t* kWriteFailed =
    u"データを書き込む事ができませんでした。\n本機のメモリ残量を確認してください";
inline constexpr const char16_t* kWriteTitle = u"書き込みエラー";
inline constexpr int kRtkBaseProgram = 341;

struct BaseUseEntry {
    int32_t number = 0;
    int ref = -1;
};

struct SessionEntry {
    int16_t id = 0;
    int32_t base = 0;
    int ref = -1;
};

struct ObsIndexEntry {
    int16_t id = 0;
    int32_t point = 0;
    uint8_t kind = 0;
    uint8_t remeasure = 0;
    uint8_t checkStage = 0;
    uint8_t second = 0;
    uint8_t start = 0;
    int ref = -1;
};

struct BaseListEntry {
    int part = 0;
    int32_t number = 0;
};

struct DailyEntry {
    int kind = 0;
    int remeasure = 0;
    int32_t date = 0;
    int32_t number = 0;
};

// What the menu or the wizard decides when an observation starts.
struct JobValues {
    int baseChoice = 1; // 1 a registered base point, 0 an automatic virtual reference point
    int indirect = 0;
    int connected = 0; // a correction call or caster connection was made
    int chosenBase = -1;
};

class RoverWork {
public:
    // 0, or -1 (message shown) when the record is not of this program's format.
    int Open(HWND host, int number);
    // 0, or 1 (message shown) when the store refused.
    int SaveHeader();

    // Registered base records of the program's base program number.
    void LoadBaseList();
    int BaseCount() const { return static_cast<int>(baseList_.size()); }
    int32_t BaseNumber(int index) const;
    // 0 with the record and whether it carries a geoid correction; 1 out of range or unreadable.
    int ReadBase(int index, records::BaseStationRec* out, bool* withGeoid = nullptr) const;
    int BaseListCheck(int32_t number) const;
    int BaseListAppend(int part, int32_t number);
    int BaseFileTime(int index, std::u16string* text) const;
    // 0 and the part number; 1 write failure, 2 no free part number (messages shown).
    int RegisterVirtualBase(const records::BaseStationRec& base, const std::u16string& pointName, int* part);

    int PutBaseUse(const records::BaseUseRec& rec);
    int GetBaseUse(int index, records::BaseUseRec* out) const;
    int BaseUseCount() const { return static_cast<int>(baseUse_.size()); }
    bool BaseInUse(int32_t number) const;

    int AddSession(const records::ObsRunRec& rec);
    int GetSession(int index, records::ObsRunRec* out) const;
    int GetSessionById(int id, records::ObsRunRec* out) const;
    int SessionCount() const { return static_cast<int>(sessions_.size()); }
    int LastSessionIndex() const { return SessionCount() - 1; }
    int LastId() const { return lastId_; }
    int NextId() const { return nextId_; }
    int DeleteSessions(int32_t base, int id);

    void LoadObservations(int32_t base);
    int AddObservation(records::RtkObsRec rec);
    int GetObservation(int index, records::RtkObsRec* out) const;
    int DeleteObservation(int index);
    int ObservationCount() const { return static_cast<int>(obs_.size()); }
    const ObsIndexEntry& IndexEntry(int index) const { return obs_.at(static_cast<size_t>(index)); }
    int MaxRemeasure() const { return maxRemeasure_; }
    int PointObserved(int32_t point) const;
    int32_t CurrentBase() const { return currentBase_; }

    int DeleteBase(int32_t number);
    int DeleteSession(int32_t base, int id);

    // 0 and the point of the stored observation nearest to the receiver position (within 2 m
    // horizontally), else -1 and 0; of the current base station or of all.
    int Nearest(double lat, double lon, double h, bool all, int32_t* point) const;

    void RebuildBaselines();
    void FreeLists();
    Baselines& Lines() { return lines_; }

    int Part() const { return part_; }
    const std::u16string& Name() const { return name_; }
    void SetName(const std::u16string& name) { name_ = name.substr(0, 12); }
    JobValues job;
    // A copy the safety log refuses is told once a run.
    formkit::SafetyNotice safety;

private:
    bool Root(JDbNodeLoc* root) const;
    bool Child(int which, JDbNodeLoc* node) const; // 0 base-use node, 1 session node
    void ReadSessions();
    bool ObsNodeHead(const JDbNodeLoc& node, int32_t* head) const;
    bool FindObsNode(int32_t base, JDbNodeLoc* node) const;
    // Every stored observation of every base station, in store order, with its node's head.
    void ForEachObservation(const std::function<void(const JDbNodeLoc&, int32_t head, int ref,
                                                     const records::RtkObsRec&)>& fn) const;
    int32_t DailyNumber(int32_t date) const;
    void Safety(int kind, const void* record, size_t size) const;
    int DeleteObsNodesOf(int32_t base);

    int part_ = 0;
    std::u16string name_;
    std::vector<BaseUseEntry> baseUse_;
    std::vector<SessionEntry> sessions_;
    int lastId_ = 0;
    int nextId_ = 1;
    int32_t currentBase_ = 0;
    bool haveObsNode_ = false;
    JDbNodeLoc obsNode_{};
    std::vector<ObsIndexEntry> obs_;
    int maxRemeasure_ = 0;
    int currentObsId_ = 0;
    std::vector<DailyEntry> daily_;
    std::vector<BaseListEntry> baseList_;
    Baselines lines_;
};

RoverWork& Work();

} // namespace olza::kinobs
