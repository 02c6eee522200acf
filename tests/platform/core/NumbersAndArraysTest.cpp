/*
 * Checks the edges of 16-bit conversion and of an array whose given size is its highest valid
 * index, with misuse reported as numbered platform errors.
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
    EXPECT_EQ(platform::toInt16(32767), 32767);
    EXPECT_EQ(platform::toInt16(-32768), -32768);
    EXPECT_EQ(testsupport::errorNumberOf([] { platform::toInt16(32768); }), ErrorNumber::Overflow);
    EXPECT_EQ(testsupport::errorNumberOf([] { platform::toInt16(-32769); }), ErrorNumber::Overflow);
}

TEST(CheckedArray, IndexesOutsideTheBoundsAreTheOutOfRangeError)
{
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
    // Shrinking to 1 drops element 3 for good, so growing back to 3 gives an empty string there,
    // while element 1 lives through both.
    array.resizePreserve(1);
    array.resizePreserve(3);
    EXPECT_EQ(array.at(1), "one");
    EXPECT_EQ(array.at(3), "");
    // Unlike resizePreserve, this clears the elements inside the new bounds as well.
    array.recreate(2);
    EXPECT_EQ(array.upperBound(), 2);
    EXPECT_EQ(array.at(1), "");
}

} // namespace
