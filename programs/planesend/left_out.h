#pragma once
// What a send could not put into its file: sightings past a station's table, stations past the
// station table or off the route chain. Cleared as a send opens its device; the end of the send
// names them, so that a partial file is never reported as whole.

#include <string>
#include <vector>

namespace olza::planesend {

struct LeftOut {
    int workRecord = 0;
    int station = 0;  // the station whose sightings were left out, or the first station left out
    int sights = 0;   // sightings left out of `station`
    int stations = 0; // stations left out of the work record
};

void ClearLeftOut();
// The work record the writer now collects (the loop sets it before each writer's start).
void SetLeftOutWorkRecord(int workRecord);
void NoteLeftOutSights(int station, int count);
void NoteLeftOutStations(int firstStation, int count);
const std::vector<LeftOut>& LeftOutList();
// The end-of-send text that names what was left out; empty when nothing was.
std::u16string LeftOutText();

} // namespace olza::planesend
