// Every plane-table settings function is reachable under its plain name.

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

// Guards the library's C interface: callers that look functions up at run time find them by these
// strings alone.
TEST(TablePrefsExports, AllByPlainName) {
    // Kept by hand, so a new function in tableprefs.h goes unchecked until its name is added here.
    const char* names[] = {
        "GetCmdJkn",         "SetCmdJkn",         "JknGetSnap",           "JknPutSnap",
        "JknGetSttNoNm",     "JknPutSttNoNm",     "JknGetGpsNoNm",        "JknPutGpsNoNm",
        "JknGetLayNo",       "JknPutLayNo",       "JknGetColorNo",        "JknPutColorNo",
        "JknGetMarkNo",      "JknPutMarkNo",      "JknGetKessen",         "JknPutKessen",
        "JknGetHosya",       "JknPutHosya",       "JknGetMapNoNm",        "JknPutMapNoNm",
        "JknGetAutoSave",    "JknPutAutoSave",    "JknGetKansokuAreaChk", "JknGetKansokuAreaDsp",
        "JknGetKansokuArea", "JknPutKansokuArea", "JknIniSokusen",        "JknGetSokusenSW",
        "JknPutSokusenSW",   "JknGetSokusenAB",   "JknPutSokusenAB",      "JknChkSokusenAB",
        "JknGetSokusenLR",   "JknPutSokusenLR",
    };
    // RTLD_NOLOAD gives a handle only when the library is already in the process, so nothing is
    // loaded from disk.
    void* library = dlopen("libtableprefs.so", RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr);
    // A function without C linkage would be exported under a mangled C++ name, and dlsym would
    // return null for it.
    for (const char* name : names)
        EXPECT_NE(dlsym(library, name), nullptr) << name;
    dlclose(library);
}

} // namespace
