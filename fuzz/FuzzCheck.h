#pragma once

#include <cstdio>
#include <cstdlib>

// A property the fuzzed code must keep; a broken one is a crash the fuzzer
// records, with the condition that failed.
#define FUZZ_CHECK(condition)                                                                                          \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);                         \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)
