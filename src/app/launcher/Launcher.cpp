// vorl: starts the raster reader, then becomes the program (vorl-main). The reader takes
// longer to start than anything else an export or an open does (GDAL's hundred libraries),
// so it starts before the program's own libraries load, and the program takes it over
// through the environment. Plain POSIX: nothing is loaded here but the C library.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "doc/RasterSpawn.h"

namespace {

// The program beside the launcher's installed folder (bin/../libexec/vorl), else in the build
// tree; never through a search.
std::string ProgramPath() {
  const std::filesystem::path own(raster_spawn::OwnFolder());
  std::error_code ec;
  const std::filesystem::path installed = own / VORL_PROGRAM_FROM_BIN / "vorl-main";
  if (!own.empty() && std::filesystem::is_regular_file(installed, ec)) return installed.string();
  return VORL_PROGRAM_BUILD_DIR "/vorl-main";
}

// The reader is of no use to the verbs that open no file.
bool OpensFiles(int argc, char** argv) {
  return !(argc == 2 && (std::strcmp(argv[1], "--version") == 0 || std::strcmp(argv[1], "--help") == 0));
}

}  // namespace

int main(int argc, char** argv) {
  const std::string program = ProgramPath();
  ::unsetenv(raster_spawn::kHandOverVariable);  // only ever the one started here
  if (VORL_LAUNCH_READER && OpensFiles(argc, argv)) {
    const std::string reader =
        (std::filesystem::path(program).parent_path() / raster_spawn::kReaderName).string();
    int fd = -1;
    pid_t pid = -1;
    if (raster_spawn::Spawn(reader, &fd, &pid) == 0) {
      // The program's end of the socket stays open across the exec; the program takes it
      // over (or, without raster support, it is closed when the program ends).
      int flags = ::fcntl(fd, F_GETFD);
      ::fcntl(fd, F_SETFD, flags & ~FD_CLOEXEC);
      const std::string handOver = std::to_string(fd) + " " + std::to_string(pid);
      ::setenv(raster_spawn::kHandOverVariable, handOver.c_str(), 1);
    }
  }
  ::execv(program.c_str(), argv);
  std::fprintf(stderr, "vorl: cannot start %s: %s\n", program.c_str(), std::strerror(errno));
  return 127;
}
