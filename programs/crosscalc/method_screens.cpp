/*
 * Supplies the six concrete screens behind MethodDialog and the factory that picks one by method
 * number. Each class links its fields in LinkFields, moves values between them and its own record
 * type in Fill and Build, and lists its conditions in Check. Fill and Build must cover the same
 * record members, or a stored entry would lose values when it is opened and calculated again. The
 * checks ask for missing input before they look for coordinates and stop at the first failure, so
 * the user sees one box at a time. Reset prepares the fields for the next new calculation.
 */
#include "programs/crosscalc/method_screens.h"

#include "programs/crosscalc/crosscalc_resource.h"
#include "programs/crosscalc/recompute.h"

#include "libs/prefstore/prefstore.h"

#include <cmath>

namespace olza::crosscalc {

namespace {

// The division count is linked with this number and set back to it by Reset;
// MethodDialog::ClearPair writes the same number into a point field to empty it.
constexpr int kNoValue = 999999999;

// Pair indexes: A, B, C, D; method 6's centre stands in C's fields.
constexpr int kA = 0, kB = 1, kC = 2, kD = 3;

// Takes two base lines, A to B and C to D, each with a width and a choice of side. It is the one
// screen here that links all four pairs.
class FourPointDialog : public MethodDialog {
public:
    using MethodDialog::MethodDialog;

protected:
    void LinkFields() override {
        LinkPair(kA, IDC_M_NO_A, IDC_M_NAME_A, IDC_M_BUTTON_A, u"Ａ点を入力してください。");
        LinkPair(kB, IDC_M_NO_B, IDC_M_NAME_B, IDC_M_BUTTON_B, u"Ｂ点を入力してください。");
        LinkPair(kC, IDC_M_NO_C, IDC_M_NAME_C, IDC_M_BUTTON_C, u"Ｃ点を入力してください。");
        LinkPair(kD, IDC_M_NO_D, IDC_M_NAME_D, IDC_M_BUTTON_D, u"Ｄ点を入力してください。");
        LinkLength(m_width1, IDC_M_VALUE1);
        LinkLength(m_width2, IDC_M_VALUE2);
    }
    void Fill(const CalcRecord& record) override {
        // Reading the record as this type presumes that its method matches, which OnInitDialog has
        // tested before it calls Fill.
        const auto m = record.as<FourPointRecord>();
        m_pairs[kA].no.SetPno(m.noA);
        m_pairs[kB].no.SetPno(m.noB);
        m_pairs[kC].no.SetPno(m.noC);
        m_pairs[kD].no.SetPno(m.noD);
        m_width1.SetVal(m.widthAB);
        m_width2.SetVal(m.widthCD);
        // A flag of 1 ticks the first button and another value the second; Build writes 1 or 0 by
        // the same rule, so the side survives a round trip.
        Choose(IDC_M_RADIO1, IDC_M_RADIO2, m.leftAB == 1);
        Choose(IDC_M_RADIO3, IDC_M_RADIO4, m.leftCD == 1);
    }
    void Defaults() override {
        // Both lines start on the left. With neither button ticked, Build would store 0, the other
        // side.
        Choose(IDC_M_RADIO1, IDC_M_RADIO2, true);
        Choose(IDC_M_RADIO3, IDC_M_RADIO4, true);
    }
    bool Check() override {
        return NeedPoint(m_pairs[kA], u"Ａ点を指示してください。") &&
               NeedPoint(m_pairs[kB], u"Ｂ点を指示してください。") &&
               NeedValue(m_width1, u"基線１からの拡幅を\n入力してください。") &&
               NeedPoint(m_pairs[kC], u"Ｃ点を指示してください。") &&
               NeedPoint(m_pairs[kD], u"Ｄ点を指示してください。") &&
               NeedValue(m_width2, u"基線２からの拡幅を\n入力してください。") &&
               NeedXY(m_pairs[kA], u"Ａ点座標が未登録です。") &&
               NeedXY(m_pairs[kB], u"Ｂ点座標が未登録です。") &&
               NeedXY(m_pairs[kC], u"Ｃ点座標が未登録です。") &&
               NeedXY(m_pairs[kD], u"Ｄ点座標が未登録です。");
    }
    CalcRecord Build() override {
        FourPointRecord m;
        m.noA = m_pairs[kA].no.GetPno();
        m.noB = m_pairs[kB].no.GetPno();
        m.leftAB = Chosen(IDC_M_RADIO1) ? 1 : 0;
        m.widthAB = m_width1.GetVal();
        m.noC = m_pairs[kC].no.GetPno();
        m.noD = m_pairs[kD].no.GetPno();
        m.leftCD = Chosen(IDC_M_RADIO3) ? 1 : 0;
        m.widthCD = m_width2.GetVal();
        return CalcRecord::from(m);
    }
    void Reset() override {
        // A, B, the first width and both side choices stay, so the next calculation can cross the
        // same first line with another one. The focus goes to C, the first field to be filled
        // again.
        ClearPair(m_pairs[kC]);
        ClearPair(m_pairs[kD]);
        m_width2.SetVal(0.0);
        m_pairs[kC].no.SetFocusPnonm();
    }

private:
    TEditDbl m_width1, m_width2;
};

// Takes two circles, each given by its centre point and radius. Pairs C and D stay unlinked with
// their ids at 0, so the base's handlers pass over them.
class TwoCircleDialog : public MethodDialog {
public:
    using MethodDialog::MethodDialog;

protected:
    void LinkFields() override {
        LinkPair(kA, IDC_M_NO_A, IDC_M_NAME_A, IDC_M_BUTTON_A, u"中心Ａを入力してください。");
        LinkPair(kB, IDC_M_NO_B, IDC_M_NAME_B, IDC_M_BUTTON_B, u"中心Ｂを入力してください。");
        LinkLength(m_radiusA, IDC_M_VALUE1);
        LinkLength(m_radiusB, IDC_M_VALUE2);
    }
    void Fill(const CalcRecord& record) override {
        const auto m = record.as<TwoCircleRecord>();
        m_pairs[kA].no.SetPno(m.noA);
        m_pairs[kB].no.SetPno(m.noB);
        m_radiusA.SetVal(m.radiusA);
        m_radiusB.SetVal(m.radiusB);
    }
    bool Check() override {
        // The radii go through NeedNonZero rather than NeedValue, so a typed 0 is refused like an
        // empty field. Whether the two circles meet is not tested here.
        return NeedPoint(m_pairs[kA], u"中心Ａを指示してください。") &&
               NeedNonZero(m_radiusA, u"円１半径を入力してください。") &&
               NeedPoint(m_pairs[kB], u"中心Ｂを指示してください。") &&
               NeedNonZero(m_radiusB, u"円２半径を入力してください。") &&
               NeedXY(m_pairs[kA], u"中心Ａ座標が未登録です。") &&
               NeedXY(m_pairs[kB], u"中心Ｂ座標が未登録です。");
    }
    CalcRecord Build() override {
        TwoCircleRecord m;
        m.noA = m_pairs[kA].no.GetPno();
        m.radiusA = m_radiusA.GetVal();
        m.noB = m_pairs[kB].no.GetPno();
        m.radiusB = m_radiusB.GetVal();
        return CalcRecord::from(m);
    }
    void Reset() override {
        // Nothing carries over to the next calculation. A radius of 0.0 is refused by NeedNonZero,
        // so both have to be typed again.
        ClearPair(m_pairs[kA]);
        ClearPair(m_pairs[kB]);
        m_radiusA.SetVal(0.0);
        m_radiusB.SetVal(0.0);
        m_pairs[kA].no.SetFocusPnonm();
    }

private:
    TEditDbl m_radiusA, m_radiusB;
};

// Takes the line from A to B and two amounts, a distance and a width, each with a two-way choice
// of direction.
class OffsetPointDialog : public MethodDialog {
public:
    using MethodDialog::MethodDialog;

protected:
    void LinkFields() override {
        LinkPair(kA, IDC_M_NO_A, IDC_M_NAME_A, IDC_M_BUTTON_A, u"Ａ点を入力してください。");
        LinkPair(kB, IDC_M_NO_B, IDC_M_NAME_B, IDC_M_BUTTON_B, u"Ｂ点を入力してください。");
        LinkLength(m_distance, IDC_M_VALUE1);
        LinkLength(m_width, IDC_M_VALUE2);
    }
    void Fill(const CalcRecord& record) override {
        const auto m = record.as<OffsetPointRecord>();
        m_pairs[kA].no.SetPno(m.noA);
        m_pairs[kB].no.SetPno(m.noB);
        m_distance.SetVal(m.distance);
        m_width.SetVal(m.width);
        // The first pair of buttons belongs to the distance and the second to the width. Build
        // reads them back through RADIO1 and RADIO3, the first button of each pair.
        Choose(IDC_M_RADIO1, IDC_M_RADIO2, m.forward == 1);
        Choose(IDC_M_RADIO3, IDC_M_RADIO4, m.left == 1);
    }
    void Defaults() override {
        Choose(IDC_M_RADIO1, IDC_M_RADIO2, true);
        Choose(IDC_M_RADIO3, IDC_M_RADIO4, true);
    }
    bool Check() override {
        if (!NeedPoint(m_pairs[kA], u"Ａ点を指示してください。") ||
            !NeedPoint(m_pairs[kB], u"Ｂ点を指示してください。") ||
            !NeedValue(m_distance, u"移動距離を入力してください。") ||
            !NeedValue(m_width, u"移動拡幅を入力してください。"))
            return false;
        // With both amounts at zero the point would not move at all. Distance 0 with width 2.5
        // passes this test, while 0 with 0 is refused. It comes after the NeedValue calls, so that
        // GetVal reads filled fields.
        if (std::fabs(m_distance.GetVal()) < 1e-7 && std::fabs(m_width.GetVal()) < 1e-7) {
            TMessageBox(u"距離・拡幅を確認してください。", u"入力エラー", MB_ICONHAND);
            m_distance.SetFocus();
            return false;
        }
        return NeedXY(m_pairs[kA], u"Ａ点座標が未登録です。") &&
               NeedXY(m_pairs[kB], u"Ｂ点座標が未登録です。");
    }
    CalcRecord Build() override {
        OffsetPointRecord m;
        m.noA = m_pairs[kA].no.GetPno();
        m.noB = m_pairs[kB].no.GetPno();
        // The direction is kept apart from the amount: 5 with the second button ticked is stored
        // as forward 0 and distance 5, not as -5.
        m.forward = Chosen(IDC_M_RADIO1) ? 1 : 0;
        m.distance = m_distance.GetVal();
        m.left = Chosen(IDC_M_RADIO3) ? 1 : 0;
        m.width = m_width.GetVal();
        return CalcRecord::from(m);
    }
    void Reset() override {
        // A, B and both direction choices stay, so the next point can be set off from the same
        // line by typing two amounts.
        m_distance.SetVal(0.0);
        m_width.SetVal(0.0);
        m_distance.SetFocus();
    }

private:
    TEditDbl m_distance, m_width;
};

// Takes two points and a direction angle from each of them.
class TwoDirectionDialog : public MethodDialog {
public:
    using MethodDialog::MethodDialog;

protected:
    void LinkFields() override {
        LinkPair(kA, IDC_M_NO_A, IDC_M_NAME_A, IDC_M_BUTTON_A, u"Ａ点を入力してください。");
        LinkPair(kB, IDC_M_NO_B, IDC_M_NAME_B, IDC_M_BUTTON_B, u"Ｂ点を入力してください。");
        // Read whenever this screen opens, unlike DisplaySettings, which is read once as the
        // library is loaded; a changed setting therefore holds from the next opening. Both angle
        // fields share the one value, so they follow the same rule.
        const auto rule = static_cast<short>(GetIntJkn(u"AngHoho"));
        LinkEdit(m_dirA, IDC_M_VALUE1, 0.0, 4, rule, 9);
        LinkEdit(m_dirB, IDC_M_VALUE2, 0.0, 4, rule, 9);
    }
    void Fill(const CalcRecord& record) override {
        const auto m = record.as<TwoDirectionRecord>();
        m_pairs[kA].no.SetPno(m.noA);
        m_pairs[kB].no.SetPno(m.noB);
        m_dirA.SetVal(m.dirA);
        m_dirB.SetVal(m.dirB);
    }
    bool Check() override {
        // The angles go through NeedValue rather than NeedNonZero, because 0 is a real direction
        // and must not be refused for its size.
        return NeedPoint(m_pairs[kA], u"Ａ点を指示してください。") &&
               NeedValue(m_dirA, u"Ａ点からの方向角を\n入力してください。") &&
               NeedPoint(m_pairs[kB], u"Ｂ点を指示してください。") &&
               NeedValue(m_dirB, u"Ｂ点からの方向角を\n入力してください。") &&
               NeedXY(m_pairs[kA], u"Ａ点座標が未登録です。") &&
               NeedXY(m_pairs[kB], u"Ｂ点座標が未登録です。");
    }
    CalcRecord Build() override {
        TwoDirectionRecord m;
        m.noA = m_pairs[kA].no.GetPno();
        m.dirA = m_dirA.GetVal();
        m.noB = m_pairs[kB].no.GetPno();
        m.dirB = m_dirB.GetVal();
        return CalcRecord::from(m);
    }
    void Reset() override {
        // Both points and both angles start afresh, so no part of the stored calculation carries
        // over.
        ClearPair(m_pairs[kA]);
        ClearPair(m_pairs[kB]);
        m_dirA.SetVal(0.0);
        m_dirB.SetVal(0.0);
        m_pairs[kA].no.SetFocusPnonm();
    }

private:
    TEditDms m_dirA, m_dirB;
};

// Takes the line from A to B and the number of parts to divide it into.
class DivideLineDialog : public MethodDialog {
public:
    using MethodDialog::MethodDialog;

protected:
    void LinkFields() override {
        LinkPair(kA, IDC_M_NO_A, IDC_M_NAME_A, IDC_M_BUTTON_A, u"Ａ点を入力してください。");
        LinkPair(kB, IDC_M_NO_B, IDC_M_NAME_B, IDC_M_BUTTON_B, u"Ｂ点を入力してください。");
        // The limits for the count are given here and nowhere else in this class: Check tests that
        // the field is filled, not that the number lies in the range.
        LinkEdit(m_count, IDC_M_COUNT, kNoValue, kMinDivisions, kMaxDivisions, 5);
    }
    void Fill(const CalcRecord& record) override {
        const auto m = record.as<DivideLineRecord>();
        m_pairs[kA].no.SetPno(m.noA);
        m_pairs[kB].no.SetPno(m.noB);
        m_count.SetVal(m.divisions);
    }
    bool Check() override {
        return NeedPoint(m_pairs[kA], u"Ａ点を指示してください。") &&
               NeedPoint(m_pairs[kB], u"Ｂ点を指示してください。") &&
               NeedValue(m_count, u"分割数を入力してください。") &&
               NeedXY(m_pairs[kA], u"Ａ点座標が未登録です。") &&
               NeedXY(m_pairs[kB], u"Ｂ点座標が未登録です。");
    }
    CalcRecord Build() override {
        DivideLineRecord m;
        m.noA = m_pairs[kA].no.GetPno();
        m.noB = m_pairs[kB].no.GetPno();
        m.divisions = m_count.GetVal();
        return CalcRecord::from(m);
    }
    void Reset() override {
        ClearPair(m_pairs[kA]);
        ClearPair(m_pairs[kB]);
        // The count returns to the number it was linked with, not to 0 as the lengths on the other
        // screens do.
        m_count.SetVal(kNoValue);
        m_pairs[kA].no.SetFocusPnonm();
    }

private:
    TEditInt m_count;
};

// Takes a circle, given by centre and radius, and the line from A to B. Pair D stays unlinked.
class CircleLineDialog : public MethodDialog {
public:
    using MethodDialog::MethodDialog;

protected:
    void LinkFields() override {
        LinkPair(kC, IDC_M_NO_C, IDC_M_NAME_C, IDC_M_BUTTON_C, u"中心点を入力してください。");
        LinkPair(kA, IDC_M_NO_A, IDC_M_NAME_A, IDC_M_BUTTON_A, u"Ａ点を入力してください。");
        LinkPair(kB, IDC_M_NO_B, IDC_M_NAME_B, IDC_M_BUTTON_B, u"Ｂ点を入力してください。");
        LinkLength(m_radius, IDC_M_VALUE1);
    }
    void Fill(const CalcRecord& record) override {
        const auto m = record.as<CircleLineRecord>();
        // The centre travels through pair C in Fill, Check and Build alike; using another index in
        // one of them would mix it up with a point of the line.
        m_pairs[kC].no.SetPno(m.noCentre);
        m_radius.SetVal(m.radius);
        m_pairs[kA].no.SetPno(m.noA);
        m_pairs[kB].no.SetPno(m.noB);
    }
    bool Check() override {
        // The circle is asked for before the line, and the coordinates are then tested in the same
        // order: centre, A, B.
        return NeedPoint(m_pairs[kC], u"中心点を指示してください。") &&
               NeedNonZero(m_radius, u"半径を入力してください。") &&
               NeedPoint(m_pairs[kA], u"Ａ点を指示してください。") &&
               NeedPoint(m_pairs[kB], u"Ｂ点を指示してください。") &&
               NeedXY(m_pairs[kC], u"中心点座標が未登録です。") &&
               NeedXY(m_pairs[kA], u"Ａ点座標が未登録です。") &&
               NeedXY(m_pairs[kB], u"Ｂ点座標が未登録です。");
    }
    CalcRecord Build() override {
        CircleLineRecord m;
        m.noCentre = m_pairs[kC].no.GetPno();
        m.radius = m_radius.GetVal();
        m.noA = m_pairs[kA].no.GetPno();
        m.noB = m_pairs[kB].no.GetPno();
        return CalcRecord::from(m);
    }
    void Reset() override {
        // The centre and the radius stay, so the next calculation can cross the same circle with
        // another line; the focus goes to A.
        ClearPair(m_pairs[kA]);
        ClearPair(m_pairs[kB]);
        m_pairs[kA].no.SetFocusPnonm();
    }

private:
    TEditDbl m_radius;
};

} // namespace

// The dialog keeps a reference to entries, which must outlive it, but its own copy of settings.
// The method number also selects the dialog template in the base constructor, so each case must
// make the class whose controls that template holds.
std::unique_ptr<MethodDialog> MakeMethodDialog(int method, EntryList& entries,
                                               const DisplaySettings& settings) {
    switch (method) {
    case kFourPoint:
        return std::make_unique<FourPointDialog>(method, entries, settings);
    case kTwoCircle:
        return std::make_unique<TwoCircleDialog>(method, entries, settings);
    case kOffsetPoint:
        return std::make_unique<OffsetPointDialog>(method, entries, settings);
    case kTwoDirection:
        return std::make_unique<TwoDirectionDialog>(method, entries, settings);
    case kDivideLine:
        return std::make_unique<DivideLineDialog>(method, entries, settings);
    case kCircleLine:
        return std::make_unique<CircleLineDialog>(method, entries, settings);
    default:
        // Program::RunScreen admits only codes in the range of the methods and then uses the
        // pointer directly, so a method added to that range needs its case here.
        return nullptr;
    }
}

} // namespace olza::crosscalc
