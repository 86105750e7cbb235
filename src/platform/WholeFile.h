// Writing an output file whole or not at all.
#pragma once

#include <functional>
#include <string>

// Writes the file `path` through `write`, which is given the name of the file to write (it
// opens, fills and closes it, and returns false on any failure it sees, a short write among
// them).
//
// A symbolic link is followed to the file it names, so the link stays and its target gets the
// new content. That file must be a regular file or not exist yet: `write` fills a new file
// beside it, which is synced and then renamed over it only when everything succeeded; a
// failure, or the process ending under SIGINT, SIGTERM or SIGHUP meanwhile, leaves the old
// file as it was and removes the new one. Anything else under the name (a device, a FIFO, a
// folder) is refused: a rename would put a plain file in its place, and writing into it could
// block or go where no file is kept.
//
// Returns false with *error set (naming the file and, where known, the reason) when the file
// was not written whole.
bool WriteFileWhole(const std::string& path, const std::function<bool(const std::string&)>& write,
                    std::string* error);

// True when both names lead to the same existing file (same device and inode, links followed).
bool IsSameFile(const std::string& a, const std::string& b);
