#pragma once
// Sending a base position to the receiver, from the set-up wizard and from the main screen: the
// record's antenna to the link, the position checked against the receiver's current one (250 m
// at most) and handed to the link, which confirms, transfers and notifies 201 once the receiver
// took it.

#include "common/records/rtk_records.h"
#include "platform/core/types.h"

namespace olza::refstation {

// Tracks whether the receiver's position is current: a position notified (12) since the link
// last lost its fix (11) or changed its connection (1, 2). The link answers GpsCommGetPos3 with
// zeros before its first fix and with the last one after losing it.
class PositionWatch {
public:
    void Notify(WPARAM code) {
        if (code == 12)
            m_current = true;
        else if (code == 1 || code == 2 || code == 11)
            m_current = false;
    }
    bool Current() const { return m_current; }

private:
    bool m_current = false;
};

// "単独測位": asks with the link's antenna height, then takes the receiver's current position
// (kind 1) and beeps; false when declined or without a current position.
bool FetchSinglePoint(HWND owner, const PositionWatch& watch, double* lat, double* lon, double* h);

// The antenna the link's antenna dialog chose (notification 31 of a VRS base) kept as the
// base antenna's settings.
void StoreDialogAntenna();

// Checks and sends the record's position; true when it was handed to the link, false after the
// message of the refusal (no current position of the receiver to check it against, or too far).
bool SendBase(HWND owner, const records::BaseStationRec& rec, const PositionWatch& watch);

} // namespace olza::refstation
