#include "programs/kinobs/navigation.h"

namespace olza::kinobs {

int NextSlot(int slot, int code, const NavFacts& f) {
    if (slot >= kSlotSettingsFirst && slot <= kSlotSettingsLast) {
        switch (code) {
        case kNavEnd:
            return kSlotWizardCheck;
        case kNavNext:
            return slot == kSlotSettingsLast ? kStay : slot + 1;
        case kNavBack:
            return slot == kSlotSettingsFirst ? kStay : slot - 1;
        default:
            return kStay;
        }
    }
    const bool end = code == kNavEnd;
    switch (slot) {
    case kSlotMenu:
        return end ? kEndProgram : code == kNavStart ? kSlotAntenna : kStay;
    case kSlotAntenna:
        return end                ? kSlotMenu
               : code == kNavNext ? (f.baseChoice == 1 ? kSlotBasePoint : kSlotObservation)
                                  : kStay;
    case kSlotBasePoint:
        return end                ? kSlotMenu
               : code == kNavNext ? kSlotObservation
               : code == kNavBack ? kSlotAntenna
                                  : kStay;
    case kSlotObservation:
        return end ? kSlotMenu : code == kNavAlt ? kSlotBasePoint : kStay;
    case kSlotVrsNotice:
        return end ? kEndProgram : code == kNavNext ? kSlotWizardCheck : kStay;
    case kSlotWizardCheck:
        return end                 ? kEndProgram
               : code == kNavBack  ? kSlotVrsNotice
               : code == kNavStart ? 153
               : code == kNavAlt   ? kSlotSettingsFirst
                                   : kStay;
    case 153:
        return end ? kEndProgram : code == kNavNext ? 154 : code == kNavBack ? kSlotWizardCheck : kStay;
    case 154:
        return end ? kEndProgram : code == kNavNext ? (f.dials ? 155 : 156) : code == kNavBack ? 153 : kStay;
    case 155:
        return end ? kEndProgram : code == kNavNext ? 156 : code == kNavBack ? 154 : kStay;
    case 156:
        return end                ? kEndProgram
               : code == kNavNext ? (f.dials ? 157 : kEndProgram)
               : code == kNavBack ? (f.dials ? 155 : 154)
                                  : kStay;
    case 157:
        return end || code == kNavNext ? kEndProgram : code == kNavBack ? 156 : kStay;
    default:
        return kStay;
    }
}

} // namespace olza::kinobs
