// The packages as the program's RCDATA resources "CE5FILE" and "CE6FILE".
#include "platform/user/resource.h"
#include "platform/user/resource_table.h"

// Each pair marks a package's first byte and the position just past its last, so end minus start
// is its size in bytes.
extern "C" const unsigned char olza_package_ce5[], olza_package_ce5_end[];
extern "C" const unsigned char olza_package_ce6[], olza_package_ce6_end[];

namespace {

const olza::ResourceEntry entries[] = {
    {.type = {.name = {}, .id = 10},
     .name = {.name = u"CE5FILE", .id = 0},
     .data = olza_package_ce5,
     .size = static_cast<DWORD>(olza_package_ce5_end - olza_package_ce5)},
    {.type = {.name = {}, .id = 10},
     .name = {.name = u"CE6FILE", .id = 0},
     .data = olza_package_ce6,
     .size = static_cast<DWORD>(olza_package_ce6_end - olza_package_ce6)},
};
const olza::ResourceTable table{entries, std::size(entries), "device packages"};
// Must stay below the table: objects here are initialised from top to bottom.
const olza::ResourceRegistration registration(&table);

} // namespace
