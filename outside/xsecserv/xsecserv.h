#pragma once
// The cross-section service the cross-section program calls by name: it reads a program-301
// work record from the survey data store, reduces its set-ups and observations to cross
// distances and heights, and delivers the points of the main and the auxiliary section one by
// one, each ordered by cross distance (README.md).

#include "common/records/xsec_records.h"

extern "C" {

// The connection of the whole work record: the number of points available (0 when none), or
// -1 when there is no such work record of program 301.
int OsrvKsncal(int workRecord);
// The same for the points observed from one set-up (index 0..), their heights carried through
// the set-ups before it.
int OsrvKsncalLocal(int workRecord, int setupIndex);
// The first point of a section (0 main, 1 auxiliary) of the last computation: 0 with the record
// filled, nonzero when the section has none.
int OsrvKsnfindfirst(int section, olza::records::XsecConnPoint* rec);
// The next point of the section last started: 0 with the record filled, nonzero at its end.
int OsrvKsnfindnext(olza::records::XsecConnPoint* rec);

} // extern "C"
