// Each set-up stands on a reference point found by name: the set-up point of a TS direct
// set-up, the backsight of a TS indirect or level one; known points first, then the turning
// points observed so far (the last of that name). Heights go through the levelling code of the
// profile service; cross distances run from the reference point along the observation's side.

#include "outside/xsecserv/connect.h"

#include "outside/profserv/levelling.h"

#include <algorithm>
#include <map>
#include <string>

namespace xsecserv {

namespace {

using namespace olza::records;
namespace lv = profserv::levelling;

struct Place {
    double cross = lv::kNoValue; // signed, negative left
    double ground = lv::kNoValue;
    double pile = lv::kNoValue;
};

template <size_t N>
std::u16string Text(const char16_t (&field)[N]) {
    size_t n = 0;
    while (n < N && field[n] != u'\0')
        ++n;
    return std::u16string(field, n);
}

template <size_t N>
void PutText(char16_t (&field)[N], const std::u16string& text) {
    const size_t n = std::min(text.size(), N - 1);
    std::copy_n(text.begin(), n, field);
    std::fill(field + n, field + N, u'\0');
}

double Signed(uint8_t side, double distance) {
    return side == 0 ? -distance : distance;
}

bool Placed(const Place& p) {
    return lv::HasValue(p.cross) && lv::HasValue(p.ground) && lv::HasValue(p.pile);
}

// The first `room` points of a section ordered by cross distance, ties in the order they came:
// what ordering all of them stably and cutting the rest gives, holding no more than `room`
// (a full work record yields 30,000 points, of which 500 are kept).
class Leading {
public:
    explicit Leading(size_t room) : room_(room) {
        points_.reserve(room);
        heap_.reserve(room);
    }

    // A later point goes before a kept one only when strictly nearer: ties keep the earlier.
    bool Wants(double cross) const {
        return heap_.size() < room_ || (room_ > 0 && cross < heap_.front().cross);
    }

    // Only after Wants said yes.
    void Add(const XsecConnPoint& point) {
        if (heap_.size() < room_) {
            heap_.push_back({point.crossDistance, next_++, points_.size()});
            points_.push_back(point);
        } else {
            std::pop_heap(heap_.begin(), heap_.end(), Before);
            const size_t slot = heap_.back().slot; // the last in order, replaced
            heap_.back() = {point.crossDistance, next_++, slot};
            points_[slot] = point;
        }
        std::push_heap(heap_.begin(), heap_.end(), Before);
    }

    std::vector<XsecConnPoint> Take() {
        std::sort_heap(heap_.begin(), heap_.end(), Before);
        std::vector<XsecConnPoint> out;
        out.reserve(heap_.size());
        for (const Key& k : heap_)
            out.push_back(points_[k.slot]);
        return out;
    }

private:
    struct Key {
        double cross;
        size_t sequence;
        size_t slot;
    };

    static bool Before(const Key& a, const Key& b) {
        if (a.cross < b.cross)
            return true;
        if (b.cross < a.cross)
            return false;
        return a.sequence < b.sequence;
    }

    size_t room_;
    size_t next_ = 0;
    std::vector<XsecConnPoint> points_;
    std::vector<Key> heap_; // a max-heap: its front is the last kept in order
};

class Reducer {
public:
    explicit Reducer(const WorkRecord& work) {
        for (const XsecKnownPoint& k : work.known) {
            const std::u16string name = Text(k.name);
            const Place p{Signed(k.side, k.crossDistance), k.groundHeight, k.pileElevation};
            known_.emplace(name, p); // the first of a name holds
        }
    }

    // The points of one set-up, in observed order; turning points are remembered for the
    // set-ups after it.
    void Reduce(const Setup& s, bool deliver, Leading* main, Leading* auxiliary) {
        const XsecSetupRecord& r = s.record;
        const Place ref = Find(Text(r.name));
        double instrument = lv::kNoValue;
        switch (r.method) {
        case kXsecTsDirect:
            instrument = lv::Plus(ref.pile, r.height);
            break;
        case kXsecTsIndirect:
            instrument = lv::TsAxis(ref.pile, r.height, lv::TsSight(r.vertical, r.slope).rise);
            break;
        case kXsecLevelSetup:
            instrument = lv::LevelInstrument(ref.pile, r.height);
            break;
        default:
            break;
        }
        Place previous{ref.cross, ref.ground, ref.pile};
        for (const XsecObsRecord& o : s.observations) {
            Place p;
            const double pileLength = lv::HasValue(o.pileLength) ? o.pileLength : 0.0;
            if (o.method == kXsecPoleObs) {
                p.cross = lv::Plus(previous.cross, Signed(o.side, o.distance));
                p.ground = lv::Plus(previous.ground, o.height);
                p.pile = p.ground;
            } else {
                double top = lv::kNoValue, along = lv::kNoValue;
                if (o.method == kXsecTsObs) {
                    const lv::Sight sight = lv::TsSight(o.vertical, o.distance);
                    top = lv::TsPointTop(instrument, sight.rise, o.height);
                    along = sight.horizontal;
                    // From a backsight the instrument does not stand on: the distance between
                    // the two sighted points.
                    if (r.method == kXsecTsIndirect &&
                        !lv::HorizontalBetween(r.horizontal, r.vertical, r.slope, o.horizontal, o.vertical,
                                               o.distance, &along))
                        along = lv::kNoValue;
                } else if (o.method == kXsecLevelObs) {
                    top = lv::LevelPointTop(instrument, o.height);
                    along = o.distance;
                }
                p.cross = lv::HasValue(along) ? lv::Plus(ref.cross, Signed(o.side, along)) : lv::kNoValue;
                p.pile = top;
                p.ground = lv::Minus(top, pileLength);
            }
            previous = p;
            if (o.tp != 0 && o.tpName[0] != u'\0')
                turning_[Text(o.tpName)] = p;
            if (!deliver || !Placed(p))
                continue;
            Leading* section = o.connect != 0 ? main : o.auxiliary != 0 ? auxiliary : nullptr;
            if (section != nullptr && section->Wants(p.cross))
                section->Add(Point(o, p, 1, o.connect != 0 ? 0 : 1));
        }
    }

    static XsecConnPoint Point(const XsecObsRecord& o, const Place& p, uint8_t cls, uint8_t section) {
        XsecConnPoint c;
        if (o.tp != 0)
            PutText(c.name, Text(o.tpName));
        PutText(c.memo, Text(o.memo));
        c.crossDistance = p.cross;
        c.groundHeight = p.ground;
        c.pileElevation = p.pile;
        c.pointClass = cls;
        c.section = section;
        return c;
    }

private:
    Place Find(const std::u16string& name) const {
        if (name.empty())
            return {};
        if (auto k = known_.find(name); k != known_.end())
            return k->second;
        if (auto t = turning_.find(name); t != turning_.end())
            return t->second;
        return {};
    }

    std::map<std::u16string, Place> known_;
    std::map<std::u16string, Place> turning_;
};

} // namespace

Sections Connect(const WorkRecord& work, int setupIndex) {
    const size_t room = static_cast<size_t>(kXsecMaxConn);
    Leading main(room), auxiliary(room);
    if (setupIndex == -1) {
        for (const XsecKnownPoint& k : work.known) {
            XsecConnPoint c;
            PutText(c.name, Text(k.name));
            c.crossDistance = Signed(k.side, k.crossDistance);
            c.groundHeight = k.groundHeight;
            c.pileElevation = k.pileElevation;
            c.pointClass = 0;
            if (Placed({c.crossDistance, c.groundHeight, c.pileElevation}) && main.Wants(c.crossDistance))
                main.Add(c);
        }
    }
    Reducer reducer(work);
    const int last = setupIndex == -1 ? static_cast<int>(work.setups.size()) - 1 : setupIndex;
    for (int i = 0; i <= last && i < static_cast<int>(work.setups.size()); ++i)
        reducer.Reduce(work.setups[static_cast<size_t>(i)], setupIndex == -1 || i == setupIndex, &main,
                       &auxiliary);
    Sections out;
    out.main = main.Take();
    out.auxiliary = auxiliary.Take();
    if (out.auxiliary.size() > room - out.main.size())
        out.auxiliary.resize(room - out.main.size());
    return out;
}

} // namespace xsecserv
