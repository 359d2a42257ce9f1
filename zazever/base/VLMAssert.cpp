/*
 * Reports a failed check and ends the program, flushing first because abort need not write
 * buffered output.
 */
#include "zazever/base/VLMAssert.h"

#include <cstdio>
#include <cstdlib>

namespace vlm {

void assertionFailed(const char* expression, const char* file, int line)
{
    std::printf("Assertion failed: %s, file %s, line %d\n", expression, file, line);
    std::fflush(stdout);
    std::abort();
}

}
