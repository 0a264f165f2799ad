// Feeds arbitrary bytes to the bitmap decoder: every input must end in a
// picture or in one of the platform's errors, without reading outside the
// input or allocating more than its rows can fill.
#include "platform/BmpFile.h"
#include "platform/Exception.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        const QImage image = DecodeBmp(data, size);
        if (!image.isNull() && image.format() != QImage::Format_RGB32)
            __builtin_trap();
    } catch (const Exception&) {
    }
    return 0;
}
