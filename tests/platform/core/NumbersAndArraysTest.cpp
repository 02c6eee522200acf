/*
 * Checks the conversion to a signed 16-bit number and the bounds of an array that is grown, shrunk
 * and filled in different ways. Values are compared directly, while a refused value or index is
 * expected to throw, and errorNumberOf gives the number of that error for comparison.
 */
#include "platform/core/CheckedArray.h"
#include "platform/core/Int16.h"

#include "ErrorHelpers.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::ErrorNumber;
using platform::PlatformError;

TEST(Int16, ValuesOutsideSixteenBitsAreTheOverflowError)
{
    // The two ends of the range, 32767 and -32768, still pass; one step beyond either end is
    // already an error.
    EXPECT_EQ(platform::toInt16(32767), 32767);
    EXPECT_EQ(platform::toInt16(-32768), -32768);
    EXPECT_EQ(testsupport::errorNumberOf([] { platform::toInt16(32768); }), ErrorNumber::Overflow);
    EXPECT_EQ(testsupport::errorNumberOf([] { platform::toInt16(-32769); }), ErrorNumber::Overflow);
}

TEST(CheckedArray, IndexesOutsideTheBoundsAreTheOutOfRangeError)
{
    // The argument is the highest valid index itself, so with 2 the index 2 can be used and 3 is
    // the first one refused.
    platform::CheckedArray<std::string> array(2);
    array.at(2) = "two";
    EXPECT_EQ(testsupport::errorNumberOf([&] { array.at(3); }), ErrorNumber::IndexOutOfRange);
    EXPECT_EQ(testsupport::errorNumberOf([&] { array.at(-1); }), ErrorNumber::IndexOutOfRange);
}

TEST(CheckedArray, ResizingKeepsTheElementsInsideTheNewBounds)
{
    platform::CheckedArray<std::string> array(3);
    array.at(1) = "one";
    array.at(3) = "three";
    // Shrinking to 1 has to drop "three" for good: growing back to 3 gives an empty element, not
    // the old one.
    array.resizePreserve(1);
    array.resizePreserve(3);
    EXPECT_EQ(array.at(1), "one");
    EXPECT_EQ(array.at(3), "");
    // Unlike resizePreserve, this also empties the elements inside the new bounds, so "one" is
    // gone from index 1.
    array.recreate(2);
    EXPECT_EQ(array.upperBound(), 2);
    EXPECT_EQ(array.at(1), "");
}

// Room made in steps is no element: the bounds stay those of the elements stored.
TEST(CheckedArray, GrowingAnElementAtATimeKeepsTheBoundsOfWhatIsStored)
{
    platform::CheckedArray<std::string> appended(0);
    platform::CheckedArray<std::string> resized(0);
    platform::CheckedArray<std::string> reserved(0);
    reserved.reserve(1000);
    EXPECT_EQ(reserved.upperBound(), 0);
    EXPECT_EQ(testsupport::errorNumberOf([&] { reserved.at(1); }), ErrorNumber::IndexOutOfRange);
    for (int n = 1; n <= 1000; ++n) {
        appended.append("entry " + std::to_string(n));
        reserved.append("entry " + std::to_string(n));
        ASSERT_EQ(reserved.upperBound(), n);
        // Here the bound must be raised before the element is assigned; append does both in one
        // call.
        resized.resizePreserve(n);
        resized.at(n) = "entry " + std::to_string(n);
        ASSERT_EQ(appended.upperBound(), n);
        ASSERT_EQ(resized.upperBound(), n);
        ASSERT_EQ(testsupport::errorNumberOf([&] { appended.at(n + 1); }), ErrorNumber::IndexOutOfRange);
        ASSERT_EQ(testsupport::errorNumberOf([&] { resized.at(n + 1); }), ErrorNumber::IndexOutOfRange);
    }
    // Read back only after all the growth, so that an element lost or mixed up by a later step
    // shows.
    for (int n = 1; n <= 1000; ++n) {
        EXPECT_EQ(appended.at(n), "entry " + std::to_string(n));
        EXPECT_EQ(reserved.at(n), "entry " + std::to_string(n));
        EXPECT_EQ(resized.at(n), "entry " + std::to_string(n));
    }
    resized.resizePreserve(2);
    resized.resizePreserve(4);
    EXPECT_EQ(resized.at(2), "entry 2");
    EXPECT_EQ(resized.at(3), "") << "an element given up by a shrink does not come back";
}

} // namespace
