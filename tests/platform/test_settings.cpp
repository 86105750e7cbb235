// The per-user settings store and the message box seam.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "res/Resource.h"

namespace {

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
    EXPECT_TRUE(s.WriteProfileInt("View", "Back", -16777216));
    EXPECT_TRUE(s.WriteProfileString("Recent File List", "File1", "/tmp/データ 1.txt"));
    EXPECT_EQ(s.GetProfileInt("View", "Fill", 2), 3);
    s.Sync();
  }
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
    f.close();
    CSettingsStore s;
    s.SetFile(path());
    EXPECT_EQ(s.GetProfileInt("View", "Fill", 7), 7) << text;
    EXPECT_EQ(s.GetProfileInt("View", "Border", 1), 1) << text;
    EXPECT_EQ(s.GetProfileInt("View", "Layer", 7), 7) << text;
  }
  CSettingsStore unreadable;
  unreadable.SetFile(dir.path().toStdString());  // a directory, not a file
  EXPECT_EQ(unreadable.GetProfileInt("View", "Fill", 5), 5);
  CSettingsStore unrooted;
  EXPECT_EQ(unrooted.GetProfileInt("View", "Fill", 4), 4);
  EXPECT_FALSE(unrooted.WriteProfileInt("View", "Fill", 1));
}

TEST_F(Settings, ReadOnlyDropsWrites) {
  CSettingsStore s;
  s.SetFile(path());
  s.WriteProfileInt("View", "Fill", 1);
  s.SetReadOnly(true);
  EXPECT_FALSE(s.WriteProfileInt("View", "Fill", 2));
  EXPECT_FALSE(s.WriteProfileString("Settings", "X", "y"));
  EXPECT_EQ(s.GetProfileInt("View", "Fill", 0), 1);
  EXPECT_EQ(s.GetProfileString("Settings", "X", "-"), "-");
}

TEST_F(Settings, RemoveAllDeletesFileAndEmptyFolder) {
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
  CSettingsStore s;
  s.SetRegistryKey("Local AppWizard-Generated Applications", "Vorl");
  s.WriteProfileInt("Window", "Left", 10);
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
  AfxSetMessageBoxHook(nullptr);
  EXPECT_EQ(AfxMessageBox("to stderr"), IDOK);  // no QApplication: a line on stderr
  EXPECT_STREQ(AfxGetAppName(), "Vorl");
}

}  // namespace
