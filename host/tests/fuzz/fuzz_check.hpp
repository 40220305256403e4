#pragma once

#include <cstdio>
#include <cstdlib>

// A property every input must keep. libFuzzer saves the input that breaks it, as it does for a
// crash, so the failure can be replayed by running the harness on that file.
#define FUZZ_CHECK(condition)                                                               \
  do {                                                                                      \
    if (!(condition)) {                                                                     \
      std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                         \
    }                                                                                       \
  } while (false)
