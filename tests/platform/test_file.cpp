// Opening files for reading: what a user may pick besides a grid file.
#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/File.h"

namespace fs = std::filesystem;

namespace {

class FileOpen : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "vorl-file-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(FileOpen, RegularFileAndDevicesOpen) {
  const fs::path grid = dir / "grid.txt";
  std::ofstream(grid) << "1 2\n3 4\n";
  CFile f;
  ASSERT_TRUE(f.OpenForRead(grid.string()));
  EXPECT_EQ(f.GetLength(), 8u);
  char buf[8];
  EXPECT_EQ(f.Read(buf, sizeof buf), 8u);

  CFile null;
  ASSERT_TRUE(null.OpenForRead("/dev/null"));
  EXPECT_EQ(null.GetLength(), 0u);
}

TEST_F(FileOpen, DirectoryAndMissingFileDoNotOpen) {
  CFile f;
  EXPECT_FALSE(f.OpenForRead(dir.string()));
  EXPECT_FALSE(f.OpenForRead((dir / "missing.txt").string()));
}

// A named pipe without a writer would keep the open waiting for ever: it is refused at once.
TEST_F(FileOpen, NamedPipeIsRefusedWithoutWaiting) {
  const fs::path fifo = dir / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  auto opened = std::async(std::launch::async, [&] {
    CFile f;
    return f.OpenForRead(fifo.string());
  });
  if (opened.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
    // Free the waiting open before failing.
    const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    opened.wait();
    if (fd >= 0) ::close(fd);
    FAIL() << "opening a named pipe waited for a writer";
  }
  EXPECT_FALSE(opened.get());
}

}  // namespace
