// The per-user settings store and the message box seam.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "res/Resource.h"

namespace {

// Exercises the per-user settings store through real files in a temporary folder, then the message
// box hook on its own. The usual path is to root a CSettingsStore at a file with SetFile, read
// with a default, write, call Sync, and let another store rooted at the same path show what was
// really kept. The fixture gives each test its own folder, so no settings file passes from one
// test to the next. Inner blocks end a store or a QFile before the next step looks at the file.
class Settings : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  CString path() const { return (dir.path() + "/store.ini").toStdString(); }
};

TEST_F(Settings, DefaultsRoundTripAndReload) {
  {
    CSettingsStore s;
    s.SetFile(path());
    EXPECT_EQ(s.GetProfileInt("View", "Fill", 2), 2);
    EXPECT_TRUE(s.WriteProfileInt("View", "Fill", 3));
    // -16777216 is 0xFF000000 taken as a signed 32-bit int, so the minus sign has to survive the
    // trip through the file.
    EXPECT_TRUE(s.WriteProfileInt("View", "Back", -16777216));
    EXPECT_TRUE(s.WriteProfileString("Recent File List", "File1", "/tmp/データ 1.txt"));
    EXPECT_EQ(s.GetProfileInt("View", "Fill", 2), 3);
    s.Sync();
  }
  // A new object with no values of its own: what it returns must come from what the first store
  // left behind.
  CSettingsStore s;
  s.SetFile(path());
  EXPECT_EQ(s.GetProfileInt("View", "Fill", 2), 3);
  EXPECT_EQ(s.GetProfileInt("View", "Back", 0), -16777216);
  EXPECT_EQ(s.GetProfileString("Recent File List", "File1"), "/tmp/データ 1.txt");
  EXPECT_EQ(s.GetProfileString("Recent File List", "File2", "none"), "none");
}

TEST_F(Settings, BadValuesAndFilesGiveDefaults) {
  const char* const files[] = {
      "[View]\nFill=abc\nBorder=\nLayer=99999999999\n",  // not integers / out of range
      "\x01\x02[View\n=\n\xff\xfe\n[[[\nFill=\"1\n",      // garbage
  };
  for (const char* text : files) {
    QFile f(QString::fromStdString(path()));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
    // Closed before the store is rooted, so that no bytes are still in QFile's buffer when the
    // path is read.
    f.close();
    CSettingsStore s;
    s.SetFile(path());
    EXPECT_EQ(s.GetProfileInt("View", "Fill", 7), 7) << text;
    // The default is 1 here so that the empty "Border=" cannot pass by being read as 0.
    EXPECT_EQ(s.GetProfileInt("View", "Border", 1), 1) << text;
    // 99999999999 is above 2147483647, the largest 32-bit int; the default must come back, not a
    // clamped or wrapped number.
    EXPECT_EQ(s.GetProfileInt("View", "Layer", 7), 7) << text;
  }
  CSettingsStore unreadable;
  unreadable.SetFile(dir.path().toStdString());  // a directory, not a file
  EXPECT_EQ(unreadable.GetProfileInt("View", "Fill", 5), 5);
  // Never given a file: reads fall back to the default and writes report false.
  CSettingsStore unrooted;
  EXPECT_EQ(unrooted.GetProfileInt("View", "Fill", 4), 4);
  EXPECT_FALSE(unrooted.WriteProfileInt("View", "Fill", 1));
}

// A line that cannot be read costs nothing else: every other value is read, and the first
// rewrite keeps the file as it was beside it and says so once.
TEST_F(Settings, UnreadableLineKeepsEveryOtherValue) {
  // "junk" has no equals sign and stands in the middle of [View], so keys before it, keys after it
  // and the next section are all put to the test.
  const char original[] =
      "[View]\nBackground=12345\nForeground=255\nLayer=5\njunk\nMeshBorder=0\n"
      "MeshFilleStyle=2\nContourType=0\nContourColor=65280\n[Window]\nX=10\nWidth=700\n";
  {
    QFile f(QString::fromStdString(path()));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(original);
  }
  // The capture spans both stores, so the single message counted below is for the two together.
  testing::internal::CaptureStderr();
  {
    // A store that only reads comes first (as the export's does, or an earlier rooting of the
    // same store): the file is parsed once, and the later store still knows it is partial.
    CSettingsStore reader;
    reader.SetFile(path());
    EXPECT_EQ(reader.GetProfileInt("View", "Layer", -1), 5);
  }
  {
    CSettingsStore s;
    s.SetFile(path());
    const struct {
      const char* section;
      const char* entry;
      int value;
    } read[] = {{"View", "Background", 12345}, {"View", "Foreground", 255},
                {"View", "Layer", 5},          {"View", "MeshBorder", 0},
                {"View", "MeshFilleStyle", 2}, {"View", "ContourType", 0},
                {"View", "ContourColor", 65280}, {"Window", "X", 10},
                {"Window", "Width", 700}};
    // -1 is none of the stored values, so a lost key cannot pass by matching its default. With 0
    // as default, MeshBorder and ContourType would prove nothing.
    for (const auto& r : read) EXPECT_EQ(s.GetProfileInt(r.section, r.entry, -1), r.value) << r.entry;
    // One write replaces a value and the next adds a new key; both must be in the rewritten file
    // along with the untouched values.
    EXPECT_TRUE(s.WriteProfileInt("View", "Layer", 6));
    EXPECT_TRUE(s.WriteProfileInt("Window", "Height", 500));
    s.Sync();
  }
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find(path() + ".bak"), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  QFile bak(QString::fromStdString(path() + ".bak"));
  ASSERT_TRUE(bak.open(QIODevice::ReadOnly));
  EXPECT_EQ(bak.readAll(), QByteArray(original));
  CSettingsStore again;
  again.SetFile(path());
  EXPECT_EQ(again.GetProfileInt("View", "Background", -1), 12345);
  EXPECT_EQ(again.GetProfileInt("View", "Layer", -1), 6);
  EXPECT_EQ(again.GetProfileInt("View", "ContourColor", -1), 65280);
  EXPECT_EQ(again.GetProfileInt("Window", "Width", -1), 700);
  EXPECT_EQ(again.GetProfileInt("Window", "Height", -1), 500);
}

// Only a regular file (or a link to one) is a store. A FIFO does not block, a link to a grid
// is never written through, and each says so once.
TEST_F(Settings, StoreThatIsNoRegularFileIsNeitherReadNorWritten) {
  const std::string grid = (dir.path() + "/grid.txt").toStdString();
  const QByteArray gridText = "1 2 3\n4 5 6\n";
  {
    QFile f(QString::fromStdString(grid));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(gridText);
  }
  const std::string fifo = (dir.path() + "/fifo.conf").toStdString();
  // Nothing holds the other end of this FIFO, so a plain blocking open for reading would hang the
  // test.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string toGrid = (dir.path() + "/grid.conf").toStdString();
  ASSERT_EQ(::symlink(grid.c_str(), toGrid.c_str()), 0);
  const std::string dangling = (dir.path() + "/dangling.conf").toStdString();
  ASSERT_EQ(::symlink("nowhere", dangling.c_str()), 0);
  for (const std::string& p : {fifo, toGrid, dangling, dir.path().toStdString()}) {
    SCOPED_TRACE(p);
    testing::internal::CaptureStderr();
    {
      CSettingsStore s;
      s.SetFile(p);
      EXPECT_EQ(s.GetProfileInt("View", "Layer", 7), 7);
      EXPECT_FALSE(s.WriteProfileInt("View", "Layer", 3));
      EXPECT_FALSE(s.WriteProfileInt("View", "Fill", 3));
      s.Sync();
      // RemoveAll must spare a path that is no store: the grid's text and the FIFO are checked
      // after the loop.
      s.RemoveAll();
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(p), std::string::npos) << said;
    // Two refused writes, a Sync and a RemoveAll still give one line for each path.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  }
  QFile g(QString::fromStdString(grid));
  ASSERT_TRUE(g.open(QIODevice::ReadOnly));
  EXPECT_EQ(g.readAll(), gridText);
  EXPECT_FALSE(QFile::exists(QString::fromStdString(toGrid + ".bak")));
  struct stat st {};
  EXPECT_EQ(::lstat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));

  // A link to a regular store is read and written through; the link stays.
  const std::string real = (dir.path() + "/real.ini").toStdString();
  const std::string link = (dir.path() + "/link.ini").toStdString();
  {
    QFile f(QString::fromStdString(real));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[View]\nLayer=1\n");
  }
  ASSERT_EQ(::symlink(real.c_str(), link.c_str()), 0);
  {
    CSettingsStore s;
    s.SetFile(link);
    EXPECT_EQ(s.GetProfileInt("View", "Layer", 7), 1);
    EXPECT_TRUE(s.WriteProfileInt("View", "Layer", 4));
    s.Sync();
  }
  // lstat looks at the link itself. stat would follow it and could not tell a kept link from one
  // replaced by a regular file.
  ASSERT_EQ(::lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  CSettingsStore s;
  s.SetFile(real);
  EXPECT_EQ(s.GetProfileInt("View", "Layer", 7), 4);
}

TEST_F(Settings, ReadOnlyDropsWrites) {
  CSettingsStore s;
  s.SetFile(path());
  s.WriteProfileInt("View", "Fill", 1);
  s.SetReadOnly(true);
  EXPECT_FALSE(s.WriteProfileInt("View", "Fill", 2));
  EXPECT_FALSE(s.WriteProfileString("Settings", "X", "y"));
  // The refused 2 must not show even in this store's own view; the 1 written before the switch
  // stays.
  EXPECT_EQ(s.GetProfileInt("View", "Fill", 0), 1);
  EXPECT_EQ(s.GetProfileString("Settings", "X", "-"), "-");
}

TEST_F(Settings, RemoveAllDeletesFileAndEmptyFolder) {
  // Moves the user scope into the temporary folder, so the real user's settings are not touched.
  // It must come before SetRegistryKey, since setPath does not affect QSettings objects that
  // already exist.
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
  CSettingsStore s;
  s.SetRegistryKey("Local AppWizard-Generated Applications", "Vorl");
  s.WriteProfileInt("Window", "Left", 10);
  // Puts Vorl.conf on disk, so that RemoveAll has a real file and folder to delete.
  s.Sync();
  const QString folder = dir.path() + "/Local AppWizard-Generated Applications";
  ASSERT_TRUE(QFile::exists(folder + "/Vorl.conf"));
  s.RemoveAll();
  EXPECT_FALSE(QFile::exists(folder + "/Vorl.conf"));
  EXPECT_FALSE(QDir(folder).exists());
  EXPECT_EQ(s.GetProfileInt("Window", "Left", -1), -1);

  // A folder shared with other files stays.
  CSettingsStore t;
  t.SetRegistryKey("Local AppWizard-Generated Applications", "Vorl");
  t.WriteProfileInt("Window", "Left", 10);
  t.Sync();
  QFile other(folder + "/Other.conf");
  ASSERT_TRUE(other.open(QIODevice::WriteOnly));
  other.close();
  t.RemoveAll();
  EXPECT_FALSE(QFile::exists(folder + "/Vorl.conf"));
  EXPECT_TRUE(QFile::exists(folder + "/Other.conf"));
}

TEST(MessageBox, HookReceivesTextAndType) {
  CString seen;
  UINT seenType = 99;
  AfxSetMessageBoxHook([&](const CString& text, UINT type) {
    seen = text;
    seenType = type;
    return IDOK;
  });
  EXPECT_EQ(AfxMessageBox("ファイルを開けません", MB_ICONINFORMATION), IDOK);
  EXPECT_EQ(seen, "ファイルを開けません");
  EXPECT_EQ(seenType, UINT(MB_ICONINFORMATION));
  // The hook refers to locals of this test, so it must be gone before they are. Clearing it also
  // sends the next call to stderr.
  AfxSetMessageBoxHook(nullptr);
  EXPECT_EQ(AfxMessageBox("to stderr"), IDOK);  // no QApplication: a line on stderr
  EXPECT_STREQ(AfxGetAppName(), "Vorl");
}

}  // namespace
