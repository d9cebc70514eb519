// Appends records to the object-store database "KillDB" of the device root given in
// $OLZA_DEVICE_ROOT until it is killed or has written the number of records given as the second
// argument. Record n holds property 1 = n and property 2 = the text "point n"; only once its
// write has returned does the child print "<n>\n". The first argument is the first n.

#include "platform/files/object_store.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    int n = argc > 1 ? std::atoi(argv[1]) : 1;
    long records = argc > 2 ? std::atol(argv[2]) : -1;
    SORTORDERSPEC sort{PROPID_MAKE(1, CEVT_I4), 0};
    CEOID oid = 0;
    HANDLE h = CeOpenDatabase(&oid, u"KillDB", 0, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        if (!CeCreateDatabase(u"KillDB", 7, 1, &sort))
            return 4;
        h = CeOpenDatabase(&oid, u"KillDB", 0, 0, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            return 4;
    }
    for (long done = 0; records < 0 || done < records; ++done, ++n) {
        std::string text = "point " + std::to_string(n);
        std::u16string name(text.begin(), text.end());
        CEPROPVAL props[2]{};
        props[0].propid = PROPID_MAKE(1, CEVT_I4);
        props[0].val.lVal = n;
        props[1].propid = PROPID_MAKE(2, CEVT_LPWSTR);
        props[1].val.lpwstr = name.data();
        if (!CeWriteRecordProps(h, 0, 2, props))
            return 5;
        char line[32];
        int length = std::snprintf(line, sizeof line, "%d\n", n);
        if (::write(1, line, static_cast<size_t>(length)) != length)
            return 3;
    }
    CloseHandle(h);
    return 0;
}
