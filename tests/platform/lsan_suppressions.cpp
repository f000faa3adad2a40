// Leaks the sanitizer build must not count: the system's font configuration library keeps its cache
// for the life of the process. Built into the test program, so no environment variable is needed.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
