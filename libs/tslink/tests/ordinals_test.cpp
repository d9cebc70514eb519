// The proxy's ordinal table: the numbers program libraries import by, each naming the export
// of the same function; and the binding table, which holds the same 71 names.

#include "libs/tslink/entry_table.h"
#include "libs/tslink/tslink.h"

#include "platform/kernel/module.h"
#include "platform/kernel/ordinals.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// In ordinal order, from 1.
const char* const k_by_ordinal[] = {
    "TSLINKInit",
    "TSLINKFini",
    "TSLINKHwnd",
    "TSLINKStartDist",
    "TSLINKStartDistWithAve",
    "TSLINKStopDist",
    "TSLINKGetMsrMode",
    "TSLINKGetDistStatus",
    "TSLINKGetCnfMode",
    "TSLINKGetCnfFactor",
    "TSLINKGetAngleData",
    "TSLINKGetDistData",
    "TSLINKGetPercentData",
    "TSLINKRoundAngle",
    "TSLINKRoundDist",
    "TSLINKRoundPercent",
    "TSLINKGenAngleString",
    "TSLINKGenDistString",
    "TSLINKGenPercentString",
    "TSLINKXchgV0Dir",
    "TSLINKSetRotateAngle",
    "TSLINKSttRotateAngle",
    "TSLINKDlgExecute",
    "TSLINKKeybdEnable",
    "TSLINKInputHAngle",
    "TSLINKCalcPPM",
    "TSLINKRevAngle",
    "TSLINKSetMsrMode",
    "TSLINKSetCnfMode",
    "TSLINKSetCnfFactor",
    "TSLINKReverseAngle",
    "TSLINKGetStatus",
    "TSLINKGetAngleFace",
    "TSLINKPlaySound",
    "TSLINKGetInstInfo",
    "TSLINKRotateAngle",
    "TSLINKPrismHold",
    "TSLINKSetBackSight",
    "TSLINKAdjustFace2",
    "TSLINKCalcHD",
    "TSLINKCalcVD",
    "TSLINKReverseHAngle",
    "TSLINKReverseVAngle",
    "TSLINKProcessEnable",
    "TSLINKSetInpDialog",
    "TSLINKComInit",
    "TSLINKComSend",
    "TSLINKComRecv",
    "TSLINKSetFace2String",
    "TSLINKClrFace2String",
    "TSLINKGuideBeacon",
    "TSLINKLaserPointer",
    "TSLINKSearch",
    "TSLINKCommandEnable",
    "TSLINKSetIntData",
    "TSLINKAutoFocus",
    "TSLINKAutoFocus2",
    "TSLINKGetCompensatorSw",
    "TSLINKGetCompensatorCheck",
    "TSLINKGetBattery",
    "TSLINKSetAppNoNm",
    "TSLINKClrAppNoNm",
    "TSLINKAddPntObject",
    "TSLINKClrPntObject",
    "TSLINKCntSelObject",
    "TSLINKGetSelObject",
    "TSLINKJoystickStt",
    "TSLINKJoystickEnd",
    "TSLINKGetJoystickSpeed",
    "TSLINKVideoOperation",
    "TSLINKSetFrontPointAngle",
};
// Position stands for the ordinal minus one, so a name inserted or dropped in the middle shifts
// all later ones. The count catches that, but not two names swapped; the lookup test below does.
static_assert(std::size(k_by_ordinal) == 71);

// The number travels as the pointer's own value, the Win32 way: GetProcAddress takes a value below
// 0x10000 as an ordinal, not as the address of a name. The result must not be read as text.
LPCWSTR ordinal(uintptr_t n) {
    return reinterpret_cast<LPCWSTR>(n);
}

// Finds the module by an address inside it, so the tests need no file name for the proxy.
HMODULE proxy_module() {
    return olza::module_from_address(reinterpret_cast<const void*>(&TSLINKInit));
}

TEST(TslinkOrdinals, EachOrdinalFindsTheExportOfItsName) {
    HMODULE proxy = proxy_module();
    ASSERT_NE(proxy, nullptr);
    for (uintptr_t n = 1; n <= std::size(k_by_ordinal); ++n) {
        // Ordinals start at 1 and the array at 0: ordinal 24 reads index 23, TSLINKKeybdEnable.
        const char* name = k_by_ordinal[n - 1];
        SCOPED_TRACE(name);
        FARPROC by_name = GetProcAddressA(proxy, name);
        // Without this stop, a name and an ordinal that are both missing would compare equal as
        // null and pass.
        ASSERT_NE(by_name, nullptr);
        EXPECT_EQ(GetProcAddressW(proxy, ordinal(n)), by_name);
    }
    EXPECT_EQ(GetProcAddressW(proxy, ordinal(72)), nullptr);
    // The loop compares two lookups with each other; these checks compare a lookup with the
    // address the test itself is linked to.
    EXPECT_EQ(reinterpret_cast<void*>(GetProcAddressW(proxy, ordinal(24))),
              reinterpret_cast<void*>(&TSLINKKeybdEnable));
    EXPECT_EQ(reinterpret_cast<void*>(GetProcAddressW(proxy, ordinal(66))),
              reinterpret_cast<void*>(&TSLINKGetSelObject));
}

TEST(TslinkOrdinals, TheTableHoldsExactlyTheSeventyOneOnce) {
    auto table = reinterpret_cast<const OlzaOrdinal*>(GetProcAddressA(proxy_module(), "olza_ordinals"));
    ASSERT_NE(table, nullptr);
    std::set<int> ordinals;
    std::set<std::string> names;
    size_t rows = 0;
    // A row with a null name ends the table and is not counted.
    for (; table->name != nullptr; ++table, ++rows) {
        ordinals.insert(table->ordinal);
        names.insert(table->name);
    }
    // Rows count repeats while the sets drop them: one repeated ordinal would give 71 rows but 70
    // in the set.
    EXPECT_EQ(rows, 71u);
    EXPECT_EQ(ordinals.size(), 71u);
    // 71 different whole numbers with 1 the lowest and 71 the highest leave no gap.
    EXPECT_EQ(*ordinals.begin(), 1);
    EXPECT_EQ(*ordinals.rbegin(), 71);
    EXPECT_EQ(names, std::set<std::string>(std::begin(k_by_ordinal), std::end(k_by_ordinal)));
}

TEST(TslinkOrdinals, TheBindingTableLooksUpTheSameNames) {
    std::set<std::u16string> bound;
    for (const WCHAR* name : olza::tslink::k_entry_names)
        bound.insert(name);
    // The names are plain ASCII, so widening each char gives the UTF-16 text and the two sets can
    // be compared.
    std::set<std::u16string> exported;
    for (const char* name : k_by_ordinal)
        exported.insert(std::u16string(name, name + std::char_traits<char>::length(name)));
    EXPECT_EQ(bound.size(), 71u);
    EXPECT_EQ(bound, exported);
    // The sets lose the table's order, so the first slot is checked by itself.
    EXPECT_EQ(std::u16string(olza::tslink::k_entry_names[0]), u"TSLINKInit");
}

} // namespace
