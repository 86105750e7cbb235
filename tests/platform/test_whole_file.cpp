// Output files written whole or not at all: the new file beside the old one, links followed,
// devices and FIFOs refused, failures and signals leaving the old file as it was.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>
#include <csignal>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/WholeFile.h"

namespace {

// Checks that WriteFileWhole gives the target its complete new content or leaves it as it was, and
// that IsSameFile sees through links. A test passes the target and a writer callback; the writer
// fills the path it is handed, and its result decides whether that content takes the target's
// place. Slurp then shows what the target holds, and Entries shows whether a half-written file was
// left in the folder. Each test has its own temporary folder, so the expected list of names is
// exact.
class WholeFile : public ::testing::Test {
 protected:
  QTemporaryDir tmp;
  std::string dir() const { return tmp.path().toStdString(); }
  std::string at(const char* name) const { return dir() + "/" + name; }
  static std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    // A file that cannot be opened gives an empty string, so a missing file and an empty one look
    // the same here.
    s << in.rdbuf();
    return s.str();
  }
  static bool Put(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closed by hand because buffered bytes may fail only when they are flushed; fail() then
    // covers that too.
    out.close();
    return !out.fail();
  }
  // Names in the folder besides the given ones: a left-over new file shows here.
  QStringList Entries() const {
    // Hidden and System are needed so that dot files and special files are listed as well; without
    // them a left-over could go unseen.
    return QDir(tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                      QDir::NoDotAndDotDot);
  }
};

TEST_F(WholeFile, NewAndReplacedFilesKeepTheirPlaceAndMode) {
  std::string error;
  const std::string out = at("out.svg");
  ASSERT_TRUE(WriteFileWhole(out, [](const std::string& p) { return Put(p, "one"); }, &error))
      << error;
  EXPECT_EQ(Slurp(out), "one");
  // 0640 is not what a new file gets under the common umask 022 (0644), so finding it again shows
  // that the mode was carried over.
  ASSERT_EQ(::chmod(out.c_str(), 0640), 0);
  ASSERT_TRUE(WriteFileWhole(out, [](const std::string& p) { return Put(p, "two"); }, &error));
  EXPECT_EQ(Slurp(out), "two");
  struct stat st {};
  ASSERT_EQ(::stat(out.c_str(), &st), 0);
  // 07777 drops the file type bits and keeps the permissions with setuid, setgid and sticky.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(Entries(), QStringList{"out.svg"});
}

TEST_F(WholeFile, AFailedOrThrowingWriterLeavesTheOldFile) {
  const std::string out = at("out.pdf");
  ASSERT_TRUE(Put(out, "old"));
  std::string error;
  EXPECT_FALSE(WriteFileWhole(out,
                              [](const std::string& p) {
                                // The bytes are really written, so it is the false that makes the
                                // call fail, and there is a half file to clear away.
                                Put(p, "half");
                                return false;
                              },
                              &error));
  EXPECT_EQ(error, "cannot write " + out);
  // The writer's exception must reach the caller unchanged, with the old content kept and the new
  // file removed on the way out.
  EXPECT_THROW(WriteFileWhole(out,
                              [](const std::string& p) -> bool {
                                Put(p, "half");
                                throw std::bad_alloc();
                              },
                              &error),
               std::bad_alloc);
  EXPECT_EQ(Slurp(out), "old");
  EXPECT_EQ(Entries(), QStringList{"out.pdf"});
  // No folder to write into, and a folder in the way.
  EXPECT_FALSE(WriteFileWhole(at("none/x.png"), [](const std::string&) { return true; }, &error));
  EXPECT_NE(error.find("none/x.png"), std::string::npos);
  ASSERT_TRUE(QDir(tmp.path()).mkdir("sub"));
  EXPECT_FALSE(WriteFileWhole(at("sub"), [](const std::string&) { return true; }, &error));
  EXPECT_NE(error.find("Is a directory"), std::string::npos) << error;
}

TEST_F(WholeFile, LinksAreFollowedAndDevicesRefused) {
  const std::string target = at("real.trace");
  const std::string link = at("link.trace");
  ASSERT_TRUE(Put(target, "old"));
  // The link text is relative, so it counts from the link's folder and not from the working
  // directory.
  ASSERT_EQ(::symlink("real.trace", link.c_str()), 0);
  std::string error;
  ASSERT_TRUE(WriteFileWhole(link, [](const std::string& p) { return Put(p, "new"); }, &error));
  struct stat st {};
  ASSERT_EQ(::lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));  // the link stays, its target has the new content
  EXPECT_EQ(Slurp(target), "new");

  // A dangling link: its target is made.
  const std::string dangling = at("dangling.png");
  ASSERT_EQ(::symlink("made.png", dangling.c_str()), 0);
  ASSERT_TRUE(WriteFileWhole(dangling, [](const std::string& p) { return Put(p, "png"); }, &error));
  EXPECT_EQ(Slurp(at("made.png")), "png");

  // A link to a device or a FIFO: refused, the writer never called, the link left.
  const std::string full = at("full.svg");
  // The link sits in an ordinary folder under an ordinary name; only its target tells that this is
  // a device.
  ASSERT_EQ(::symlink("/dev/full", full.c_str()), 0);
  ASSERT_EQ(::mkfifo(at("fifo.png").c_str(), 0600), 0);
  for (const std::string& bad : {full, at("fifo.png")}) {
    bool called = false;
    EXPECT_FALSE(WriteFileWhole(bad,
                                [&](const std::string&) {
                                  called = true;
                                  return true;
                                },
                                &error));
    EXPECT_FALSE(called);
    EXPECT_EQ(error, "cannot write " + bad + ": not a regular file");
  }
  ASSERT_EQ(::lstat(full.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));

  const std::string loop = at("loop.svg");
  // A link to itself: following it has to end in failure, not go on for ever.
  ASSERT_EQ(::symlink("loop.svg", loop.c_str()), 0);
  EXPECT_FALSE(WriteFileWhole(loop, [](const std::string&) { return true; }, &error));
}

// Ended by a signal while writing: the old file stays and the new one is removed.
TEST_F(WholeFile, EndedBySignalLeavesNoHalfFile) {
  const std::string out = at("out.trace");
  ASSERT_TRUE(Put(out, "old"));
  for (int sig : {SIGINT, SIGTERM}) {
    // The signal is raised in a child process, so that it ends the child and not the test run.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      std::string error;
      WriteFileWhole(out,
                     [sig](const std::string& p) {
                       Put(p, "half");
                       ::raise(sig);
                       // Reached only if the signal did not end the child; it would then exit with
                       // 0 and fail the WIFSIGNALED check.
                       return true;
                     },
                     &error);
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // The child has to die of the signal itself: a handler that cleaned up and then called exit
    // would not pass.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
    EXPECT_EQ(Slurp(out), "old");
    EXPECT_EQ(Entries(), QStringList{"out.trace"});
  }
}

TEST_F(WholeFile, SameFileThroughLinks) {
  const std::string grid = at("g.txt");
  ASSERT_TRUE(Put(grid, "1 2\n3 4\n"));
  // Same text as g.txt, so a comparison by content would wrongly call them one file.
  ASSERT_TRUE(Put(at("other.txt"), "1 2\n3 4\n"));
  ASSERT_EQ(::symlink("g.txt", at("sym.txt").c_str()), 0);
  // A hard link is a second name with no link to follow, so comparing resolved paths would not be
  // enough.
  ASSERT_EQ(::link(grid.c_str(), at("hard.txt").c_str()), 0);
  EXPECT_TRUE(IsSameFile(grid, grid));
  EXPECT_TRUE(IsSameFile(at("sym.txt"), grid));
  EXPECT_TRUE(IsSameFile(grid, at("hard.txt")));
  EXPECT_TRUE(IsSameFile(dir() + "/./g.txt", grid));
  EXPECT_FALSE(IsSameFile(at("other.txt"), grid));
  EXPECT_FALSE(IsSameFile(at("missing.txt"), grid));
}

}  // namespace
