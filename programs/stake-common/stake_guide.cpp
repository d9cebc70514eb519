/*
 * Turns one reading into guidance: signed differences, direction codes with their texts, an accept
 * decision and a scaled mark. GuideDifferences splits the miss into a part across and a part along
 * the present line of sight; acceptance, mark and longitudinal row build on it, so they agree on
 * when a result exists. No state is held here: what survives between readings lives in the
 * caller's GuideRows and GuideMark.
 */
#include "programs/stake-common/stake_guide.h"

#include "libs/tslink/tslink.h"
#include "outside/mathkit/mathkit.h"

#include <cmath>

namespace olza::stake {

namespace {

constexpr double kSecToRad = 4.84813681109536e-6;
constexpr int kHalfCircle = 648000, kFullCircle = 1296000;
enum Row { kAlphaHa, kAlphaHd, kAlphaVd, kLateral, kLongitudinal, kVertical };

// Code of a signed difference, 0 on target; negativeFirst says which sign is direction 1.
int SignCode(double v, bool negativeFirst) {
    // The exact test for zero works because callers pass values already rounded by GuideRound.
    // With negativeFirst, -0.012 gives 1 and 0.012 gives 2; without it the two swap.
    if (v == 0)
        return 0;
    return ((v < 0) == negativeFirst) ? 1 : 2;
}

std::u16string AngleText(int arcsec) {
    WCHAR text[64] = {};
    TSLINKGenAngleString(arcsec, 9, text);
    return std::u16string(text);
}

} // namespace

double GuideRound(int decimals, double value) {
    Calc_marrtn(static_cast<int16_t>(decimals), 1, &value);
    return value;
}

std::u16string GuideDistText(double value, int decimals) {
    WCHAR text[64] = {};
    TSLINKGenDistString(std::fabs(value), 8, text);
    std::u16string s(text);
    if (decimals == 2 && s.size() >= 8)
        s[7] = u' ';
    return s;
}

bool GuideDifferences(const GuideReading& r, double* lateral, double* longitudinal) {
    if (r.d == -1 || r.hd == kGuideNone)
        return false;
    // d is the angle still to turn, so the target lies targetHd * cos(d) along the present sight
    // and targetHd * sin(d) beside it. With d = 0, targetHd = 10 and hd = 10.05 the differences
    // are 0 and 0.05.
    const double x = r.d * kSecToRad;
    *lateral = GuideRound(r.decimals, r.targetHd * std::sin(x));
    *longitudinal = GuideRound(r.decimals, r.hd - r.targetHd * std::cos(x));
    return true;
}

void GuideUpdate(const GuideReading& r, GuideRows* rows) {
    const bool vertical = r.targetVd != kGuideNone && r.vd != kGuideNone;
    if (r.d != -1) {
        int shown = r.d;
        // Past half a circle the shorter turn is the other way: d = 1295990 shows 10 seconds with
        // code 2, d = 10 shows 10 seconds with code 1. Link kind 1 swaps the codes.
        if (r.d > kHalfCircle) {
            shown = kFullCircle - r.d;
            rows->code[kAlphaHa] = r.link1 ? 1 : 2;
        } else {
            rows->code[kAlphaHa] = r.d == 0 ? 0 : r.link1 ? 2 : 1;
        }
        rows->text[kAlphaHa] = u"αHA   " + AngleText(shown);
        // Needs no measured distance, so this row follows the turning instrument before a distance
        // arrives.
        const double lateral = GuideRound(r.decimals, r.targetHd * std::sin(r.d * kSecToRad));
        rows->lateral = lateral;
        // A positive lateral difference means left, turned by link kind 1.
        const int code = lateral == 0 ? 0 : (lateral > 0) != r.link1 ? 1 : 2;
        rows->code[kLateral] = code;
        rows->text[kLateral] = std::u16string(code == 2 ? u"右へ" : u"左へ") + u"   " +
                               GuideDistText(lateral, r.decimals) + u"m";
    }
    if (r.hd != kGuideNone) {
        const double s = GuideRound(r.decimals, r.hd - r.targetHd);
        rows->code[kAlphaHd] = SignCode(s, r.link1);
        rows->text[kAlphaHd] = u"αHD   " + GuideDistText(s, r.decimals) + u"m";
    }
    if (vertical) {
        // Measured minus target: a positive z means too high, hence 下へ. Zero reads 上へ with code 0.
        const double z = GuideRound(r.decimals, r.vd - r.targetVd);
        rows->code[kAlphaVd] = SignCode(z, true);
        rows->text[kAlphaVd] = u"αVD   " + GuideDistText(z, r.decimals) + u"m";
        rows->vertical = z;
        rows->code[kVertical] = SignCode(z, true);
        rows->text[kVertical] = std::u16string(z > 0 ? u"下へ" : u"上へ") + u"   " +
                                GuideDistText(z, r.decimals) + u"m";
    }
    double lateral = 0, longitudinal = 0;
    if (GuideDifferences(r, &lateral, &longitudinal)) {
        rows->longitudinal = longitudinal;
        rows->code[kLongitudinal] = SignCode(longitudinal, r.link1);
        // The word follows the sign alone, whatever the link.
        rows->text[kLongitudinal] = std::u16string(longitudinal > 0 ? u"前へ" : u"後へ") + u"   " +
                                    GuideDistText(longitudinal, r.decimals) + u"m";
    }
}

bool GuideAccepted(const GuideReading& r, double tolerance) {
    double lateral = 0, longitudinal = 0;
    if (!GuideDifferences(r, &lateral, &longitudinal))
        return false;
    return std::sqrt(longitudinal * longitudinal + lateral * lateral) < tolerance;
}

bool GuideMarkOf(const GuideReading& r, int unit, GuideMark* mark) {
    double lateral = 0, longitudinal = 0;
    if (!GuideDifferences(r, &lateral, &longitudinal))
        return false;
    if (r.link1) {
        lateral = -lateral;
        longitudinal = -longitudinal;
    }
    const double distance = std::sqrt(longitudinal * longitudinal + lateral * lateral);
    static constexpr double kRanges[3] = {0.03, 0.3, 3.0};
    // The smallest range holding the miss wins and spans three ring units: with unit 20, a lateral
    // of 0.75 m falls in the 3 m range and gives dx = 15 pixels.
    for (int i = 0; i < 3; ++i) {
        if (distance < kRanges[i]) {
            mark->zoom = i;
            mark->dx = static_cast<int>(lateral * 3 * unit / kRanges[i]);
            mark->dy = static_cast<int>(longitudinal * 3 * unit / kRanges[i]);
            return true;
        }
    }
    // dx and dy keep their earlier values here, so callers must test zoom before using them.
    mark->zoom = 3;
    return true;
}

const char16_t* GuideRingLabel(int zoom, int ring) {
    static const char16_t* const kLabels[3][3] = {
        {u"○1cm", u"○2cm", u"○3cm"}, {u"○10cm", u"○20cm", u"○30cm"}, {u"○1m", u"○2m", u"○3m"}};
    return kLabels[zoom < 2 ? zoom : 2][ring];
}

} // namespace olza::stake
