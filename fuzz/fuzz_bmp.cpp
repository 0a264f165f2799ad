// Feeds arbitrary bytes to the bitmap decoder: every input must end in a
// picture or in one of the platform's errors, without reading outside the
// input, and allocating no more than the part of the picture it keeps.
#include "platform/BmpFile.h"
#include "platform/Exception.h"

#include <cstddef>
#include <cstdint>

namespace {

// What the window keeps of its tile sheet.
const QSize kSheetSize(261, 156);

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        const QImage image = DecodeBmp(data, size, kSheetSize);
        if (!image.isNull() && (image.format() != QImage::Format_RGB32 || image.width() > kSheetSize.width() || image.height() > kSheetSize.height()))
            __builtin_trap();
    } catch (const Exception&) {
    }
    return 0;
}
