// The pure parts of the shell: command line and recent-file list.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/CommandLine.h"
#include "platform/RecentFileList.h"
#include "platform/SettingsStore.h"

namespace {

// Checks two parts of the shell that need no window: reading an argument list into a
// CCommandLineInfo, and keeping the recent-file list. Command lines run mainly as a table of
// arguments and expected fields. The list is filled, reordered and trimmed in memory, then written
// to a settings store and read back by a second list, which must find the same order and no old
// entries. Path shortening is a static function and is tested without a list.
TEST(CommandLine, ShellCommands) {
  using S = CCommandLineInfo;
  const struct {
    const char* name;
    std::vector<CString> args;
    S::Shell shell;
    const char* file;
    const char* printer;
    bool embedded;
  } cases[] = {
      {"nothing", {}, S::FileNew, "", "", false},
      {"file", {"a.txt"}, S::FileOpen, "a.txt", "", false},
      {"absolute path is a file", {"/home/x.txt"}, S::FileOpen, "/home/x.txt", "", false},
      {"further files ignored", {"a", "b"}, S::FileOpen, "a", "", false},
      {"/p", {"/p", "a"}, S::FilePrint, "a", "", false},
      {"-p after file", {"a", "-p"}, S::FilePrint, "a", "", false},
      {"/P is a file", {"/P"}, S::FileOpen, "/P", "", false},
      {"/pt", {"/pt", "a", "lp0", "drv", "port"}, S::FilePrintTo, "a", "lp0", false},
      {"/PT is a file", {"/PT", "a"}, S::FileOpen, "/PT", "", false},
      {"unregister any case", {"/uNrEgIsTeR"}, S::AppUnregister, "", "", false},
      {"unregserver", {"-Unregserver"}, S::AppUnregister, "", "", false},
      {"unregister embedding", {"/Unregister", "/Embedding"}, S::AppUnregister, "", "", true},
      {"dde ignored", {"/dde"}, S::FileNew, "", "", false},
      {"automation ignored", {"-Automation", "a"}, S::FileOpen, "a", "", false},
      {"unknown switch is a file", {"-q"}, S::FileOpen, "-q", "", false},
      {"lone slash is a file", {"/"}, S::FileOpen, "/", "", false},
      {"/pt.txt is a file", {"/pt.txt"}, S::FileOpen, "/pt.txt", "", false},
  };
  for (const auto& c : cases) {
    // An argument that is no known switch is taken as a file, since absolute paths begin with a
    // slash too. Case counts for the print switches, so "/P" is a file, while "/uNrEgIsTeR" is
    // still a switch.
    const CCommandLineInfo info = ParseCommandLine(c.args);
    EXPECT_EQ(info.m_nShellCommand, c.shell) << c.name;
    EXPECT_EQ(info.m_strFileName, CString(c.file)) << c.name;
    EXPECT_EQ(info.m_strPrinterName, CString(c.printer)) << c.name;
    EXPECT_EQ(info.m_bRunEmbedded, c.embedded) << c.name;
  }
}

TEST(CommandLine, SwitchesOnly) {
  // After "/pt" the plain arguments fill file, printer, driver and port in that order; "extra"
  // finds no place left and must not displace them.
  const CCommandLineInfo info = ParseCommandLine({"/pt", "f", "printer", "driver", "port", "extra"});
  EXPECT_EQ(info.m_strDriverName, CString("driver"));
  EXPECT_EQ(info.m_strPortName, CString("port"));
  EXPECT_TRUE(IsCommandLineSwitch("-Embedding"));
  // The whole word has to match: a known switch with one more letter is not a switch.
  EXPECT_FALSE(IsCommandLineSwitch("/Embeddings"));
  EXPECT_FALSE(IsCommandLineSwitch("p"));
  // "--threads N" takes its value and is no file name; a bad or missing value is flagged.
  const CCommandLineInfo t = ParseCommandLine({"--threads", "3", "g.txt"});
  EXPECT_EQ(t.m_nThreads, 3);
  EXPECT_EQ(t.m_strFileName, CString("g.txt"));
  EXPECT_FALSE(t.m_bBadThreads);
  // -1 stands for no "--threads" on the command line.
  EXPECT_EQ(ParseCommandLine({"g.txt"}).m_nThreads, -1);
  EXPECT_TRUE(ParseCommandLine({"g.txt", "--threads", "x"}).m_bBadThreads);
  EXPECT_TRUE(ParseCommandLine({"g.txt", "--threads"}).m_bBadThreads);
}

TEST(RecentFileList, CappedNewestFirst) {
  CRecentFileList list(5, "Recent File List", "File%d");
  // Seven paths for five places: f1 and f2 fall off the end, leaving f7 at index 0 and f3 at index
  // 4.
  for (int i = 1; i <= 7; ++i) list.Add("/d/f" + std::to_string(i));
  EXPECT_EQ(list.GetCount(), 5);
  EXPECT_EQ(list[0], CString("/d/f7"));
  EXPECT_EQ(list[4], CString("/d/f3"));
  list.Add("/d/f5");  // an entry opened again moves to the top, once
  EXPECT_EQ(list.GetCount(), 5);
  EXPECT_EQ(list[0], CString("/d/f5"));
  EXPECT_EQ(list[1], CString("/d/f7"));
  // The order was f7 f6 f5 f4 f3. Taking f5 from index 2 to the top moves f7 and f6 down by one
  // and leaves f4 and f3 in place.
  EXPECT_EQ(list[2], CString("/d/f6"));
  list.Remove(0);
  EXPECT_EQ(list.GetCount(), 4);
  EXPECT_EQ(list[0], CString("/d/f7"));
  EXPECT_EQ(list.GetMenuText(0), CString("&1 /d/f7"));
  // "&" in a path is doubled so that it shows; the path is shortened before.
  list.Add("/d/R&D/f.txt");
  EXPECT_EQ(list.GetMenuText(0), CString("&1 /d/R&&D/f.txt"));
  list.Add("/home/someone/R&D/survey/2026/grid&1.txt");
  // The 40 characters become 25 before the "&" is doubled; keeping "/survey" as well would make
  // 32.
  EXPECT_EQ(list.GetMenuText(0), CString("&1 /home/.../2026/grid&&1.txt"));
}

TEST(RecentFileList, RoundTrip) {
  const std::string path = ::testing::TempDir() + "vorl_recent_list.ini";
  // The name is the same on each run, so a file left by an earlier one is removed first.
  std::remove(path.c_str());
  CSettingsStore store;
  store.SetFile(path);
  CRecentFileList list(5, "Recent File List", "File%d");
  for (int i = 1; i <= 5; ++i) list.Add("/d/f" + std::to_string(i));
  list.WriteList(store);
  EXPECT_EQ(store.GetProfileString("Recent File List", "File1"), CString("/d/f5"));
  EXPECT_EQ(store.GetProfileString("Recent File List", "File5"), CString("/d/f1"));
  // A shorter list keeps no stale entries.
  list.Remove(4);
  list.Remove(3);
  list.WriteList(store);
  CRecentFileList again(5, "Recent File List", "File%d");
  again.ReadList(store);
  EXPECT_EQ(again.GetCount(), 3);
  EXPECT_EQ(again[2], CString("/d/f3"));
  // File4 was stored by the first WriteList, so the second has to delete it, not just write the
  // three that remain.
  EXPECT_EQ(store.GetProfileString("Recent File List", "File4", "none"), CString("none"));
}

TEST(RecentFileList, AbbreviatePath) {
  const struct {
    const char* path;
    const char* shortened;
  } cases[] = {
      {"/home/u/grid.txt", "/home/u/grid.txt"},
      {"/home/user/data/grids/abc.txt", "/home/user/data/grids/abc.txt"},  // exactly 30
      {"/home/someone/projects/survey/2026/grid.txt", "/home/.../survey/2026/grid.txt"},
      {"/home/u/a-very-long-grid-file-name-indeed.txt", "a-very-long-grid-file-name-ind"},
      {"data/one/two/three/four/five/six.txt", "data/.../four/five/six.txt"},  // relative
  };
  for (const auto& c : cases) {
    // Folders after the first are dropped from the left until the path fits:
    // "/home/.../survey/2026/grid.txt" is exactly 30 characters, and keeping "/projects" would
    // make 39. A file name of 37 characters does not fit even alone, so it is cut to its first 30.
    const CString got = CRecentFileList::AbbreviatePath(c.path, 30);
    EXPECT_EQ(got, CString(c.shortened)) << c.path;
    EXPECT_LE(got.size(), 30u) << c.path;
  }
}

}  // namespace
