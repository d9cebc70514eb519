// Sanitizer builds only. fontconfig keeps its caches behind encoded offsets instead of
// pointers, so the leak checker cannot see that Pango's font map (which lives for the whole
// process) still holds them and reports them as leaks at exit. Every program that draws text
// links this library, so the suppression lives here.

// GCC says so with __SANITIZE_ADDRESS__; clang before 16 only through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define OLZA_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OLZA_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(OLZA_ADDRESS_SANITIZER)
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
#endif
