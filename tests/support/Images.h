#pragma once

// Pictures compared for the tests, with a difference a failure can show.

#include <QImage>
#include <string>

// How alpha counts: not at all, or as an icon's transparency (where the
// expected pixel's alpha is below 128 the actual one must be fully
// transparent, elsewhere fully opaque with the same colour).
enum class AlphaRule { Ignore,
    Transparency };

// Empty when the pictures agree; else their sizes, or how many pixels differ
// and where the first is.
std::string ImageDifference(const QImage& actual, const QImage& expected, AlphaRule alpha = AlphaRule::Ignore);

// How many pixels of two pictures of one size differ, alpha included.
int DifferentPixels(const QImage& a, const QImage& b);
