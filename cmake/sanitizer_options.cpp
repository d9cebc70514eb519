// Built into every executable of the sanitizer and fuzz builds (olza_sanitizer_options in
// cmake/olza.cmake); the options in ASAN_OPTIONS come on top.
//
// intercept_tls_get_addr=0: this runtime (GCC 12, LLVM 14) takes a thread's dynamic TLS block
// of a library loaded by name (the instrument library's) for a block with a glibc 2.19 header
// whenever malloc put it 16 bytes past a page boundary, and reads a made-up address range from
// the heap chunk's header. At exit the leak check scans that range and its tracer dies with
// "Tracer caught signal 11": about one process in a hundred for the main thread, nearly always
// for a thread still running then. Without the interceptor the block is still scanned as the
// heap chunk it is, reachable from the thread's DTV, so no leak goes unseen. Newer runtimes ask
// the allocator instead of guessing.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
