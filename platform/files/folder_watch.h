#pragma once
// Private to platform/files: inotify queues for the kept folder listings and kept paths, which
// a queue keeps exact where it can watch their folders.

namespace olza::files_detail {

// A new non-blocking queue of this process, or -1 when inotify is not to be had.
int new_watch_queue();

// Whether this process was forked from the one that made its queues: it shares them with its
// parent, which reads the events it would need, so it must stop using them.
bool forked_from_watcher();

} // namespace olza::files_detail
