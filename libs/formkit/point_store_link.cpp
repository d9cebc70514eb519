#include "libs/formkit/point_store_link.h"
#include "libs/formkit/point_store_link_testing.h"

#include <dlfcn.h>

#include <cstdint>

namespace olza::formkit::point_store {
namespace {

constexpr const char* k_library = "libpointstore.so";

// A reference to the already loaded store for the length of one call, so that it cannot go
// away under us; looked up on every call because the store may be loaded or freed at any time.
class Store {
public:
    // With RTLD_NOLOAD, dlopen returns null unless the library is already loaded; otherwise it
    // adds a reference, which the destructor must give back.
    Store() : m_handle(dlopen(k_library, RTLD_NOLOAD | RTLD_LAZY)) {}
    ~Store() {
        if (m_handle != nullptr)
            dlclose(m_handle);
    }
    // A copy would hold the same handle and close it twice for one dlopen.
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    template <typename Fn>
    Fn find(const char* name) const {
        if (m_handle == nullptr)
            return nullptr;
        // Through an integer: a direct object-to-function pointer cast is only conditionally supported.
        return reinterpret_cast<Fn>(reinterpret_cast<uintptr_t>(dlsym(m_handle, name)));
    }

private:
    void* m_handle;
};

// Fn must match the exported function's real signature, because dlsym finds it by name alone and
// checks no types.
template <typename Fn, typename Result, typename... Args>
Result call(const char* name, Result missing, Args... args) {
    // A named local, so the reference lasts until fn has returned.
    Store store;
    if (auto fn = store.find<Fn>(name))
        return fn(args...);
    return missing;
}

// Created on first use, so it can be set at any point of start-up. While it is empty, the
// library's screen is used.
std::function<void(int*)>& point_list_stand_in() {
    static std::function<void(int*)> screen;
    return screen;
}

std::function<void()>& coordinate_input_stand_in() {
    static std::function<void()> screen;
    return screen;
}

} // namespace

void set_point_list_for_tests(std::function<void(int* number)> screen) {
    point_list_stand_in() = std::move(screen);
}

void set_coordinate_input_for_tests(std::function<void()> screen) {
    coordinate_input_stand_in() = std::move(screen);
}

// Probes a single function, and the reference is gone when this returns, so a later call can still
// find the store missing.
bool available() {
    return Store{}.find<int (*)(int)>("JZaSearchNo") != nullptr;
}

int JZaSearchNo(int number) {
    return call<int (*)(int)>("JZaSearchNo", -1, number);
}

int JZaSearchName(const WCHAR* name) {
    return call<int (*)(const WCHAR*)>("JZaSearchName", -1, name);
}

int JZaGetNo(int record, int* number) {
    return call<int (*)(int, int*)>("JZaGetNo", -1, record, number);
}

int JZaGetName(int record, WCHAR* name) {
    int result = call<int (*)(int, WCHAR*)>("JZaGetName", -1, record, name);
    // Leaves an empty string after a failure, so callers that ignore the result do not read an old
    // name.
    if (result != 0 && name != nullptr)
        name[0] = 0;
    return result;
}

int JZaNewNo() {
    // The fallback is a usable number, not an error code, so callers cannot tell from it that the
    // store is missing.
    return call<int (*)()>("JZaNewNo", 1);
}

int JZaHasXY(int record) {
    // Here 0 means yes, so the fallback of -1 reads as a point without coordinates.
    return call<int (*)(int)>("JZaHasXY", -1, record);
}

int JZaGetXY(int record, double* x, double* y) {
    return call<int (*)(int, double*, double*)>("JZaGetXY", -1, record, x, y);
}

int JZaHasZ(int record) {
    return call<int (*)(int)>("JZaHasZ", -1, record);
}

int JZaGetZ(int record, double* z) {
    return call<int (*)(int, double*)>("JZaGetZ", -1, record, z);
}

int JZaAppendNoName(int number, const WCHAR* name) {
    return call<int (*)(int, const WCHAR*)>("JZaAppendNoName", -1, number, name);
}

int JZaPutNoName(int record, int number, const WCHAR* name) {
    return call<int (*)(int, int, const WCHAR*)>("JZaPutNoName", -1, record, number, name);
}

// The number is zeroed first, so it stays 0 when there is no screen to run.
void JZaZhyList(int* number) {
    *number = 0;
    if (point_list_stand_in()) {
        point_list_stand_in()(number);
        return;
    }
    Store store;
    if (auto fn = store.find<void (*)(int*)>("JZaZhyList"))
        fn(number);
}

void JZaZhyInput() {
    if (coordinate_input_stand_in()) {
        coordinate_input_stand_in()();
        return;
    }
    Store store;
    if (auto fn = store.find<void (*)()>("JZaZhyInput"))
        fn();
}

} // namespace olza::formkit::point_store
