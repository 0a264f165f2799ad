/*
 * Compares two pictures pixel by pixel, once for a readable message and once for a bare count. The
 * message path judges each pair through Same, which applies the alpha rule. The count compares the
 * raw values, so there a difference in alpha alone is enough.
 */
#include "tests/support/Images.h"

#include <QColor>

namespace {

bool Same(QRgb got, QRgb want, AlphaRule alpha)
{
    // An expected alpha of 127 accepts any colour at alpha 0, while 128 already asks for alpha
    // 255.
    if (alpha == AlphaRule::Transparency)
        return qAlpha(want) < 128 ? qAlpha(got) == 0 : got == (want | 0xFF000000u);
    return (got | 0xFF000000u) == (want | 0xFF000000u);
}

std::string Size(const QImage& image) { return std::to_string(image.width()) + "x" + std::to_string(image.height()); }

} // namespace

std::string ImageDifference(const QImage& actual, const QImage& expected, AlphaRule alpha)
{
    if (actual.size() != expected.size())
        return "size " + Size(actual) + " instead of " + Size(expected);
    int differing = 0;
    // Filled only at the first mismatch in row order, when differing is still 0.
    std::string first;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            if (!Same(actual.pixel(x, y), expected.pixel(x, y), alpha) && differing++ == 0)
                first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") is "
                    + QColor::fromRgba(actual.pixel(x, y)).name(QColor::HexArgb).toStdString() + " instead of "
                    + QColor::fromRgba(expected.pixel(x, y)).name(QColor::HexArgb).toStdString();
    return differing == 0 ? "" : std::to_string(differing) + " pixels differ, the first at " + first;
}

int DifferentPixels(const QImage& a, const QImage& b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}
