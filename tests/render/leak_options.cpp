// This program opens GL contexts: Mesa's driver leaks are reported without a
// module name after it is unloaded, so leak checking is off here (the test
// environment's ASAN_OPTIONS entry does not reach the discovered tests).
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
