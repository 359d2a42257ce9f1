// Time codes from arbitrary text: a parse either yields non-negative parts whose total is
// their sum, or the cleared, invalid code.
#include "zazever/base/TimeCode.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TimeCode t;
    t.parse(std::string(reinterpret_cast<const char*>(data), size));
    if (t.getMinutes() < 0 || t.getSeconds() < 0 || t.getMilliseconds() < 0)
        std::abort();
    if (t.getTotalMilliseconds() != t.updateTotal())
        std::abort();
    if (!t.isValid() && t.getTotalMilliseconds() != 0)
        std::abort();
    t.toString();
    return 0;
}
