// Cursor reads over arbitrary bytes: whatever the records claim, no read leaves the buffer,
// the cursor never passes the end, and a failed read stays reported.
#include "zazever/base/File.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const size_t opCount = data[0] % 16 + 1;
    if (size < 1 + opCount)
        return 0;
    const uint8_t* ops = data + 1;
    File file("fuzz");
    for (size_t i = 1 + opCount; i < size; ++i)
        file.appendByte(data[i]);

    bool failed = false;
    for (size_t k = 0; k < opCount; ++k) {
        switch (ops[k] % 7) {
        case 0: file.readInt(); break;
        case 1: file.readFloat(); break;
        case 2: file.readString(); break;
        case 3: file.readString(ops[k] / 7u); break;
        case 4: file.readByte(); break;
        case 5: file.setPos(ops[k] / 7u); break;
        case 6: file.getLines(); break;
        }
        if (file.getPos() > file.getSize())
            std::abort();
        if (failed && !file.hasReadError())
            std::abort();
        failed = file.hasReadError();
    }
    return 0;
}
