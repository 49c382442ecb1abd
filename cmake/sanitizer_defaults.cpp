// Linked into every program of a sanitizer build, so that ctest, the real-window checks and the
// fuzzers alike read the tree's LeakSanitizer suppressions; LSAN_OPTIONS still overrides.
extern "C" const char* __lsan_default_options() {
    return "suppressions=" KORVO_LSAN_SUPPRESSIONS;
}
