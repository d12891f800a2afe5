// Files of this machine that the hosts, the tools and the class library's programs read for
// themselves (scripts, pictures, fonts a user names): what is at a path, and a whole file read
// with a bound that never waits on a pipe or reads a device without end. Deliverables never
// include this header.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace xjsim {

// What is at a path of this machine (links followed) when it is not a regular file, for a
// message: "a folder", "a device", "a pipe" or "a socket"; "" for a regular file and for nothing.
std::string NonRegularKindOf(const std::string& hostPath);

// Reads the whole regular file at a path of this machine into bytes when it holds at most `most`
// bytes. A folder, pipe, device or socket is refused unopened (and one swapped in after the check
// unread), a file whose size is larger unread, one that gives more bytes than its size says (a
// file of the kernel) or fails a read is refused. "" on success; else why, as a clause for a
// message, and bytes empty: "there is no such file", "it is a pipe, not a regular file", "it is
// too large: 3072 MiB, more than 4 MiB", "it holds more than the 0 bytes its size says",
// "reading it failed: Input/output error".
std::string ReadRegularFile(const std::string& hostPath, size_t most, std::string& bytes);

// Memory for a file of `size` bytes that a reader reads into; null when there is none.
using MemoryForFile = std::function<char*(size_t size)>;

// The same into memory of the caller's, which memoryFor gives for the file's size once it is
// known, before the read; length receives the bytes read. A caller that gives none gets "there is
// not enough memory to read it".
std::string ReadRegularFileInto(const std::string& hostPath, size_t most,
                                const MemoryForFile& memoryFor, size_t& length);

// The clause for a file of `bytes` where at most `most` may be: "it is too large: 3072 MiB, more
// than 64 MiB" (sizes that are no whole number of mebibytes in bytes).
std::string TooLargeText(unsigned long long bytes, size_t most);

}  // namespace xjsim
