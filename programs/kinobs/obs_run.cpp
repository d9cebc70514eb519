/*
 * Fills a new run record from a base station record, the rover antenna settings and today's date,
 * and returns it without storing it.
 */
#include "programs/kinobs/obs_run.h"

#include "programs/kinobs/settings.h"

#include "programs/gnss-common/formats.h"

#include "libs/prefstore/prefstore.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace olza::kinobs {

records::ObsRunRec RunFor(const records::BaseStationRec& base, int method) {
    records::ObsRunRec run;
    run.method = static_cast<uint8_t>(method);
    run.baseNumber = base.number;
    // The copy length is that of the run's field, so the base record's field must be at least as
    // long.
    std::memcpy(run.baseReceiverModel, base.receiverModel, sizeof run.baseReceiverModel);
    std::memcpy(run.baseReceiverSerial, base.receiverSerial, sizeof run.baseReceiverSerial);
    run.baseAntennaType = base.antennaType;
    std::memcpy(run.baseAntennaSerial, base.antennaSerial, sizeof run.baseAntennaSerial);
    run.baseAntennaHeight = base.antennaHeight;
    run.roverAntennaType = RoverAntennaSetting(u"RovAntenaType");
    WCHAR serial[260] = {};
    GetStrJkn(u"RovAntenaSno", serial);
    // The setting can be longer than the record's field; the copy stops one unit short of its end
    // and leaves that last unit untouched.
    const size_t n = std::char_traits<char16_t>::length(serial);
    std::memcpy(run.roverAntennaSerial, serial,
                std::min(n, std::size(run.roverAntennaSerial) - 1) * sizeof(char16_t));
    run.date = gnsscommon::TodayYmd();
    return run;
}

} // namespace olza::kinobs
