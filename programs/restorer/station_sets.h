#pragma once
// The set nodes below a rebuilt station node, made in the order their sets first occur, and the
// face-pair memory of a station's sightings. Shared by the plane, control-point and spur writers.

#include "programs/restorer/writeback_store.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace olza::restorer {

// The station node being rebuilt: made with its station record (the given bytes, zero-filled to
// the record size, the kind forced), stamped at its end.
class StationNode {
public:
    void Forget() { m_made = false; }
    bool Made() const { return m_made; }
    const JDbNodeLoc& Node() const { return m_node; }
    int Add(const JDbNodeLoc& root, const void* bytes, int given, int size, int32_t kind);
    int End(int size, int32_t kind, int flagOffset, int hour, int minute, int second) const {
        return m_made ? RewriteStationEnd(m_node, size, kind, flagOffset, hour, minute, second) : 0;
    }

private:
    JDbNodeLoc m_node{};
    bool m_made = false;
};

inline int StationNode::Add(const JDbNodeLoc& root, const void* bytes, int given, int size, int32_t kind) {
    std::vector<uint8_t> r(static_cast<size_t>(size), 0);
    std::memcpy(r.data(), bytes, static_cast<size_t>(given));
    std::memcpy(r.data(), &kind, 4);
    if (AddNodeWithFirst(root, r.data(), size, &m_node) != 0)
        return 1;
    m_made = true;
    return 0;
}

template <int N>
class StationSets {
public:
    void Clear() { m_made.fill(false); }
    bool Made(int set) const { return m_made[static_cast<size_t>(set)]; }
    const JDbNodeLoc& Node(int set) const { return m_nodes[static_cast<size_t>(set)]; }
    // The set's node, added below the station on first use; false when the store refused it.
    bool Get(const JDbNodeLoc& station, int set, JDbNodeLoc* node);
    // A sight appended to the node of its set code (two codes a set); a code past the last set
    // or no station: nothing is written (0). 1 after the write box.
    int Append(const StationNode& station, int code, const void* record, int size) {
        const int set = code / 2;
        if (set >= N || !station.Made())
            return 0;
        JDbNodeLoc node{};
        if (!Get(station.Node(), set, &node) || !AddBlock(node, record, size)) {
            ShowWriteFailure();
            return 1;
        }
        return 0;
    }

private:
    std::array<JDbNodeLoc, N> m_nodes{};
    std::array<bool, N> m_made{};
};

template <int N>
bool StationSets<N>::Get(const JDbNodeLoc& station, int set, JDbNodeLoc* node) {
    const auto i = static_cast<size_t>(set);
    if (!m_made[i]) {
        if (!AddNode(station, &m_nodes[i]))
            return false;
        m_made[i] = true;
    }
    *node = m_nodes[i];
    return true;
}

// The two second-face distances kept from a first-face sighting, found again by kind, class and
// point number; the oldest match wins. It grows with the station rather than stopping at the
// device's fixed table size.
struct FacePair {
    int kind = 11;
    int8_t pointClass = 0;
    int pointNo = 0;
    double first = 0, second = 0;
};

class FacePairs {
public:
    void Clear() { m_pairs.clear(); }
    void Keep(const FacePair& p) { m_pairs.push_back(p); }
    const FacePair* Find(int kind, int pointClass, int pointNo) const {
        for (const FacePair& p : m_pairs)
            if (p.kind == kind && p.pointClass == pointClass && p.pointNo == pointNo)
                return &p;
        return nullptr;
    }
    // 0 with the two values, or 1.
    int Find(int kind, int pointClass, int pointNo, double* first, double* second) const {
        const FacePair* p = Find(kind, pointClass, pointNo);
        if (!p)
            return 1;
        *first = p->first;
        *second = p->second;
        return 0;
    }

private:
    std::vector<FacePair> m_pairs;
};

} // namespace olza::restorer
