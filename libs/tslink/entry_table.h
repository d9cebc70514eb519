/*
 * Turns one list of function names into two parallel tables: the Slot enumerators and the wide
 * strings in k_entry_names. Both are expanded from TSLINK_BINDING_ORDER, so a slot's value is also
 * the index of its name; GetStatus, fourth in the list, is Slot 3 and k_entry_names[3] is
 * TSLINKGetStatus. The forwarders hand a Slot to entry() to get the bound function, and fall back
 * to a fixed answer when it is null. A function is therefore added, removed or moved in the list
 * alone, with the count below adjusted when the length changes.
 */
#pragma once
// The proxy's binding table: the 71 functions of the instrument interface in the order in
// which TSLINKInit looks them up in the instrument library. Private to libs/tslink (and its
// tests).

#include "platform/core/types.h"

#include <cstddef>

// X(Name) for each function, without its TSLINK prefix.
#define TSLINK_BINDING_ORDER(X)                                                                              \
    X(Init)                                                                                                  \
    X(Fini)                                                                                                  \
    X(Hwnd)                                                                                                  \
    X(GetStatus)                                                                                             \
    X(GetInstInfo)                                                                                           \
    X(StartDist)                                                                                             \
    X(StartDistWithAve)                                                                                      \
    X(StopDist)                                                                                              \
    X(GetMsrMode)                                                                                            \
    X(SetMsrMode)                                                                                            \
    X(GetCnfMode)                                                                                            \
    X(SetCnfMode)                                                                                            \
    X(GetCnfFactor)                                                                                          \
    X(SetCnfFactor)                                                                                          \
    X(GetAngleData)                                                                                          \
    X(GetDistData)                                                                                           \
    X(GetDistStatus)                                                                                         \
    X(GetPercentData)                                                                                        \
    X(XchgV0Dir)                                                                                             \
    X(GetAngleFace)                                                                                          \
    X(InputHAngle)                                                                                           \
    X(RotateAngle)                                                                                           \
    X(SetRotateAngle)                                                                                        \
    X(SttRotateAngle)                                                                                        \
    X(ReverseAngle)                                                                                          \
    X(ReverseHAngle)                                                                                         \
    X(ReverseVAngle)                                                                                         \
    X(PrismHold)                                                                                             \
    X(AdjustFace2)                                                                                           \
    X(SetBackSight)                                                                                          \
    X(RoundAngle)                                                                                            \
    X(RoundDist)                                                                                             \
    X(RoundPercent)                                                                                          \
    X(GenAngleString)                                                                                        \
    X(GenDistString)                                                                                         \
    X(GenPercentString)                                                                                      \
    X(RevAngle)                                                                                              \
    X(CalcPPM)                                                                                               \
    X(CalcHD)                                                                                                \
    X(CalcVD)                                                                                                \
    X(DlgExecute)                                                                                            \
    X(KeybdEnable)                                                                                           \
    X(PlaySound)                                                                                             \
    X(ProcessEnable)                                                                                         \
    X(SetInpDialog)                                                                                          \
    X(ComInit)                                                                                               \
    X(ComSend)                                                                                               \
    X(ComRecv)                                                                                               \
    X(SetFace2String)                                                                                        \
    X(ClrFace2String)                                                                                        \
    X(GuideBeacon)                                                                                           \
    X(LaserPointer)                                                                                          \
    X(Search)                                                                                                \
    X(CommandEnable)                                                                                         \
    X(SetIntData)                                                                                            \
    X(AutoFocus)                                                                                             \
    X(AutoFocus2)                                                                                            \
    X(GetCompensatorSw)                                                                                      \
    X(GetCompensatorCheck)                                                                                   \
    X(GetBattery)                                                                                            \
    X(SetAppNoNm)                                                                                            \
    X(ClrAppNoNm)                                                                                            \
    X(AddPntObject)                                                                                          \
    X(ClrPntObject)                                                                                          \
    X(CntSelObject)                                                                                          \
    X(GetSelObject)                                                                                          \
    X(JoystickStt)                                                                                           \
    X(JoystickEnd)                                                                                           \
    X(GetJoystickSpeed)                                                                                      \
    X(VideoOperation)                                                                                        \
    X(SetFrontPointAngle)

namespace olza::tslink {

// No enumerator has a value of its own, so they run from 0 for Init to 70 for SetFrontPointAngle
// without gaps, and giving one an explicit value would break the match with k_entry_names. The
// enum is scoped because the list holds plain words such as Search and Init, which would otherwise
// land in the namespace; the price is that a Slot needs a cast before it can index an array. There
// is no closing count enumerator: k_entry_count is the upper bound. A forwarder that names a
// function absent from the list does not compile, since Slot has no such member.
enum class Slot : size_t {
// The comma belongs to this macro because the list itself has no separators; the one left after
// the last name is allowed in an enum, as it is in the array initializer below. An argument used
// plainly, as here, is macro-expanded first, while the # in TSLINK_NAME takes it as spelled. A
// macro defined earlier under a listed name would thus change the enumerator but not the string.
#define TSLINK_SLOT(name) name,
    // The helper is passed by name and applied to each entry when the list is rescanned, so it
    // must be defined before this line. The list is one logical line: every entry but the last
    // needs its backslash, and a // comment put between entries would swallow the rest.
    TSLINK_BINDING_ORDER(TSLINK_SLOT)
#undef TSLINK_SLOT
};

// Wide names, as the lookup takes them.
inline constexpr const WCHAR* k_entry_names[] = {
#define TSLINK_NAME(name) u"TSLINK" #name,
    TSLINK_BINDING_ORDER(TSLINK_NAME)
#undef TSLINK_NAME
};

// Counts pointers, not characters: each element is a single pointer, because u"TSLINK" and the
// stringized name next to it join into one wide literal. With 8-byte pointers that is 568 / 8 =
// 71. The division holds only where k_entry_names is still an array; passed to a function as a
// pointer, it would lose its length. The last valid index is one less, 70.
inline constexpr size_t k_entry_count = sizeof(k_entry_names) / sizeof(k_entry_names[0]);
// Stops the build when an entry is dropped or added without this number being changed too. A name
// listed twice already fails above, as a repeated enumerator. Order is not checked: two swapped
// entries still count 71, and since both tables move together, slots and names stay matched while
// the lookup order changes.
static_assert(k_entry_count == 71);

} // namespace olza::tslink
