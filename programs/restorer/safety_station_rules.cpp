// The rules of the kinds observed station by station: plane, coordinate collector, control
// point, spur and boundary points, reference-coordinate and fixed-point observation.

#include "programs/restorer/ctrl_writer.h"
#include "programs/restorer/fix_writer.h"
#include "programs/restorer/grab_writer.h"
#include "programs/restorer/plane_writer.h"
#include "programs/restorer/safety_rules_internal.h"
#include "programs/restorer/spur_writer.h"

namespace olza::restorer::rules {
namespace {

// Rebuilds one part per station from plane records. A kind 2 record ends the station before and
// starts the next, kinds 3 and 4 are its sightings, and other kinds are passed over. Step::stopped
// is returned at the first write that fails, so the steps after it do not run.
class PlaneRules : public SafetyRules {
public:
    explicit PlaneRules(RecoveryView& view) : m_view(view) {}
    Step Handle(const uint8_t* data, int size, const RecoveryDateTime& at) override {
        const Record r(data, size);
        const int32_t kind = r.i32(0);
        if (kind == 2) {
            // The station before has to be ended first: FinishStation and EndStation are given no
            // station, so they act on what the writer holds, and Create below begins another part.
            if (Finish() == Step::stopped)
                return Step::stopped;
            m_w.LoadSettings();
            // Face pairs are found by kind, class and point number, and the oldest match wins, so
            // a pair left from the station before could answer for the same point number here.
            m_w.ClearPairs();
            const int station = r.i32(16);
            int part = 0;
            if (m_w.Create(&part, RecoveryName(station)) != 0)
                return Step::stopped;
            m_view.ShowWork(part, RecoveryName(station));
            if (m_w.AddSettings() != 0 || m_w.AddStation(r.at(0)) != 0)
                return Step::stopped;
            m_view.ShowExtra(NumberText(station));
            // Set once the part, its settings and its station record are written. Sightings that
            // come before the first station are passed over.
            m_open = true;
        } else if ((kind == 3 || kind == 4) && m_open) {
            if (m_w.AddObservation(r.at(0)) != 0)
                return Step::stopped;
            m_count.Add(at);
        }
        return Step::more;
    }
    Step Finish() override {
        // Without sightings there is no time to stamp, so no end is written. This also lets Handle
        // call Finish ahead of the very first station.
        if (m_count.count == 0)
            return Step::more;
        // EndStation runs only if FinishStation returned 0. Seconds are given as 0.
        const bool failed = m_w.FinishStation() != 0 || m_w.EndStation(m_count.hour, m_count.minute, 0) != 0;
        // Cleared after a failure too, so the same sightings are not ended twice.
        m_count = {};
        return failed ? Step::stopped : Step::more;
    }

private:
    RecoveryView& m_view;
    PlaneWriter m_w;
    bool m_open = false;
    StationCount m_count;
};

// Takes the same course as PlaneRules with other kinds: 0 starts a station and 1 is a sighting.
// The station number lies at offset 4, the starting record goes to Create itself, and End alone
// closes the station.
class GrabRules : public SafetyRules {
public:
    explicit GrabRules(RecoveryView& view) : m_view(view) {}
    Step Handle(const uint8_t* data, int size, const RecoveryDateTime& at) override {
        const Record r(data, size);
        const int32_t kind = r.i32(0);
        if (kind == 0) {
            if (Finish() == Step::stopped)
                return Step::stopped;
            const int station = r.i32(4);
            int part = 0;
            if (m_w.Create(r.at(0), &part, RecoveryName(station)) != 0)
                return Step::stopped;
            m_view.ShowWork(part, RecoveryName(station));
            m_view.ShowExtra(NumberText(station));
            m_open = true;
        } else if (kind == 1 && m_open) {
            if (m_w.AddObservation(r.at(0)) != 0)
                return Step::stopped;
            m_count.Add(at);
        }
        return Step::more;
    }
    Step Finish() override {
        if (m_count.count == 0)
            return Step::more;
        const bool failed = m_w.End(m_count.hour, m_count.minute, 0) != 0;
        m_count = {};
        return failed ? Step::stopped : Step::more;
    }

private:
    RecoveryView& m_view;
    GrabWriter m_w;
    bool m_open = false;
    StationCount m_count;
};

// Rebuilds one part per kind 0 record, with its stations inside it. The three flags are steps that
// must be reached in order: work (kind 0), route (kind 1), station (kind 2). A station or sighting
// whose earlier steps are not reached is passed over.
class CtrlRules : public SafetyRules {
public:
    explicit CtrlRules(RecoveryView& view) : m_view(view) {}
    Step Handle(const uint8_t* data, int size, const RecoveryDateTime& at) override {
        const Record r(data, size);
        const int32_t kind = r.i32(32);
        // The kind sits at offset 32 here, behind the bytes that hold the name, and body starts at
        // it. Offset 48 of the record is therefore offset 16 of body.
        const uint8_t* body = r.at(32);
        if (kind == 0) {
            // The route before ends its open station with its last sighting, as a station does.
            if (Finish() == Step::stopped)
                return Step::stopped;
            const std::u16string name = r.text(4, 14);
            int part = 0;
            if (m_w.Create(&part, name) != 0)
                return Step::stopped;
            m_view.ShowWork(part, name);
            const int32_t values[4] = {r.i32(32), r.i32(36), r.i32(40), r.i32(44)};
            if (m_w.AddClass(values) != 0)
                return Step::stopped;
            m_work = true;
            m_route = m_station = false;
        } else if (kind == 1) {
            // Only the first kind 1 record of a work is written. A later one just bars sightings
            // until the next kind 2 record; the open station's end is not lost, since m_count
            // still holds it for the next Finish.
            if (m_work && !m_route) {
                if (m_w.AddRoute(body) != 0)
                    return Step::stopped;
                m_route = true;
            }
            m_station = false;
        } else if (kind == 2 && m_work && m_route) {
            if (Finish() == Step::stopped)
                return Step::stopped;
            m_w.ClearPairs();
            if (m_w.AddStation(body) != 0)
                return Step::stopped;
            m_view.ShowExtra(NumberText(r.i32(48)));
            m_station = true;
        } else if ((kind == 3 || kind == 4) && m_work && m_route && m_station) {
            if (m_w.AddObservation(body) != 0)
                return Step::stopped;
            m_count.Add(at);
        }
        return Step::more;
    }
    Step Finish() override {
        if (m_count.count == 0)
            return Step::more;
        const bool failed = m_w.EndStation(m_count.hour, m_count.minute, 0) != 0;
        m_count = {};
        return failed ? Step::stopped : Step::more;
    }

private:
    RecoveryView& m_view;
    CtrlWriter m_w;
    bool m_work = false, m_route = false, m_station = false;
    StationCount m_count;
};

class SpurRules : public SafetyRules {
public:
    SpurRules(RecoveryView& view, int program) : m_view(view), m_w(program) {}
    Step Handle(const uint8_t* data, int size, const RecoveryDateTime& at) override {
        const Record r(data, size);
        const int32_t kind = r.i32(0);
        if (kind == 0) {
            // Must come before Create, which makes SpurWriter forget its station: EndStation would
            // then return 0 without stamping anything, and the end would be lost with no error.
            if (Finish() == Step::stopped)
                return Step::stopped;
            m_w.ClearSet();
            const int station = r.i32(16);
            int part = 0;
            if (m_w.Create(&part, RecoveryName(station)) != 0)
                return Step::stopped;
            m_view.ShowWork(part, RecoveryName(station));
            // The writer reads the first 96 bytes and puts its own station kind over the first
            // four.
            if (m_w.AddStation(r.at(0)) != 0)
                return Step::stopped;
            m_view.ShowExtra(NumberText(station));
            m_open = true;
        } else if ((kind == 1 || kind == 2) && m_open) {
            if (m_w.AddObservation(r.at(0)) != 0)
                return Step::stopped;
            m_count.Add(at);
        }
        return Step::more;
    }
    Step Finish() override {
        if (m_count.count == 0)
            return Step::more;
        const bool failed = m_w.EndStation(m_count.hour, m_count.minute, 0) != 0;
        m_count = {};
        return failed ? Step::stopped : Step::more;
    }

private:
    RecoveryView& m_view;
    SpurWriter m_w;
    bool m_open = false;
    StationCount m_count;
};

// Keeps the latest records of kinds 0, 1 and 2 in memory and writes them only when a kind 3
// sighting follows, so a setup without sightings leaves no part. Each kind is accepted only after
// the one before it. No station end is stamped here.
class FixRules : public SafetyRules {
public:
    FixRules(RecoveryView& view, bool reference) : m_view(view), m_w(reference), m_class(reference ? 0 : 2) {}
    Step Handle(const uint8_t* data, int size, const RecoveryDateTime&) override {
        const Record r(data, size);
        if (r.i32(4) != m_class)
            return Step::more;
        switch (r.i32(0)) {
        case 0:
            std::memcpy(m_cond, r.at(8), sizeof m_cond);
            m_haveCond = true;
            // What was kept under the former kind 0 record must not be written together with this
            // one.
            m_haveStation = m_haveBack = false;
            break;
        case 1:
            if (m_haveCond) {
                std::memcpy(m_station, r.at(8), sizeof m_station);
                m_haveStation = true;
            }
            break;
        case 2:
            if (m_haveStation) {
                std::memcpy(m_back, r.at(8), sizeof m_back);
                // Asks for a new part at the next sighting. Two kind 2 records in a row give one
                // part, holding the later of them.
                m_haveBack = m_due = true;
            }
            break;
        case 3:
            if (m_haveBack)
                return Sighting(r);
            break;
        default:
            break;
        }
        return Step::more;
    }

private:
    Step Sighting(const Record& r) {
        if (m_due) {
            int32_t station = 0, value = 0;
            std::memcpy(&station, m_station, 4);
            std::memcpy(&value, m_cond, 4);
            int part = 0;
            if (m_w.Create(&part, RecoveryName(station), value) != 0)
                return Step::stopped;
            m_view.ShowWork(part, RecoveryName(station));
            // 92 bytes: the 12 of m_cond that follow the value already given to Create, then all
            // 80 of m_station.
            uint8_t header[92];
            std::memcpy(header, m_cond + 4, 12);
            std::memcpy(header + 12, m_station, 80);
            if (m_w.AddHeader(header) != 0)
                return Step::stopped;
            m_view.ShowExtra(NumberText(station));
            if (m_w.AddRootRecord(m_back) != 0)
                return Step::stopped;
            // Cleared after the three writes, so further sightings go straight into this part
            // until another kind 2 record comes.
            m_due = false;
        }
        return m_w.PutObservation(r.at(8)) != 0 ? Step::stopped : Step::more;
    }

    RecoveryView& m_view;
    FixWriter m_w;
    int m_class;
    uint8_t m_cond[16] = {}, m_station[80] = {}, m_back[240] = {};
    bool m_haveCond = false, m_haveStation = false, m_haveBack = false, m_due = false;
};

} // namespace

// Kinds 8 and 9 share one class and differ in the program number, 351 or 352. Kind 10 and every
// kind not listed go to FixRules, with only 10 as reference, so a new kind needs its own case
// here.
std::unique_ptr<SafetyRules> MakeStationRules(int kind, RecoveryView& view) {
    switch (kind) {
    case 0:
        return std::make_unique<PlaneRules>(view);
    case 2:
        return std::make_unique<GrabRules>(view);
    case 7:
        return std::make_unique<CtrlRules>(view);
    case 8:
    case 9:
        return std::make_unique<SpurRules>(view, kind == 8 ? 351 : 352);
    default:
        return std::make_unique<FixRules>(view, kind == 10);
    }
}

} // namespace olza::restorer::rules
