#pragma once
// The data layer of program 302: the work record (part, root header, the outbound, return,
// result and default-station nodes), the TP tables and TP point lists of both runs, the records
// of the current TP, the line-connection results, the default stations, the return-run target
// list and the observation entry of the profile service. Every stored record is copied to the
// safety log once the store has taken it. All results: 0 for success.

#include "outside/profserv/profserv.h"
#include "programs/profobs/context.h"

namespace olza::profobs {

// The start of a run: settings read, context reset, and the work record loaded when the number
// is not 0. Each run's current TP is the one after its last (its TP count, at most 99). A work
// record that cannot be found leaves the context without one (1).
int ProfLoadWork(ProfObsContext& c, int programNo, const std::u16string& title, int workNo);
// Creates the work record at the first save (part, header block, four child nodes; a failure
// leaves none of it) or renames it. -1 after the write-error message.
int ProfSaveWork(ProfObsContext& c, const std::u16string& name);
// Rewrites the root's header block; -1 after the write-error message, the context unchanged.
int ProfWriteHeader(ProfObsContext& c, const records::ProfHeaderRecord& header);

// TP table of the current run.
void ProfGetTp(const ProfObsContext& c, int index, ProfTpEntry* out);
void ProfAppendTp(ProfObsContext& c, const ProfTpEntry& entry);
void ProfSetTp(ProfObsContext& c, int index, const ProfTpEntry& entry);
void ProfInsertTp(ProfObsContext& c, int index);
// A stored TP loses its node with all records; 1 after the write-error message.
int ProfDeleteTp(ProfObsContext& c, int index);

// TP point list of the current run.
int ProfGetPoint(const ProfObsContext& c, int index, ProfPointEntry* out);
int ProfInsertPoint(ProfObsContext& c, const ProfPointEntry& entry);
void ProfShiftPoints(ProfObsContext& c, int index);
void ProfDropTpPoints(ProfObsContext& c, int index);
int ProfDropDataPoint(ProfObsContext& c, int dataIndex);

// Records of the current TP: position 0 the TP record, 1..200 observations.
void ProfLoadTpRecords(ProfObsContext& c);
// 0 when a stored record was read, 1 when the out record holds the defaults of a new one.
int ProfGetRecord(ProfObsContext& c, int position, records::ProfObsRecord* out);
// 0, or 1 after the write-error message with nothing changed.
int ProfWriteRecord(ProfObsContext& c, int position, const records::ProfObsRecord& record);
// The stored record at a position, without the defaults of a new one; false for none.
bool ProfPeekRecord(const ProfObsContext& c, int position, records::ProfObsRecord* out);
// What a record written at a position carries to the next new one (the last observation type,
// target height and pile-data mode), as a write takes it; also for a stored record stepped over
// unchanged, which is not written again.
void ProfCarryRecord(ProfObsContext& c, int position, const records::ProfObsRecord& record);
// Whether a record step's values are those stored: what the screen's fields show of them, to
// their last digit. Stepping over an unchanged stored record writes nothing again.
bool ProfSameRecord(const records::ProfObsRecord& a, const records::ProfObsRecord& b);
void ProfInsertSlot(ProfObsContext& c, int position);
// 0, or 1 after the write-error message.
int ProfDeleteRecord(ProfObsContext& c, int position);
void ProfCollectRecords(ProfObsContext& c, int run);
int ProfGetCollected(const ProfObsContext& c, int n, records::ProfObsRecord* out);

// Line-connection results and default stations: -1 past the end or on a failed read or write.
int ProfGetConnPoint(const ProfObsContext& c, int n, records::ProfConnPoint* out);
int ProfPutConnPoint(ProfObsContext& c, int n, const records::ProfConnPoint& record);
void ProfTrimConnPoints(ProfObsContext& c, int n);
int ProfGetDefStation(const ProfObsContext& c, int n, records::ProfDefStation* out);
int ProfPutDefStation(ProfObsContext& c, int n, const records::ProfDefStation& record);
bool ProfTrimDefStations(ProfObsContext& c, int n);

// The return-run target list (memory only).
void ProfBuildReturnList(ProfObsContext& c);
int ProfGetReturnEntry(const ProfObsContext& c, int n, records::ProfDefStation* out);
int ProfPutReturnEntry(ProfObsContext& c, int n, const records::ProfDefStation& entry);

// The observation entry of the profile service: `prepare` readies the 120 bytes for the method
// (1 total station, 0 level); the service's own preparation unless a test passes another (or
// none: the bytes then start zero).
using ProfServicePrepare = void (*)(int method, void* entry);
void ProfToServiceRecord(const records::ProfObsRecord& record, void* entry,
                         ProfServicePrepare prepare = Jdn_NulSokDat);

} // namespace olza::profobs
