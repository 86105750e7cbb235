// The pure parts of the shell: command line and recent-file list.
#include <QTemporaryDir>
#include <QtTest>

#include "platform/CommandLine.h"
#include "platform/RecentFileList.h"
#include "platform/SettingsStore.h"

Q_DECLARE_METATYPE(CCommandLineInfo::Shell)

class TestShellParts : public QObject {
  Q_OBJECT

 private slots:
  void commandLine_data();
  void commandLine();
  void switchesOnly();
  void recentFileListCappedNewestFirst();
  void recentFileListRoundTrip();
  void abbreviatePath_data();
  void abbreviatePath();
};

void TestShellParts::commandLine_data() {
  QTest::addColumn<QStringList>("args");
  QTest::addColumn<CCommandLineInfo::Shell>("shell");
  QTest::addColumn<QString>("file");
  QTest::addColumn<QString>("printer");
  QTest::addColumn<bool>("embedded");
  using S = CCommandLineInfo;
  QTest::newRow("nothing") << QStringList{} << S::FileNew << "" << "" << false;
  QTest::newRow("file") << QStringList{"a.txt"} << S::FileOpen << "a.txt" << "" << false;
  QTest::newRow("absolute path is a file") << QStringList{"/home/x.txt"} << S::FileOpen << "/home/x.txt" << "" << false;
  QTest::newRow("further files ignored") << QStringList{"a", "b"} << S::FileOpen << "a" << "" << false;
  QTest::newRow("/p") << QStringList{"/p", "a"} << S::FilePrint << "a" << "" << false;
  QTest::newRow("-p after file") << QStringList{"a", "-p"} << S::FilePrint << "a" << "" << false;
  QTest::newRow("/P is a file") << QStringList{"/P"} << S::FileOpen << "/P" << "" << false;
  QTest::newRow("/pt") << QStringList{"/pt", "a", "lp0", "drv", "port"} << S::FilePrintTo << "a" << "lp0" << false;
  QTest::newRow("/PT is a file") << QStringList{"/PT", "a"} << S::FileOpen << "/PT" << "" << false;
  QTest::newRow("unregister any case") << QStringList{"/uNrEgIsTeR"} << S::AppUnregister << "" << "" << false;
  QTest::newRow("unregserver") << QStringList{"-Unregserver"} << S::AppUnregister << "" << "" << false;
  QTest::newRow("unregister embedding") << QStringList{"/Unregister", "/Embedding"} << S::AppUnregister << "" << "" << true;
  QTest::newRow("dde ignored") << QStringList{"/dde"} << S::FileNew << "" << "" << false;
  QTest::newRow("automation ignored") << QStringList{"-Automation", "a"} << S::FileOpen << "a" << "" << false;
  QTest::newRow("unknown switch is a file") << QStringList{"-q"} << S::FileOpen << "-q" << "" << false;
  QTest::newRow("lone slash is a file") << QStringList{"/"} << S::FileOpen << "/" << "" << false;
  QTest::newRow("/pt.txt is a file") << QStringList{"/pt.txt"} << S::FileOpen << "/pt.txt" << "" << false;
}

void TestShellParts::commandLine() {
  QFETCH(QStringList, args);
  QFETCH(CCommandLineInfo::Shell, shell);
  QFETCH(QString, file);
  QFETCH(QString, printer);
  QFETCH(bool, embedded);
  std::vector<CString> v;
  for (const QString& a : args) v.push_back(a.toStdString());
  const CCommandLineInfo info = ParseCommandLine(v);
  QCOMPARE(info.m_nShellCommand, shell);
  QCOMPARE(QString::fromStdString(info.m_strFileName), file);
  QCOMPARE(QString::fromStdString(info.m_strPrinterName), printer);
  QCOMPARE(info.m_bRunEmbedded, embedded);
}

void TestShellParts::switchesOnly() {
  const CCommandLineInfo info = ParseCommandLine({"/pt", "f", "printer", "driver", "port", "extra"});
  QCOMPARE(info.m_strDriverName, CString("driver"));
  QCOMPARE(info.m_strPortName, CString("port"));
  QVERIFY(IsCommandLineSwitch("-Embedding"));
  QVERIFY(!IsCommandLineSwitch("/Embeddings"));
  QVERIFY(!IsCommandLineSwitch("p"));
  // "--threads N" takes its value and is no file name; a bad or missing value is flagged.
  const CCommandLineInfo t = ParseCommandLine({"--threads", "3", "g.txt"});
  QCOMPARE(t.m_nThreads, 3);
  QCOMPARE(t.m_strFileName, CString("g.txt"));
  QVERIFY(!t.m_bBadThreads);
  QCOMPARE(ParseCommandLine({"g.txt"}).m_nThreads, -1);
  QVERIFY(ParseCommandLine({"g.txt", "--threads", "x"}).m_bBadThreads);
  QVERIFY(ParseCommandLine({"g.txt", "--threads"}).m_bBadThreads);
}

void TestShellParts::recentFileListCappedNewestFirst() {
  CRecentFileList list(5, "Recent File List", "File%d");
  for (int i = 1; i <= 7; ++i) list.Add("/d/f" + std::to_string(i));
  QCOMPARE(list.GetCount(), 5);
  QCOMPARE(list[0], CString("/d/f7"));
  QCOMPARE(list[4], CString("/d/f3"));
  list.Add("/d/f5");  // an entry opened again moves to the top, once
  QCOMPARE(list.GetCount(), 5);
  QCOMPARE(list[0], CString("/d/f5"));
  QCOMPARE(list[1], CString("/d/f7"));
  QCOMPARE(list[2], CString("/d/f6"));
  list.Remove(0);
  QCOMPARE(list.GetCount(), 4);
  QCOMPARE(list[0], CString("/d/f7"));
  QCOMPARE(list.GetMenuText(0), CString("&1 /d/f7"));
  // "&" in a path is doubled so that it shows; the path is shortened before.
  list.Add("/d/R&D/f.txt");
  QCOMPARE(list.GetMenuText(0), CString("&1 /d/R&&D/f.txt"));
  list.Add("/home/someone/R&D/survey/2026/grid&1.txt");
  QCOMPARE(list.GetMenuText(0), CString("&1 /home/.../2026/grid&&1.txt"));
}

void TestShellParts::recentFileListRoundTrip() {
  QTemporaryDir dir;
  CSettingsStore store;
  store.SetFile((dir.path() + "/s.ini").toStdString());
  CRecentFileList list(5, "Recent File List", "File%d");
  for (int i = 1; i <= 5; ++i) list.Add("/d/f" + std::to_string(i));
  list.WriteList(store);
  QCOMPARE(store.GetProfileString("Recent File List", "File1"), CString("/d/f5"));
  QCOMPARE(store.GetProfileString("Recent File List", "File5"), CString("/d/f1"));
  // A shorter list keeps no stale entries.
  list.Remove(4);
  list.Remove(3);
  list.WriteList(store);
  CRecentFileList again(5, "Recent File List", "File%d");
  again.ReadList(store);
  QCOMPARE(again.GetCount(), 3);
  QCOMPARE(again[2], CString("/d/f3"));
  QCOMPARE(store.GetProfileString("Recent File List", "File4", "none"), CString("none"));
}

void TestShellParts::abbreviatePath_data() {
  QTest::addColumn<QString>("path");
  QTest::addColumn<QString>("shortened");
  QTest::newRow("short") << "/home/u/grid.txt" << "/home/u/grid.txt";
  QTest::newRow("exactly 30") << "/home/user/data/grids/abc.txt" << "/home/user/data/grids/abc.txt";
  QTest::newRow("long") << "/home/someone/projects/survey/2026/grid.txt" << "/home/.../survey/2026/grid.txt";
  QTest::newRow("long name") << "/home/u/a-very-long-grid-file-name-indeed.txt" << "a-very-long-grid-file-name-ind";
  QTest::newRow("relative") << "data/one/two/three/four/five/six.txt" << "data/.../four/five/six.txt";
}

void TestShellParts::abbreviatePath() {
  QFETCH(QString, path);
  QFETCH(QString, shortened);
  const QString got = QString::fromStdString(CRecentFileList::AbbreviatePath(path.toStdString(), 30));
  QCOMPARE(got, shortened);
  QVERIFY(got.size() <= 30);
}

QTEST_GUILESS_MAIN(TestShellParts)
#include "tst_shellparts.moc"
