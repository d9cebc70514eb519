/*
 * Exchanges antenna and position data with the receiver link: it fetches the receiver's current
 * position, keeps the antenna chosen in the link's dialog, and hands a finished base to the
 * receiver. Both fetching and sending depend on the caller's PositionWatch, so the caller must
 * pass the link's notifications on to it. A successful send means only that the link has the base;
 * the receiver's acceptance is notified later.
 */
#include "programs/refstation/base_transfer.h"

#include "programs/refstation/base_setup.h"
#include "programs/refstation/gnss_link.h"
#include "programs/refstation/program.h"

#include "programs/gnss-common/formats.h"

#include "libs/prefstore/prefstore.h"
#include "outside/beeper/beeper.h"

#include <string>

namespace olza::refstation {

namespace {

// The receiver's current position, or false after `missing` (what its lack stops) is shown.
bool CurrentPosition(HWND owner, const PositionWatch& watch, const char16_t* missing, double* lat,
                     double* lon, double* h) {
    // The watch decides, not the link, because getPos3 fills in numbers even without a fix.
    if (!watch.Current()) {
        ShowBox(owner, missing, u"エラー", MB_ICONHAND);
        return false;
    }
    Link().getPos3(lat, lon, h);
    return true;
}

} // namespace

bool FetchSinglePoint(HWND owner, const PositionWatch& watch, double* lat, double* lon, double* h) {
    uint16_t type = 0;
    float height = 0;
    Link().getAnt(&type, &height);
    const std::u16string text = u"アンテナ高：" + gnsscommon::FormatFixed(height, 3) +
                                u"m\n\n受信機より単独測位位置座標を取得します。\n\nよろしいですか？";
    if (ShowBox(owner, text, u"確認", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    // Looked at after the question is answered, so a fix lost while the box was open is noticed.
    if (!CurrentPosition(
            owner, watch,
            u"受信機の単独測位位置が得られていません。\n測位できてから、もう一度操作してください。", lat, lon,
            h))
        return false;
    SoundBeep(1, 0);
    return true;
}

void StoreDialogAntenna() {
    uint16_t type = 0;
    float height = 0;
    Link().getAnt(&type, &height);
    SetIntJkn(u"BasAntenaType", type);
    // The setting is an integer, so the height is kept in millimetres: 1.5 m is stored as 1500.
    SetIntJkn(u"BasAntenaHigt", gnsscommon::RoundedMillimetres(height));
}

bool SendBase(HWND owner, const records::BaseStationRec& rec, const PositionWatch& watch) {
    // The antenna goes to the link before the checks, so it stays set there even when the position
    // is then refused.
    Link().setAnt(static_cast<int16_t>(rec.antennaType), static_cast<float>(rec.antennaHeight));
    double rxLat = 0, rxLon = 0, rxH = 0;
    // A typed base is checked against where the receiver stands: without a position of its own
    // that is what is missing, not a single-point position the surveyor did not use.
    if (!CurrentPosition(owner, watch,
                         u"受信機の現在位置が得られず、\n設定された座標を確認できません。\n"
                         u"測位できてから、\nもう一度転送してください。",
                         &rxLat, &rxLon, &rxH))
        return false;
    const gnsscommon::GeoSetting g{Program().settings.datum, Program().settings.zone};
    BaseSend send = DistanceToReceiver(g, gnsscommon::PositionOf(rec), rxLat, rxLon, rxH);
    // A distance of exactly 250 m still passes.
    if (send.distance > kMaxBaseDistance) {
        ShowBox(owner, u"設定された座標は、単独測位座標とかけ離れた値が設定されています。", u"エラー",
                MB_ICONHAND);
        return false;
    }
    // Sends the converted position whose distance was just checked, not the record's own values.
    Link().setBase(&send.lat, &send.lon, &send.h);
    return true;
}

} // namespace olza::refstation
