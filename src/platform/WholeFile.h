// Writing an output file whole or not at all.
#pragma once

#include <functional>
#include <string>

// Writes the file `path` through `write`, which is given the name of the file to write (it
// opens, fills and closes it, and returns false on any failure it sees, a short write among
// them).
//
// A symbolic link is followed to the file it names, so the link stays and its target gets the
// new content. When that file is a regular file or does not exist yet, `write` fills a new file
// beside it, which is synced and then renamed over it only when everything succeeded: a
// failure, or the process ending under SIGINT, SIGTERM or SIGHUP meanwhile, leaves the old
// file as it was and removes the new one. A file that is not a regular file (a device, a
// FIFO) cannot be replaced, so it is written directly. A directory is refused.
//
// Returns false with *error set (naming the file and, where known, the reason) when the file
// was not written whole.
bool WriteFileWhole(const std::string& path, const std::function<bool(const std::string&)>& write,
                    std::string* error);

// True when both names lead to the same existing file (same device and inode, links followed).
bool IsSameFile(const std::string& a, const std::string& b);
