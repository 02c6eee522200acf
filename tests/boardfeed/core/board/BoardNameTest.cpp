/*
 * Checks which board names are accepted, and how the current board's name becomes a file suffix
 * and a label. nameMistake gives no value for a good name and an exact message for a bad one, so a
 * change of wording must be made here too. The last test sets the current board, which stays set
 * between calls, and ends by putting the unnamed board back.
 */
#include "boardfeed/core/board/BoardName.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace boardfeed;

TEST(BoardName, TakesLettersDigitsDashesAndUnderscoresUpTo32)
{
    for (const std::string& name : {std::string("lobby"), std::string("floor2"), std::string("night_shift"),
                                    std::string("Team-B"), std::string("7"), std::string(32, 'x')})
        EXPECT_EQ(board::nameMistake(name), std::nullopt) << name;
}

// Nothing that could leave the folder of the board's files or split a command line passes.
TEST(BoardName, RefusesAnyOtherName)
{
    // The explicit length 3 keeps the zero byte and the b behind it; without it the name would be
    // a plain "a", which passes.
    const struct {
        std::string name;
        const char* mistake;
    } cases[] = {
        {"", "a board name has 1 to 32 characters, not none"},
        {std::string(33, 'x'), "a board name has at most 32 characters, not 33"},
        {"a/b", "a board name holds only letters, digits, '-' and '_'"},
        {"..", "a board name holds only letters, digits, '-' and '_'"},
        {"a b", "a board name holds only letters, digits, '-' and '_'"},
        {" ", "a board name holds only letters, digits, '-' and '_'"},
        {"a\\b", "a board name holds only letters, digits, '-' and '_'"},
        {"lobby.", "a board name holds only letters, digits, '-' and '_'"},
        {"l\xc3\xb6", "a board name holds only letters, digits, '-' and '_'"},
        {std::string("a\0b", 3), "a board name holds only letters, digits, '-' and '_'"},
        {"default", "'default' is the board without a name: leave --board out for it"},
    };
    // A bad name that gets accepted turns into "none", which equals no message in the table, so
    // the case fails without reading an empty optional.
    for (const auto& c : cases)
        EXPECT_EQ(board::nameMistake(c.name).value_or("none"), c.mistake) << c.name;
}

TEST(BoardName, TheCurrentBoardNamesItsFiles)
{
    EXPECT_EQ(board::current(), "");
    EXPECT_EQ(board::fileSuffix(), "");
    EXPECT_EQ(board::label(), "default");
    board::setCurrent("lobby");
    EXPECT_EQ(board::current(), "lobby");
    EXPECT_EQ(board::fileSuffix(), "-lobby");
    EXPECT_EQ(board::label(), "lobby");
    board::setCurrent("");
    EXPECT_EQ(board::fileSuffix(), "");
}

} // namespace
