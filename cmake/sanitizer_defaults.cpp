// Linked into every program of a sanitizer build. Fontconfig keeps its configuration and caches
// for the life of the process and frees them at no point, so LeakSanitizer would report them,
// now and then, in any program that draws text.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
