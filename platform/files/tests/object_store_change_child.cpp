// Changes records of an object-store database of the device root given in $OLZA_DEVICE_ROOT, as
// another program would. Records are found by their property 101 (the database's first sort
// order); property 104 is an R8.
//   <database> set <id> <x>       property 104 of record id becomes x
//   <database> copy <from> <to>   a new record: record from's properties, 101 = to, 102 = 10 * to
//   <database> delete <id>
//   <database> churn <seed> <n>   n random sets, copies and deletes (forever when n < 0), in
//                                 transactions of one to four; prints the changes done after
//                                 each commit
// Commands follow one another; each prints "0\n" once done. Exit 0, or 2 to 5 on a failure.

#include "change_records.h"

#include "platform/core/local_memory.h"
#include "platform/files/object_store.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace olza::change_records;

void say(long n) {
    char line[32];
    const int length = std::snprintf(line, sizeof line, "%ld\n", n);
    if (::write(1, line, static_cast<size_t>(length)) != length)
        std::exit(3);
}

bool copy(HANDLE h, LONG from, LONG to) {
    if (!seek(h, from))
        return false;
    LPBYTE buffer = nullptr;
    DWORD size = 0;
    WORD count = 0;
    bool done = false;
    if (CeReadRecordProps(h, CEDB_ALLOWREALLOC, &count, nullptr, &buffer, &size)) {
        auto* props = reinterpret_cast<CEPROPVAL*>(buffer);
        for (WORD i = 0; i < count; ++i) {
            if (props[i].propid == kId)
                props[i].val.lVal = to;
            else if (props[i].propid == kNumber)
                props[i].val.lVal = 10 * to;
        }
        done = CeWriteRecordProps(h, 0, count, props) != 0;
    }
    LocalFree(buffer);
    return done;
}

bool remove(HANDLE h, LONG id) {
    const CEOID record = seek(h, id);
    return record && CeDeleteRecord(h, record);
}

std::vector<LONG> ids_of(HANDLE h) {
    std::vector<LONG> ids;
    each_record(h, [&](CEOID, const CEPROPVAL* props, WORD count) {
        if (count > 0)
            ids.push_back(props[0].val.lVal);
    });
    return ids;
}

// One random change; false when it failed.
bool churn_step(HANDLE h, std::mt19937& random, std::vector<LONG>& ids) {
    const int op = ids.size() < 3 ? 1 : static_cast<int>(random() % 3);
    const LONG some = ids.empty() ? 0 : ids[random() % ids.size()];
    if (op == 0)
        return set_x(h, some, static_cast<double>(random() % 100000) / 8);
    if (op == 1) {
        const LONG to = ids.empty() ? 1 : ids.back() + 1;
        if (!copy(h, some, to))
            return false;
        ids.push_back(to);
        return true;
    }
    ids.erase(std::find(ids.begin(), ids.end(), some));
    return remove(h, some);
}

int churn(HANDLE h, unsigned seed, long n) {
    std::mt19937 random(seed);
    std::vector<LONG> ids = ids_of(h);
    if (ids.empty())
        return 4;
    for (long done = 0; n < 0 || done < n;) {
        olza::ObjectStoreTransaction change;
        for (long k = 1 + static_cast<long>(random() % 4); k > 0 && (n < 0 || done < n); --k, ++done)
            if (!churn_step(h, random, ids))
                return 5;
        if (!change.commit())
            return 5;
        say(done);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    const std::string text = argv[1];
    const std::u16string name(text.begin(), text.end());
    HANDLE h = CeOpenDatabase(nullptr, name.c_str(), kId, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return 4;
    for (int a = 2; a < argc;) {
        const std::string what = argv[a];
        const int args = what == "delete" ? 1 : 2;
        if (a + args >= argc)
            return 2;
        const long first = std::atol(argv[a + 1]);
        const char* second = argv[a + args];
        a += 1 + args;
        bool done = false;
        if (what == "set")
            done = set_x(h, first, std::atof(second));
        else if (what == "copy")
            done = copy(h, first, std::atol(second));
        else if (what == "delete")
            done = remove(h, first);
        else if (what == "churn")
            done = churn(h, static_cast<unsigned>(first), std::atol(second)) == 0;
        else
            return 2;
        if (!done)
            return 5;
        say(0);
    }
    CloseHandle(h);
    return 0;
}
