/*
 * Decides which page follows when a page asks to move, from the slot, the navigation code and a
 * few facts about the job. It changes nothing and keeps no state, so the caller does the actual
 * move. A code that a slot has no use for gives kStay. The menu's pages and the wizard's form two
 * separate routes.
 */
#include "programs/kinobs/navigation.h"

namespace olza::kinobs {

int NextSlot(int slot, int code, const NavFacts& f) {
    // The settings pages are handled as a range, so their slot numbers must stay consecutive and
    // in page order. Ending them returns to the wizard's check page and not out of the program;
    // stepping past either end stays put.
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
        // Choice 1 goes through the base point page; any other goes straight to the observation.
        return end                ? kSlotMenu
               : code == kNavNext ? (f.baseChoice == 1 ? kSlotBasePoint : kSlotObservation)
                                  : kStay;
    case kSlotBasePoint:
        return end                ? kSlotMenu
               : code == kNavNext ? kSlotObservation
               : code == kNavBack ? kSlotAntenna
                                  : kStay;
    case kSlotObservation:
        // The base point page can be reached from here whatever baseChoice is.
        return end ? kSlotMenu : code == kNavAlt ? kSlotBasePoint : kStay;
    case kSlotVrsNotice:
        return end ? kEndProgram : code == kNavNext ? kSlotWizardCheck : kStay;
    case kSlotWizardCheck:
        return end                 ? kEndProgram
               : code == kNavBack  ? kSlotVrsNotice
               : code == kNavStart ? kSlotWizAntenna
               : code == kNavAlt   ? kSlotSettingsFirst
                                   : kStay;
    case kSlotWizAntenna:
        return end                ? kEndProgram
               : code == kNavNext ? kSlotWizBase
               : code == kNavBack ? kSlotWizardCheck
                                  : kStay;
    case kSlotWizBase:
        return end                ? kEndProgram
               : code == kNavNext ? (f.dials ? kSlotWizDial : kSlotWizObs)
               : code == kNavBack ? kSlotWizAntenna
                                  : kStay;
    case kSlotWizDial:
        return end ? kEndProgram : code == kNavNext ? kSlotWizObs : code == kNavBack ? kSlotWizBase : kStay;
    case kSlotWizObs:
        return end                ? kEndProgram
               : code == kNavNext ? (f.dials ? kSlotWizHangup : kEndProgram)
               : code == kNavBack ? (f.dials ? kSlotWizDial : kSlotWizBase)
                                  : kStay;
    case kSlotWizHangup:
        // Last page of the wizard, so Next and End mean the same.
        return end || code == kNavNext ? kEndProgram : code == kNavBack ? kSlotWizObs : kStay;
    default:
        return kStay;
    }
}

} // namespace olza::kinobs
