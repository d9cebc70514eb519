// Sanitizer builds only. fontconfig keeps its caches behind encoded offsets instead of
// pointers, so the leak checker cannot see that Pango's font map (which lives for the whole
// process) still holds them and reports them as leaks at exit. Every program that draws text
// links this library, so the suppression lives here.

#if defined(__SANITIZE_ADDRESS__)
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
#endif
