// The rules of the kinds observed in groups and runs: boundary distances, cross sections,
// profiles, RTK and VRS.

#include "programs/restorer/bound_writer.h"
#include "programs/restorer/kin_writer.h"
#include "programs/restorer/prof_writer.h"
#include "programs/restorer/safety_rules_internal.h"
#include "programs/restorer/section_names.h"
#include "programs/restorer/xsec_writer.h"

#include <cstdio>

namespace olza::restorer::rules {
namespace {

// The type is the int32 at offset 0: type 0 creates a work record with a group, types 1 to 4 add
// observations to it. The writer gets the whole record, type included. Each type 0 begins another
// work record, so one run can make several.
class BoundRules : public SafetyRules {
public:
    explicit BoundRules(RecoveryView& view) : m_view(view) {}
    Step Handle(const uint8_t* data, int size, const RecoveryDateTime&) override {
        const Record r(data, size);
        const int32_t kind = r.i32(0);
        if (kind == 0) {
            int part = 0;
            if (m_w.Create(&part, u"境界点間復旧") != 0)
                return Step::stopped;
            m_view.ShowWork(part, u"境界点間復旧");
            if (m_w.AddGroup(r.at(0)) != 0)
                return Step::stopped;
            // Set once both the work record and its group are written. Observations before the
            // first type 0, as when the range begins in the middle of a work record, are passed
            // over.
            m_open = true;
        } else if (kind >= 1 && kind <= 4 && m_open) {
            if (m_w.AddObservation(r.at(0)) != 0)
                return Step::stopped;
        }
        return Step::more;
    }

private:
    RecoveryView& m_view;
    BoundWriter m_w;
    bool m_open = false;
};

// The type sits at offset 16, behind an identity (int32 at 0) and a distance (double at 8); the
// writer's points start at the type. Type 1 points need a work record and a type 0 point before
// them.
class XsecRules : public SafetyRules {
public:
    explicit XsecRules(RecoveryView& view) : m_view(view) {}
    Step Handle(const uint8_t* data, int size, const RecoveryDateTime& at) override {
        const Record r(data, size);
        const int32_t kind = r.i32(16);
        if (kind == 0) {
            // m_seen makes the first record count as new even when its identity is 0, the initial
            // value of m_identity. Just the latest identity is compared: 5, 5, 7 makes two work
            // records, the second 5 adding a point to the first, while 5, 7, 5 makes three.
            if (!m_seen || r.i32(0) != m_identity) {
                m_seen = true;
                m_identity = r.i32(0);
                const double d = r.f64(8);
                const std::u16string name = MakeStationName(d);
                int part = 0;
                if (m_w.Create(at.year, at.month, at.day, at.hour, at.minute, d, name, &part) != 0)
                    return Step::stopped;
                m_view.ShowWork(part, name);
                char text[64];
                std::snprintf(text, sizeof text, "%.4f", d);
                m_view.ShowExtra(std::u16string(text, text + std::char_traits<char>::length(text)));
                uint8_t section[120] = {};
                // With the odd bytes left at zero, the section begins with "CL" in little-endian
                // UTF-16.
                section[0] = 'C';
                section[2] = 'L';
                if (m_w.PutSection(section) != 0)
                    return Step::stopped;
                m_open = true;
                // The new work record has no type 0 point yet. The block below adds this same log
                // record as its first and sets the flag again.
                m_setup = false;
            }
            if (m_open) {
                if (m_w.AddPoint(0, r.at(16)) != 0)
                    return Step::stopped;
                m_setup = true;
            }
        } else if (kind == 1 && m_open && m_setup) {
            if (m_w.AddPoint(1, r.at(16)) != 0)
                return Step::stopped;
        }
        return Step::more;
    }

private:
    RecoveryView& m_view;
    XsecWriter m_w;
    bool m_seen = false, m_open = false, m_setup = false;
    int32_t m_identity = 0;
};

// Byte 0 is the type and byte 1 the direction. Type 0 opens a work record, type 1 starts a run in
// it and type 2 adds an observation to that run; a record that comes before what it depends on is
// skipped.
class ProfRules : public SafetyRules {
public:
    explicit ProfRules(RecoveryView& view) : m_view(view) {}
    Step Handle(const uint8_t* data, int size, const RecoveryDateTime&) override {
        const Record r(data, size);
        const int kind = r.bytes[0];
        const int direction = r.bytes[1];
        if (kind == 0) {
            // The name takes up to 16 units of two bytes from offset 8, so the header data follows
            // at 8 + 32 = 40.
            const std::u16string name = r.text(8, 16);
            int part = 0;
            if (m_w.Create(&part, name, r.at(40)) != 0)
                return Step::stopped;
            m_view.ShowWork(part, name);
            m_view.ShowExtra(name);
            m_header = true;
            // The run of the previous work record must not take observations of this one, so they
            // wait for its first type 1.
            m_run = false;
        } else if (kind == 1 && m_header) {
            if (m_w.AddRun(direction, r.at(8)) != 0)
                return Step::stopped;
            m_run = true;
        } else if (kind == 2 && m_header && m_run) {
            // An observation whose direction differs from the current run's is dropped by the
            // writer with 0, so it does not stop the recovery.
            if (m_w.AddObservation(direction, r.at(8)) != 0)
                return Step::stopped;
        }
        return Step::more;
    }

private:
    RecoveryView& m_view;
    ProfWriter m_w;
    bool m_header = false, m_run = false;
};

// A refused write, an eleventh base station or a 501st observation drops records: the screen
// stops with 2 ("中止") rather than reporting a finished recovery.
class KinRules : public SafetyRules {
public:
    KinRules(RecoveryView& view, int program) : m_view(view), m_program(program) { m_w.Reset(); }
    Step Handle(const uint8_t* data, int size, const RecoveryDateTime&) override {
        const Record r(data, size);
        const int kind = r.i16(0);
        if (kind == 0) {
            // The number at offset 8 serves twice: as the work record's name and, further down, as
            // the base station shown. A 12 there gives the name "12".
            const std::u16string name = NumberText(r.i32(8));
            int part = 0;
            if (m_w.Create(m_program, name, &part) != 0)
                return Step::stopped;
            m_view.ShowWork(part, name);
            m_open = true;
        }
        // Points and observations logged before the first type 0 have no work record to go to.
        if (!m_open)
            return Step::more;
        int rc = 0;
        // Type 0 carries on to here after Create, because the base station is selected in the work
        // record just made.
        if (kind == 0) {
            rc = m_w.SelectBase(r.at(8));
            m_view.ShowExtra(NumberText(r.i32(8)));
        } else if (kind == 1) {
            rc = m_w.AddPoint(r.at(8));
        } else if (kind == 2) {
            rc = m_w.AddObservation(r.at(8));
        }
        // rc is still 0 for an unknown type, which is therefore skipped without stopping the run.
        return rc != 0 ? Step::stopped : Step::more;
    }

private:
    RecoveryView& m_view;
    KinWriter m_w;
    int m_program;
    bool m_open = false;
};

} // namespace

std::unique_ptr<SafetyRules> MakeRunRules(int kind, RecoveryView& view) {
    switch (kind) {
    case 1:
        return std::make_unique<BoundRules>(view);
    case 3:
        return std::make_unique<XsecRules>(view);
    case 4:
        return std::make_unique<ProfRules>(view);
    default:
        // Kind 5 is stored under program 330 and kind 6 under 320, the same numbers their rows in
        // the kind table carry as safetyId.
        return std::make_unique<KinRules>(view, kind == 5 ? 330 : 320);
    }
}

} // namespace olza::restorer::rules
