// Every function of the settings store is reachable under its plain name, as callers bind it.

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

// dlsym looks for the unmangled name, so a function exported under a mangled C++ name fails here
// even if code built against the header still links.
TEST(PrefstoreExports, AllSeventyThreeByPlainName) {
    const char* names[] = {
        "GetJknKey",       "GetAppJkn",       "SetAppJkn",       "GetIntJkn",       "SetIntJkn",
        "GetStrJkn",       "SetStrJkn",       "JKJknInit",       "JKJknReset",      "BackupJkn",
        "RestoreJkn",      "LoadJkn",         "WriteJkn",        "GetGenbaNo",      "GetGenbaName",
        "SetGenbaNo",      "SetGenbaName",    "GetDataAreaNo",   "SetDataAreaNo",   "Get_olzaData",
        "GetRsPara",       "GetRsParaSt",     "SetRsPara",       "GetRsPort",       "SetRsPort",
        "GetTsJkn",        "SetTsJkn",        "GetTsList",       "GetTsParaSt",     "GetTsPara",
        "SetTsList",       "GetTsNumber",     "GetTsName",       "GetTsMsrModeUmu", "GetTsDllName",
        "GetCommandName",  "GetGpsRadio",     "SetGpsRadio",     "GetRadioJkn",     "SetRadioJkn",
        "GetModemJkn",     "SetModemJkn",     "GetDgpsProtcal",  "SetDgpsProtcal",  "GetDgpsRadioJkn",
        "SetDgpsRadioJkn", "GetDgpsRoverJkn", "SetDgpsRoverJkn", "GetNMEAJkn",      "SetNMEAJkn",
        "GetNMEACnt",      "SetNMEACnt",      "GetNMEAInf",      "SetNMEAInf",      "GetGpsPortJkn",
        "SetGpsPortJkn",   "GetGpsTrack",     "SetGpsTrack",     "GetGpsFormat",    "SetGpsFormat",
        "GetVrsServer",    "SetVrsServer",    "GetVrsService",   "SetVrsService",   "JtelLoad",
        "JtelSave",        "JtelGetCnt",      "JtelGet",         "JtelPut",         "JtelAdd",
        "JtelGetDefIdx",   "JtelGetDefDat",   "JtelInit",
    };
    // Ties the table to the number in the test's name: a row lost in an edit stops the build
    // instead of quietly shrinking the check.
    static_assert(std::size(names) == 73);
    // RTLD_NOLOAD loads nothing. It yields a handle only when the library is already in the
    // process, so the test binary itself has to be linked against it.
    void* library = dlopen("libprefstore.so", RTLD_NOW | RTLD_NOLOAD);
    // Must end the test: on glibc a null handle equals RTLD_DEFAULT, and dlsym would then search
    // the whole process.
    ASSERT_NE(library, nullptr);
    for (const char* name : names)
        EXPECT_NE(dlsym(library, name), nullptr) << name;
    // Gives back the reference that dlopen takes even with RTLD_NOLOAD.
    dlclose(library);
}

} // namespace
