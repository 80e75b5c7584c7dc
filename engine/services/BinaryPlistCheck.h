// A structural check of binary property lists, made before libplist parses one.
#pragma once

#include <string>

namespace engine {

/** Levels a property list's objects may nest under the top one, binary or XML. */
constexpr int kMaxPlistDepth = 256;

/** Whether `bytes` ("bplist00...") is a binary property list that libplist 2.2 can take safely: the
    trailer, the offset table and every reference lie within the file; the objects form a tree no deeper
    than 256 levels and, shared objects counted each time they are used, of at most 100000 nodes; dict
    keys are texts; and no text holds a NUL. libplist would otherwise assert (and end the process) on a
    NUL inside a key, or expand a small file of shared references into billions of nodes. On false,
    `problem` says what is wrong. When `inexact` is given, it is set to what libplist would read as
    something else than the file holds (empty when nothing): an integer of 128 bits beyond the 64-bit
    range, of which it keeps the low half, or a UTF-16 text with an unpaired surrogate, which it drops. */
bool isSafeBinaryPlist(const std::string& bytes, std::string& problem, std::string* inexact = nullptr);

}  // namespace engine
