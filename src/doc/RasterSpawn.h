// Starting the raster reader process. Shared by the program and its launcher, which starts the
// reader before the program and its fifty libraries load and hands it over; so plain POSIX
// here, nothing of Qt or of the program's other libraries.
#pragma once

#include <sys/types.h>

#include <string>

namespace raster_spawn {

// The reader's file name; it lives beside the program's own file.
inline constexpr const char kReaderName[] = "vorl-raster";

// The environment variable through which the launcher hands a started reader to the program:
// "FD PID", the program's end of the socket and the reader's process.
inline constexpr const char kHandOverVariable[] = "VORL_RASTER_READER";

// The folder of the running program's file ("" when it cannot be told).
std::string OwnFolder();

// Starts the reader at `path` with its end of a new socket as its standard input, its output
// on /dev/null and no other file of ours open. The socket end kept (close-on-exec) is *pFd.
// 0, or the error number.
int Spawn(const std::string& path, int* pFd, pid_t* pPid);

}  // namespace raster_spawn
