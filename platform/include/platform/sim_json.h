// Messages about JSON texts that the hosts and the stand-in read (job descriptions, users'
// scripts), in one wording: where the problem stands and what it is.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace xjsim {

// "line L, column C" of a byte offset in a text, both counted from 1.
std::string PlaceInText(std::string_view text, size_t offset);

// "not valid JSON: " and the JSON library's message `what` without its "[json.exception...] " id.
// A syntax error's message names its line and column itself; for another (a number out of
// range), whose message does not, the place of offset in text goes first: "not valid JSON: line
// 2, column 16: number overflow parsing '1e400'".
std::string NotValidJsonText(std::string_view text, size_t offset, const std::string& what,
                             bool syntaxError);

}  // namespace xjsim
