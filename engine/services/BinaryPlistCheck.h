// A structural check of binary property lists, made before libplist parses one.
#pragma once

#include <string>

namespace engine {

/** Whether `bytes` ("bplist00...") is a binary property list that libplist 2.2 can take safely: the
    trailer, the offset table and every reference lie within the file; the objects form a tree no deeper
    than 256 levels and, shared objects counted each time they are used, of at most 100000 nodes; dict
    keys are texts; and no text holds a NUL. libplist would otherwise assert (and end the process) on a
    NUL inside a key, or expand a small file of shared references into billions of nodes. On false,
    `problem` says what is wrong. */
bool isSafeBinaryPlist(const std::string& bytes, std::string& problem);

}  // namespace engine
