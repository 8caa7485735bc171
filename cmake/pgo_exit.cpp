// Linked into the instrumented engine of a profile-guided build only (see CMakeLists.txt): the
// engine ends through _Exit, which skips the exit handlers that write the profile, so the
// link routes _Exit here to write it first.
extern "C" void __gcov_dump();
extern "C" [[noreturn]] void __real__Exit(int status);

extern "C" [[noreturn]] void __wrap__Exit(int status) {
    __gcov_dump();
    __real__Exit(status);
}
