/*
 * Keeps one shared simulated instrument for the process, built on demand under a lock and handed
 * out as shared pointers. Replacing it affects later callers only: whoever holds the earlier
 * pointer keeps that instrument alive.
 */
#include "outside/linkhost/local_instrument.h"

#include "outside/linkhost/settings.h"

#include <mutex>

namespace linkhost {

namespace {

struct Local {
    std::mutex lock;
    std::shared_ptr<tssim::Instrument> instrument;
};

// A function-local static is constructed on the first call, so even a caller running during static
// initialisation finds a ready mutex.
Local& local() {
    static Local l;
    return l;
}

} // namespace

std::shared_ptr<tssim::Instrument> local_instrument() {
    Local& l = local();
    std::lock_guard g(l.lock);
    if (!l.instrument) {
        tssim::World world = tssim::DefaultWorld();
        const std::string path = world_file();
        if (!path.empty()) {
            // A world file that does not load leaves the built-in world: the instrument is still there.
            if (auto loaded = tssim::LoadWorldFile(path, nullptr))
                world = std::move(*loaded);
        }
        l.instrument = std::make_shared<tssim::Instrument>(std::move(world));
    }
    return l.instrument;
}

void set_local_instrument(std::shared_ptr<tssim::Instrument> instrument) {
    Local& l = local();
    std::lock_guard g(l.lock);
    l.instrument = std::move(instrument);
}

} // namespace linkhost
