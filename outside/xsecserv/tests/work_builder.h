#pragma once
// A program-301 work record built block by block through the store, as the cross-section
// program lays it out: root with its station record, then the known-point, connection and
// set-up list nodes; one child node per set-up.

#include "common/records/xsec_records.h"
#include "libs/pointstore/pointstore.h"

#include <algorithm>
#include <string>

namespace xsecserv::testing {

using namespace olza::records;

template <size_t N>
void Put(char16_t (&field)[N], const std::u16string& text) {
    std::copy_n(text.begin(), std::min(text.size(), N - 1), field);
}

inline XsecKnownPoint Known(const std::u16string& name, uint8_t side, double cross, double ground, double pile) {
    XsecKnownPoint k;
    Put(k.name, name);
    k.side = side;
    k.crossDistance = cross;
    k.groundHeight = ground;
    k.pileElevation = pile;
    return k;
}

inline XsecSetupRecord Instrument(uint8_t method, const std::u16string& name, double height, double ha = 0,
                             double va = 0, double sd = 0) {
    XsecSetupRecord s;
    s.method = method;
    Put(s.name, name);
    s.height = height;
    s.horizontal = ha;
    s.vertical = va;
    s.slope = sd;
    return s;
}

// A TS observation (zenith angle), connected, on the given side.
inline XsecObsRecord Ts(uint8_t side, double target, double ha, double va, double sd, double pileLength = 0) {
    XsecObsRecord o;
    o.method = kXsecTsObs;
    o.side = side;
    o.connect = 1;
    o.height = target;
    o.pileLength = pileLength;
    o.horizontal = ha;
    o.vertical = va;
    o.distance = sd;
    return o;
}

inline XsecObsRecord Level(uint8_t side, double foresight, double distance, double pileLength = 0) {
    XsecObsRecord o;
    o.method = kXsecLevelObs;
    o.side = side;
    o.connect = 1;
    o.height = foresight;
    o.pileLength = pileLength;
    o.distance = distance;
    return o;
}

inline XsecObsRecord Pole(uint8_t side, double rise, double distance) {
    XsecObsRecord o;
    o.method = kXsecPoleObs;
    o.side = side;
    o.continuous = 1;
    o.connect = 1;
    o.height = rise;
    o.distance = distance;
    return o;
}

inline XsecObsRecord AsTp(XsecObsRecord o, const std::u16string& name) {
    o.tp = 1;
    Put(o.tpName, name);
    return o;
}

inline XsecObsRecord WithMemo(XsecObsRecord o, const std::u16string& memo) {
    Put(o.memo, memo);
    return o;
}

inline XsecObsRecord Auxiliary(XsecObsRecord o) {
    o.connect = 0;
    o.auxiliary = 1;
    return o;
}

inline XsecObsRecord Unconnected(XsecObsRecord o) {
    o.connect = 0;
    return o;
}

class WorkBuilder {
public:
    // A new work record with its three child nodes; number() is 0 when the store refused.
    explicit WorkBuilder(double added = 25.0) {
        int part = 0;
        if (JDbNext0partno(&part, 1) != 0 || JDbPart0add(0, part, u"No.1+5.000", kXsecProgram, u"横断観測", 1) != 0 ||
            JDbNode0serch(0, &root_, 2, part, u"") != 0)
            return;
        XsecStationRecord station;
        station.addedDistance = added;
        int d = 0;
        if (JDbData0add(root_.part, root_.node, root_.slot, &d, sizeof station, &station) != 0 ||
            JDbNode0add(root_.part, root_.node, root_.slot, &known_) != 0 ||
            JDbNode0add(root_.part, root_.node, root_.slot, &conn_) != 0 ||
            JDbNode0add(root_.part, root_.node, root_.slot, &list_) != 0)
            return;
        part_ = part;
    }

    int number() const { return part_; }

    bool Add(const XsecKnownPoint& k) { return Append(known_, &k, sizeof k); }
    bool Add(const XsecConnPoint& c) { return Append(conn_, &c, sizeof c); }
    // A new set-up node with its set-up record; observations go to the last one.
    bool Add(const XsecSetupRecord& s) {
        return JDbNode0add(list_.part, list_.node, list_.slot, &setup_) == 0 && Append(setup_, &s, sizeof s);
    }
    bool Add(const XsecObsRecord& o) { return Append(setup_, &o, sizeof o); }
    // A block of any length at the last set-up's node (a damaged work record).
    bool AddRaw(const void* bytes, int length) { return Append(setup_, bytes, length); }
    // A node under the set-up list that holds no set-up record.
    bool AddEmptySetupNode() { return JDbNode0add(list_.part, list_.node, list_.slot, &setup_) == 0; }

private:
    static bool Append(const JDbNodeLoc& node, const void* bytes, int length) {
        int d = 0;
        return JDbData0add(node.part, node.node, node.slot, &d, length, bytes) == 0;
    }

    int part_ = 0;
    JDbNodeLoc root_{}, known_{}, conn_{}, list_{}, setup_{};
};

} // namespace xsecserv::testing
