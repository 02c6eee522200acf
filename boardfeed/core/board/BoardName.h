#pragma once

#include <optional>
#include <string>

namespace boardfeed {

// The name of the board this program feeds, chosen by --board: every file of one board carries
// it (settings, log, health file, drives folder), so that several programs feed several boards
// from one user's account. The program without a name feeds the board "default" with the files
// it always had. Set once by main, before any of those files is named.
namespace board {

constexpr std::size_t kLongestName = 32;
// How the board without a name is listed and labelled.
inline const std::string kDefaultLabel = "default";

// Why the text is no board name (letters, digits, '-' and '_', 1 to 32 of them), or nothing when
// it is one. Nothing else can reach a file name: no '/', no "..", no blank.
std::optional<std::string> nameMistake(const std::string& name);

// Makes the name the current board's, the drives folder included; an empty name is the board
// without a name. The name must have passed nameMistake.
void setCurrent(const std::string& name);
// The current board's name, empty for the board without a name.
const std::string& current();
// "-NAME" for a named board, empty for the board without a name: what its file names carry.
std::string fileSuffix();
// The name, or "default" for the board without a name.
std::string label();

} // namespace board

} // namespace boardfeed
