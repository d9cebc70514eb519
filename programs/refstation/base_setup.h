#pragma once
// What finishing the set-up wizard does with the base it built: the distance from the given
// position to the receiver's own, which must stay within 250 m before the position is sent to the
// receiver, and the registration of the base with its point's coordinates.

#include "programs/gnss-common/pos_convert.h"

#include "common/records/rtk_records.h"
#include "platform/core/types.h"

#include <cstddef>
#include <string>

namespace olza::refstation {

// A position further than this from the receiver's single-point position is not sent.
inline constexpr double kMaxBaseDistance = 250.0;

struct BaseSend {
    double lat = 0, lon = 0, h = 0; // the position in the receiver's form
    double distance = 0;            // metres from the receiver's position, Earth-centred
};

// The set position in the receiver's form and its distance from the receiver's position
// (latitude, longitude, height as the receiver reports them).
BaseSend DistanceToReceiver(const gnsscommon::GeoSetting& g, const gnsscommon::Position& set, double rxLat,
                            double rxLon, double rxH);

// Stores the base under the point's number and name, then the point's coordinates from the
// record (the point added again when it has left the coordinate list; a point the list did not
// take is said in a box owned by `owner`). 1 when the base is stored; 0 after the store's
// message, with nothing stored.
int RegisterBase(HWND owner, const records::BaseStationRec& rec, const std::u16string& pointName,
                 const gnsscommon::GeoSetting& g);

// Copies a text into a zero-padded UTF-16 field of a record, cut to leave a terminating zero.
template <size_t N>
void PutRecordText(char16_t (&field)[N], const std::u16string& text) {
    for (size_t i = 0; i < N; ++i)
        field[i] = i + 1 < N && i < text.size() ? text[i] : u'\0';
}

} // namespace olza::refstation
