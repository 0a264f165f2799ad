/*
 * Leaves the parsing to ParseMpsz; ASSERT cannot be used in a function returning a value.
 */
#include "tests/support/Hands.h"

#include "analysis/Mpsz.h"

#include <gtest/gtest.h>

TileCounts Counts(const std::string& mpsz)
{
    const MpszParse parsed = ParseMpsz(mpsz);
    EXPECT_TRUE(parsed.ok) << mpsz << ": " << parsed.error;
    return parsed.hand.Counts();
}
