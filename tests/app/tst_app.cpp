// The application shell end to end: start-up, placement, documents and windows, menus, the
// recent-file list, the command line and the settings it leaves behind.
#include <QDialogButtonBox>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRawFont>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <climits>
#include <QClipboard>
#include <QLineEdit>
#include <QTimer>
#include <cmath>
#include <fstream>
#include <sstream>

#include "app/CAboutDlg.h"
#include "app/CMainFrame.h"
#include "app/CVorlApp.h"
#include "dialogs/CDialog.h"
#include "dialogs/CFileDialog.h"
#include "doc/CVorlDoc.h"
#include "platform/CQtDC.h"
#include "platform/CWinApp.h"
#include "platform/MessageBox.h"
#include "platform/Printing.h"
#include "platform/SettingsStore.h"
#include "platform/ViewWidget.h"
#include "res/Menus.h"
#include "res/Resource.h"
#include "res/Strings.h"
#include "view/CVorlView.h"
#include "view/Export.h"
#include "view/HeadlessHost.h"

namespace {
QStringList g_messages;

// Waits for screen passes and what they show: long enough for a loaded machine and the
// sanitizers.
constexpr int kPassTimeoutMs = 60000;

// One run of the application with the given arguments, up to the end of InitInstance.
struct AppRun {
  explicit AppRun(const QStringList& args) {
    std::vector<CString> v;
    for (const QString& a : args) v.push_back(a.toStdString());
    app.SetArguments(v);
    ok = app.InitInstance();
  }
  CMainFrame* frame() const { return static_cast<CMainFrame*>(app.m_pMainWnd); }
  int End() { return app.ExitInstance(); }
  CVorlApp app;
  bool ok = false;
};

QStringList ChildTitles(CMDIFrameWnd* f) {
  QStringList t;
  for (CMDIChildWnd* c : f->GetChildFrames()) t << c->windowTitle();
  return t;
}

bool IsEnabled(CMDIFrameWnd* f, UINT nID, int* pCheck = nullptr) {
  CCmdUI ui;
  f->UpdateCommandUI(nID, &ui);
  if (pCheck) *pCheck = ui.m_nCheck;
  return ui.m_bEnabled != 0;
}

QString SettingsFile() {
  return qEnvironmentVariable("XDG_CONFIG_HOME") + "/Local AppWizard-Generated Applications/Vorl.conf";
}
}  // namespace

class TestApp : public QObject {
  Q_OBJECT

 private:
  QString Grid(int n) const { return m_dir.filePath(QStringLiteral("g%1.txt").arg(n)); }
  QTemporaryDir m_dir;

 private slots:
  void initTestCase();
  void init();
  void startupWithEmptySettings();
  void placementStoredAndRestored();
  void placementStableOverRuns();
  void hostilePlacementStartsOnTheScreen_data();
  void hostilePlacementStartsOnTheScreen();
  void maximisedStoresItsRect();
  void fileFromCommandLine();
  void sameFileTwiceIsOneDocument();
  void newWindowIsASecondView();
  void closingLastViewDestroysDocument();
  void closingWindowsDuringADrag();
  void closingDuringAPass();
  void tileAndArrange();
  void maximisedChildTitleSettles();
  void newWindowsAndCascadeStepByTheTitle();
  void recentFileListCappedAtFive();
  void ampersandsInMenuEntriesShowAsTyped();
  void failingRecentEntryIsRemoved();
  void failedOpenFromCommandLine();
  void unregisterRemovesSettingsAndWritesNothing();
  void unregisterEmbeddedIsSilent();
  void saveKeyLeavesFileUnchanged();
  void commandRoutingAndUpdate();
  void printWithoutPrinter();
  void printDirectDrawsThePage();
  void printRefusedByThePrinterSaysSo();
  void barsAndPanes();
  void mouseRotationWheelAndPicture();
  void droppedFilesOpenInOrder();
  void rasterFilesThroughTheShell();
  void standardDialogsInJapanese_data();
  void standardDialogsInJapanese();
  void interfaceFontHoldsJapanese();
  void printerSetupFitsThePrinter();
  void aboutBox();
  void artwork_data();
  void artwork();
};

void TestApp::initTestCase() {
  QVERIFY(m_dir.isValid());
  AfxSetMessageBoxHook([](const CString& text, UINT) {
    g_messages << QString::fromStdString(text);
    return IDOK;
  });
  for (int i = 1; i <= 7; ++i) {
    QFile f(Grid(i));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::number(i) + " 2 3\n4 5 6\n7 8 9\n");
  }
}

void TestApp::init() {
  g_messages.clear();
  AfxGetSettings().SetReadOnly(false);
  AfxGetSettings().RemoveAll();
  QVERIFY(!QFile::exists(SettingsFile()));
}

void TestApp::startupWithEmptySettings() {
  AppRun run({});
  QVERIFY(run.ok);
  QVERIFY(run.frame()->isVisible());
  QCOMPARE(run.frame()->frameGeometry(), QRect(16, 16, 600, 400));
  QVERIFY(run.app.GetDocuments().empty());
  QVERIFY(run.frame()->GetChildFrames().empty());
  QCOMPARE(run.frame()->GetMenuResourceID(), 128u);
  QCOMPARE(run.frame()->windowTitle(), QStringLiteral("Vorl"));
  QCOMPARE(run.End(), 0);
  CSettingsStore& s = AfxGetSettings();
  QCOMPARE(s.GetProfileInt("Window", "X", -1), 16);
  QCOMPARE(s.GetProfileInt("Window", "Height", -1), 400);
  QCOMPARE(s.GetProfileInt("Settings", "PreviewPages", -1), -1);  // 0 is not written
}

void TestApp::placementStoredAndRestored() {
  QRect outer;
  {
    // A window partly off the screen is brought wholly onto it.
    CSettingsStore& s = AfxGetSettings();
    s.WriteProfileInt("Window", "X", -40);
    s.WriteProfileInt("Window", "Y", 3000);
    s.WriteProfileInt("Window", "Width", 333);
    s.WriteProfileInt("Window", "Height", 222);
    s.Sync();
  }
  {
    AppRun run({});
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QCOMPARE(run.frame()->frameGeometry(), QRect(0, screen.bottom() + 1 - 222, 333, 222));
    run.frame()->move(50, 60);
    run.frame()->resize(640, 420);
    QTRY_COMPARE(run.frame()->frameGeometry().topLeft(), QPoint(50, 60));
    outer = run.frame()->frameGeometry();
    run.End();
  }
  QCOMPARE(AfxGetSettings().GetProfileInt("Window", "Width", -1), outer.width());
  QCOMPARE(AfxGetSettings().GetProfileInt("Window", "Height", -1), outer.height());
  AppRun again({});
  QCOMPARE(again.frame()->frameGeometry(), outer);
  again.End();
}

// The decorations come after the window is shown (as a window manager adds them); the outer
// rectangle is still the stored one, and runs that change nothing store the same numbers.
void TestApp::placementStableOverRuns() {
  for (int run = 0; run < 3; ++run) {
    AppRun app({});
    CMainFrame* f = app.frame();
    QTRY_VERIFY(f->frameGeometry() != f->geometry());
    QTest::qWait(20);
    QCOMPARE(f->frameGeometry(), QRect(16, 16, 600, 400));
    app.End();
    CSettingsStore& s = AfxGetSettings();
    QCOMPARE((QList<int>{s.GetProfileInt("Window", "X", -1), s.GetProfileInt("Window", "Y", -1),
                         s.GetProfileInt("Window", "Width", -1), s.GetProfileInt("Window", "Height", -1)}),
             (QList<int>{16, 16, 600, 400}));
  }
}

// Stored values at the ends of the int range: the window starts on the screen and no larger
// than it, and the sums on the way do not overflow.
void TestApp::hostilePlacementStartsOnTheScreen_data() {
  QTest::addColumn<QList<int>>("stored");
  QTest::newRow("largest position") << QList<int>{INT_MAX, INT_MAX, 600, 400};
  QTest::newRow("smallest position") << QList<int>{INT_MIN, INT_MIN, 600, 400};
  QTest::newRow("huge size") << QList<int>{16, 16, 100000, 100000};
  QTest::newRow("everything the largest int") << QList<int>{INT_MAX, INT_MAX, INT_MAX, INT_MAX};
  QTest::newRow("no size") << QList<int>{16, 16, 0, -400};
}

void TestApp::hostilePlacementStartsOnTheScreen() {
  QFETCH(QList<int>, stored);
  CSettingsStore& s = AfxGetSettings();
  s.WriteProfileInt("Window", "X", stored[0]);
  s.WriteProfileInt("Window", "Y", stored[1]);
  s.WriteProfileInt("Window", "Width", stored[2]);
  s.WriteProfileInt("Window", "Height", stored[3]);
  AppRun run({Grid(1)});
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  const QRect frame = run.frame()->frameGeometry();
  QVERIFY2(screen.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(frame.x()).arg(frame.y())
                                                  .arg(frame.width()).arg(frame.height())));
  QVERIFY(frame.width() >= 100 && frame.height() >= 100);
  run.End();
  // What is stored now is what the window had.
  QCOMPARE(s.GetProfileInt("Window", "Width", -1), frame.width());
  QCOMPARE(s.GetProfileInt("Window", "X", -1), frame.x());
}

void TestApp::maximisedStoresItsRect() {
  QRect maximised;
  {
    AppRun run({});
    run.frame()->showMaximized();
    if (!QTest::qWaitFor([&] { return run.frame()->isMaximized(); }, 5000)) QSKIP("the platform does not maximise windows");
    maximised = run.frame()->frameGeometry();
    run.End();
  }
  AppRun again({});
  QVERIFY(!again.frame()->isMaximized());
  QCOMPARE(again.frame()->frameGeometry(), maximised);
  again.End();
}

void TestApp::fileFromCommandLine() {
  AppRun run({Grid(1)});
  QVERIFY(run.ok);
  QCOMPARE(ChildTitles(run.frame()), QStringList{"g1.txt"});
  QCOMPARE(run.app.GetDocuments().size(), std::size_t(1));
  CDocument* doc = run.app.GetDocuments().front();
  QCOMPARE(QString::fromStdString(doc->GetPathName()), Grid(1));
  QCOMPARE(run.frame()->GetMenuResourceID(), 129u);
  QCOMPARE(run.frame()->windowTitle(), QStringLiteral("Vorl - g1.txt"));
  CView* view = run.frame()->MDIGetActive()->GetActiveView();
  QVERIFY(dynamic_cast<CVorlView*>(view));
  QCOMPARE(view->m_pDocument, doc);
  QVERIFY(view->m_pHost);
  QCOMPARE(static_cast<CVorlView*>(view)->m_nColMax, 2);  // OnInitialUpdate ran
  QVERIFY(g_messages.isEmpty());
  run.End();
}

void TestApp::sameFileTwiceIsOneDocument() {
  AppRun run({Grid(1)});
  CDocument* first = run.app.GetDocuments().front();
  run.app.OpenDocumentFile(Grid(2).toStdString());
  QCOMPARE(run.frame()->GetChildFrames().size(), std::size_t(2));
  // Another spelling of the first path activates its window.
  const QString other = m_dir.path() + "/./g1.txt";
  QCOMPARE(run.app.OpenDocumentFile(other.toStdString()), first);
  QCOMPARE(run.app.GetDocuments().size(), std::size_t(2));
  QCOMPARE(run.frame()->GetChildFrames().size(), std::size_t(2));
  QCOMPARE(run.frame()->MDIGetActive()->GetActiveDocument(), first);
  run.End();
}

void TestApp::newWindowIsASecondView() {
  AppRun run({Grid(1)});
  CView* v1 = run.frame()->MDIGetActive()->GetActiveView();
  static_cast<CVorlView*>(v1)->m_dZoom = 3.0;
  QVERIFY(run.frame()->SendCommand(ID_WINDOW_NEW));
  QCOMPARE(run.app.GetDocuments().size(), std::size_t(1));
  const std::vector<CView*> views = run.app.GetViews(run.app.GetDocuments().front());
  QCOMPARE(views.size(), std::size_t(2));
  QVERIFY(views[1] != v1);
  QCOMPARE(static_cast<CVorlView*>(views[1])->m_dZoom, 1.0);  // its own state
  QCOMPARE(ChildTitles(run.frame()), (QStringList{"g1.txt:1", "g1.txt:2"}));
  // The window menu lists both windows.
  QMenu* windowMenu = run.frame()->GetMenu(IDR_VORLTYPE, 3);
  QVERIFY(windowMenu);
  QMetaObject::invokeMethod(windowMenu, "aboutToShow");
  QStringList listed;
  for (QAction* a : windowMenu->actions())
    if (a->text().startsWith('&')) listed << a->text();
  QCOMPARE(listed, (QStringList{"&1 g1.txt:1", "&2 g1.txt:2"}));
  run.End();
}

void TestApp::closingLastViewDestroysDocument() {
  AppRun run({Grid(1)});
  run.frame()->SendCommand(ID_WINDOW_NEW);
  std::vector<CMDIChildWnd*> frames = run.frame()->GetChildFrames();
  CDocument* doc = run.app.GetDocuments().front();
  frames[0]->close();
  QTRY_COMPARE(run.app.GetViews(doc).size(), std::size_t(1));
  QCOMPARE(run.frame()->GetChildFrames().size(), std::size_t(1));
  QCOMPARE(run.app.GetDocuments().size(), std::size_t(1));
  QCOMPARE(ChildTitles(run.frame()), QStringList{"g1.txt"});
  QCOMPARE(run.frame()->GetMenuResourceID(), 129u);
  frames[1]->close();
  QTRY_VERIFY(run.app.GetDocuments().empty());
  QTRY_COMPARE(run.frame()->GetMenuResourceID(), 128u);
  // The view wrote its settings when it went.
  QCOMPARE(AfxGetSettings().GetProfileInt("View", "Layer", -1), 7);
  run.End();
}

// A window closed while its view is dragging a band takes the pointer capture with it; the
// remaining windows and the end of the application are not disturbed.
void TestApp::closingWindowsDuringADrag() {
  AppRun run({Grid(1)});
  run.app.OpenDocumentFile(Grid(2).toStdString());
  CMainFrame* f = run.frame();
  std::vector<CMDIChildWnd*> frames = f->GetChildFrames();
  QCOMPARE(frames.size(), std::size_t(2));
  auto startDrag = [](CViewWidget* w) {
    QTest::mousePress(w, Qt::LeftButton, {}, QPoint(20, 20));
    QMouseEvent move(QEvent::MouseMove, QPointF(60, 50), w->mapToGlobal(QPointF(60, 50)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
    QVERIFY(w->HasCapture());
  };

  f->MDIActivate(frames[1]);
  startDrag(frames[1]->GetViewWidget());
  QVERIFY(f->SendCommand(ID_FILE_CLOSE));
  QTRY_COMPARE(f->GetChildFrames().size(), std::size_t(1));
  QCOMPARE(QWidget::mouseGrabber(), nullptr);
  QCOMPARE(ChildTitles(f), QStringList{"g1.txt"});

  // The last one, dragging while the application ends.
  startDrag(f->GetChildFrames().front()->GetViewWidget());
  QCOMPARE(run.End(), 0);
  QCOMPARE(QWidget::mouseGrabber(), nullptr);
  QVERIFY(run.app.GetDocuments().empty());
}

// The document and the application go while a long screen pass runs: each window stops and
// joins its pass before the view and the grid are freed (the sanitizers see a late read).
void TestApp::closingDuringAPass() {
  const QString path = m_dir.filePath("wave.txt");
  {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    for (int r = 0; r < 200; ++r) {
      QByteArray line;
      for (int c = 0; c < 200; ++c)
        line += QByteArray::number(std::sin(c / 7.0) * std::cos(r / 5.0), 'f', 6) + ' ';
      f.write(line + '\n');
    }
  }
  auto startLongPass = [](CMainFrame* f) {
    CViewWidget* w = f->MDIGetActive()->GetViewWidget();
    QVERIFY(QTest::qWaitForWindowExposed(f));
    QTRY_VERIFY_WITH_TIMEOUT(w->isVisible() && w->DrawCount() >= 1, kPassTimeoutMs);
    w->SetInstantWait(0);
    static_cast<CVorlView*>(w->GetView())->m_dContourPitch = 1e-6;
    w->GetView()->InvalidateRect(TRUE);
    w->repaint();
    QVERIFY(w->IsPassRunning());
  };
  AppRun run({path});
  run.app.OpenDocumentFile(Grid(1).toStdString());
  CMainFrame* f = run.frame();
  f->MDIActivate(f->GetChildFrames().front());
  startLongPass(f);
  QVERIFY(f->SendCommand(ID_FILE_CLOSE));
  QTRY_COMPARE(f->GetChildFrames().size(), std::size_t(1));
  QCOMPARE(CViewWidget::RunningPassThreads(), 0);
  QCOMPARE(run.app.GetDocuments().size(), std::size_t(1));

  run.app.OpenDocumentFile(path.toStdString());
  startLongPass(f);
  QCOMPARE(run.End(), 0);
  QCOMPARE(CViewWidget::RunningPassThreads(), 0);
  QVERIFY(run.app.GetDocuments().empty());
}

void TestApp::tileAndArrange() {
  AppRun run({Grid(1)});
  run.app.OpenDocumentFile(Grid(2).toStdString());
  CMainFrame* f = run.frame();
  const QSize area = f->MDIClient()->viewport()->size();
  std::vector<CMDIChildWnd*> c = f->GetChildFrames();
  QVERIFY(f->SendCommand(ID_WINDOW_TILE_HORZ));  // one above the other
  QCOMPARE(c[0]->geometry(), QRect(0, 0, area.width(), area.height() / 2));
  QCOMPARE(c[1]->geometry(), QRect(0, area.height() / 2, area.width(), area.height() - area.height() / 2));
  QVERIFY(f->SendCommand(ID_WINDOW_TILE_VERT));  // side by side
  QCOMPARE(c[0]->geometry(), QRect(0, 0, area.width() / 2, area.height()));
  QCOMPARE(c[1]->geometry().left(), area.width() / 2);
  QVERIFY(f->SendCommand(ID_WINDOW_CASCADE));
  QVERIFY(c[1]->geometry().topLeft() != c[0]->geometry().topLeft());
  // Minimised windows line up along the bottom edge.
  c[0]->showMinimized();
  c[1]->showMinimized();
  QVERIFY(f->SendCommand(ID_WINDOW_ARRANGE));
  QCOMPARE(c[0]->geometry().bottom() + 1, area.height());
  QCOMPARE(c[0]->x(), 0);
  QCOMPARE(c[1]->x(), c[0]->width());
  run.End();
}

// A maximised child puts its title into the main frame's once; idle updates after that change
// nothing (each change would wake the loop for the next update).
void TestApp::maximisedChildTitleSettles() {
  AppRun run({Grid(1)});
  CMainFrame* f = run.frame();
  struct TitleCounter : QObject {
    int n = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::WindowTitleChange) ++n;
      return false;
    }
  } counter;
  f->installEventFilter(&counter);
  f->MDIGetActive()->showMaximized();
  QTest::qWait(50);
  f->OnIdleUpdateCmdUI();
  QCOMPARE(f->windowTitle(), QStringLiteral("Vorl - [g1.txt]"));
  const int changes = counter.n;
  for (int i = 0; i < 5; ++i) f->OnIdleUpdateCmdUI();
  QTest::qWait(50);
  QCOMPARE(counter.n, changes);
  QCOMPARE(f->windowTitle(), QStringLiteral("Vorl - [g1.txt]"));
  f->MDIGetActive()->showNormal();
  f->OnIdleUpdateCmdUI();
  QCOMPARE(f->windowTitle(), QStringLiteral("Vorl - g1.txt"));
  run.End();
}

// New windows open one title bar further right and down than the ones before, at three
// quarters of the client area; cascade puts every window back in that arrangement, whatever it
// was, the topmost last.
void TestApp::newWindowsAndCascadeStepByTheTitle() {
  AppRun run({});
  CMainFrame* f = run.frame();
  QTRY_VERIFY(f->frameGeometry() != f->geometry());  // the frame's size is final
  for (int i = 1; i <= 3; ++i) run.app.OpenDocumentFile(Grid(i).toStdString());
  std::vector<CMDIChildWnd*> c = f->GetChildFrames();
  QCOMPARE(c.size(), std::size_t(3));
  const QSize area = f->MDIClient()->viewport()->size();
  const QSize size(area.width() * 3 / 4, area.height() * 3 / 4);
  const int step = c[0]->contentsMargins().top();
  QVERIFY(step >= 10 && step < 60);
  QCOMPARE(c[0]->widget()->mapTo(c[0], QPoint(0, 0)).y(), step);  // the title bar's height
  for (int i = 0; i < 3; ++i) QCOMPARE(c[std::size_t(i)]->geometry(), QRect(QPoint(i * step, i * step), size));

  for (const UINT arrangement : {ID_WINDOW_TILE_HORZ, ID_WINDOW_TILE_VERT}) {
    QVERIFY(f->SendCommand(arrangement));
    c[1]->showMaximized();
    f->MDIActivate(c[0]);
    QVERIFY(f->SendCommand(ID_WINDOW_CASCADE));
    // Stacking order, bottom first; the active window comes last, on top.
    const QList<QMdiSubWindow*> stack = f->MDIClient()->subWindowList(QMdiArea::StackingOrder);
    QCOMPARE(stack.size(), 3);
    QCOMPARE(stack.last(), c[0]);
    for (int i = 0; i < 3; ++i) {
      QVERIFY(!stack[i]->isMaximized());
      QCOMPARE(stack[i]->geometry(), QRect(QPoint(i * step, i * step), size));
      QVERIFY(stack[i]->widget()->height() > size.height() / 2);  // a usable client area
    }
  }
  run.End();
}

void TestApp::recentFileListCappedAtFive() {
  {
    AppRun run({});
    for (int i = 1; i <= 7; ++i) run.app.OpenDocumentFile(Grid(i).toStdString());
    QCOMPARE(run.app.GetRecentFileList()->GetCount(), 5);
    QMenu* fileMenu = run.frame()->GetMenu(IDR_VORLTYPE, 0);
    QMetaObject::invokeMethod(fileMenu, "aboutToShow");
    QStringList entries;
    for (QAction* a : fileMenu->actions())
      if (a->isVisible() && a->text().startsWith('&')) entries << a->text();
    QCOMPARE(entries.size(), 5);
    QVERIFY(entries[0].startsWith("&1 ") && entries[0].endsWith("g7.txt"));
    for (const QString& e : entries) QVERIFY(e.size() <= 3 + 30);
    run.End();
  }
  CSettingsStore& s = AfxGetSettings();
  QCOMPARE(QString::fromStdString(s.GetProfileString("Recent File List", "File1")), Grid(7));
  QCOMPARE(QString::fromStdString(s.GetProfileString("Recent File List", "File5")), Grid(3));
  QCOMPARE(s.GetProfileString("Recent File List", "File6", "none"), CString("none"));
  AppRun again({});
  QCOMPARE(again.app.GetRecentFileList()->GetCount(), 5);
  again.End();
}

// An "&" in a file name is shown as such in the recent-file and window lists, not taken for
// a mnemonic.
void TestApp::ampersandsInMenuEntriesShowAsTyped() {
  const QString path = m_dir.filePath(QStringLiteral("R&D.txt"));
  QVERIFY(QFile::copy(Grid(1), path));
  AppRun run({path});
  auto entries = [](QMenu* m) {
    QMetaObject::invokeMethod(m, "aboutToShow");
    QStringList t;
    for (QAction* a : m->actions())
      if (a->isVisible() && a->text().startsWith('&')) t << a->text();
    return t;
  };
  const QStringList recent = entries(run.frame()->GetMenu(IDR_VORLTYPE, 0));
  QCOMPARE(recent.size(), 1);
  QVERIFY2(recent[0].startsWith("&1 ") && recent[0].endsWith("/R&&D.txt"), qPrintable(recent[0]));
  QCOMPARE(entries(run.frame()->GetMenu(IDR_VORLTYPE, 3)), QStringList{"&1 R&&D.txt"});
  run.End();
  QFile::remove(path);
}

void TestApp::failingRecentEntryIsRemoved() {
  const QString gone = m_dir.filePath("gone.txt");
  AfxGetSettings().WriteProfileString("Recent File List", "File1", gone.toStdString());
  AfxGetSettings().WriteProfileString("Recent File List", "File2", Grid(1).toStdString());
  AppRun run({});
  QCOMPARE(run.app.GetRecentFileList()->GetCount(), 2);
  QVERIFY(run.frame()->SendCommand(ID_FILE_MRU_FILE1));
  QCOMPARE(g_messages, QStringList{"ﾄﾞｷｭﾒﾝﾄを開くことに失敗しました。"});
  QCOMPARE(run.app.GetRecentFileList()->GetCount(), 1);
  QCOMPARE(QString::fromStdString((*run.app.GetRecentFileList())[0]), Grid(1));
  QVERIFY(run.frame()->GetChildFrames().empty());
  QVERIFY(!IsEnabled(run.frame(), ID_FILE_MRU_FILE1 + 1));
  run.End();
}

void TestApp::failedOpenFromCommandLine() {
  AppRun run({m_dir.filePath("missing.txt")});
  QVERIFY(!run.ok);
  QCOMPARE(g_messages, QStringList{"ﾄﾞｷｭﾒﾝﾄを開くことに失敗しました。"});
  QVERIFY(run.frame());
  QVERIFY(!run.frame()->isVisible());
  QVERIFY(run.frame()->GetChildFrames().empty());
  QVERIFY(run.app.GetDocuments().empty());
  QVERIFY(run.End() != 0);
}

void TestApp::unregisterRemovesSettingsAndWritesNothing() {
  {
    AppRun first({Grid(1)});
    first.End();
  }
  QVERIFY(QFile::exists(SettingsFile()));
  AppRun run({"/Unregister", Grid(2)});
  QVERIFY(!run.ok);
  QCOMPARE(g_messages, QStringList{QStringLiteral(
      "ｼｽﾃﾑ ﾚｼﾞｽﾄﾘ ｴﾝﾄﾘは削除されています。また、INI ﾌｧｲﾙがある場合は、INI ﾌｧｲﾙも削除されました。")});
  QVERIFY(!run.frame()->isVisible());
  QCOMPARE(run.End(), 0);
  QVERIFY(!QFile::exists(SettingsFile()));
  QVERIFY(!QDir(QFileInfo(SettingsFile()).path()).exists());
}

void TestApp::unregisterEmbeddedIsSilent() {
  AppRun run({"-unregserver", "/Embedding"});
  QVERIFY(!run.ok);
  QVERIFY(g_messages.isEmpty());
  run.End();
  QVERIFY(!QFile::exists(SettingsFile()));
}

void TestApp::saveKeyLeavesFileUnchanged() {
  QFile f(Grid(3));
  QVERIFY(f.open(QIODevice::ReadOnly));
  const QByteArray before = f.readAll();
  f.close();
  const QDateTime mtime = QFileInfo(Grid(3)).lastModified();
  AppRun run({Grid(3)});
  QApplication::setActiveWindow(run.frame());
  QVERIFY(QTest::qWaitForWindowActive(run.frame()));
  QVERIFY(!IsEnabled(run.frame(), ID_FILE_SAVE));
  QVERIFY(!run.frame()->SendCommand(ID_FILE_SAVE));
  QTest::keyClick(run.frame()->MDIGetActive()->GetViewWidget(), Qt::Key_S, Qt::ControlModifier);
  // F6 and Shift+F6: no split windows, nothing happens.
  QVERIFY(!IsEnabled(run.frame(), ID_NEXT_PANE));
  QVERIFY(!IsEnabled(run.frame(), ID_PREV_PANE));
  QTest::keyClick(run.frame()->MDIGetActive()->GetViewWidget(), Qt::Key_F6);
  run.End();
  QVERIFY(f.open(QIODevice::ReadOnly));
  QCOMPARE(f.readAll(), before);
  QCOMPARE(QFileInfo(Grid(3)).lastModified(), mtime);
}

void TestApp::commandRoutingAndUpdate() {
  AppRun run({});
  CMainFrame* f = run.frame();
  // Without a document the view's commands have no handler and are disabled.
  QVERIFY(!IsEnabled(f, ID_ZOOM_IN));
  QVERIFY(!IsEnabled(f, ID_FILE_PRINT));
  QVERIFY(IsEnabled(f, ID_FILE_OPEN));
  QVERIFY(IsEnabled(f, ID_APP_ABOUT));
  QVERIFY(!IsEnabled(f, ID_FILE_MRU_FILE1));  // the grayed placeholder
  run.app.OpenDocumentFile(Grid(1).toStdString());
  QVERIFY(IsEnabled(f, ID_ZOOM_IN));
  QVERIFY(IsEnabled(f, ID_FILE_PRINT));
  QVERIFY(IsEnabled(f, ID_FILE_PRINT_PREVIEW));
  QVERIFY(IsEnabled(f, ID_WINDOW_CASCADE));
  // Toolbar buttons follow at idle time; a toggle's check comes from the view.
  int check = -1;
  IsEnabled(f, ID_VIEW_BOX, &check);
  QCOMPARE(check, 1);
  f->OnIdleUpdateCmdUI();
  QVERIFY(f->m_wndToolBar.FindButton(ID_ZOOM_IN)->isEnabled());
  QVERIFY(f->m_wndToolBar.FindButton(ID_VIEW_BOX)->isChecked());
  QVERIFY(f->SendCommand(ID_VIEW_BOX));
  IsEnabled(f, ID_VIEW_BOX, &check);
  QCOMPARE(check, 0);
  f->OnIdleUpdateCmdUI();
  QVERIFY(!f->m_wndToolBar.FindButton(ID_VIEW_BOX)->isChecked());
  QVERIFY(IsEnabled(f, ID_VIEW_TOOLBAR, &check));
  QCOMPARE(check, 1);
  f->SendCommand(ID_VIEW_TOOLBAR);
  IsEnabled(f, ID_VIEW_TOOLBAR, &check);
  QCOMPARE(check, 0);
  QVERIFY(!f->m_wndToolBar.isVisible());
  f->SendCommand(ID_VIEW_STATUS_BAR);
  QVERIFY(!f->m_wndStatusBar.isVisible());
  // Closing the document from the menu leaves no window.
  f->SendCommand(ID_FILE_CLOSE);
  QVERIFY(run.app.GetDocuments().empty());
  QCOMPARE(f->GetMenuResourceID(), 128u);
  run.End();
}

void TestApp::printWithoutPrinter() {
  if (AfxHasPrinters()) QSKIP("a printer is installed");
  for (const QStringList& args : {QStringList{"/p", Grid(1)}, QStringList{"/pt", Grid(1), "lp", "drv", "port"}}) {
    g_messages.clear();
    AppRun run(args);
    QVERIFY(!run.ok);
    QCOMPARE(g_messages.size(), 1);
    QVERIFY(g_messages[0].contains(QStringLiteral("ﾌﾟﾘﾝﾀ")));
    QVERIFY(!run.frame()->isVisible());
    QVERIFY(run.app.GetDocuments().empty());
    QCOMPARE(run.End(), 1);
  }
}

void TestApp::printDirectDrawsThePage() {
  // A PDF file stands in for the printer.
  const QString pdf = m_dir.filePath("page.pdf");
  AfxGetPrinter().setOutputFileName(pdf);
  AppRun run({Grid(1)});
  QVERIFY(run.frame()->SendCommand(ID_FILE_PRINT_DIRECT));
  AfxGetPrinter().setOutputFileName(QString());
  QVERIFY(QFileInfo(pdf).size() > 0);
  QVERIFY(g_messages.isEmpty());
  run.End();
}

void TestApp::printRefusedByThePrinterSaysSo() {
  // A PDF file in a folder that does not exist: the printer cannot start the job.
  AfxGetPrinter().setOutputFileName(m_dir.filePath("missing/page.pdf"));
  AppRun run({Grid(1)});
  g_messages.clear();
  QVERIFY(run.frame()->SendCommand(ID_FILE_PRINT_DIRECT));
  AfxGetPrinter().setOutputFileName(QString());
  QCOMPARE(g_messages.size(), 1);
  QCOMPARE(g_messages[0], QStringLiteral("印刷できませんでした。"));
  run.End();
}

void TestApp::barsAndPanes() {
  AppRun run({});
  CMainFrame* f = run.frame();
  CStatusBar& sb = f->m_wndStatusBar;
  QCOMPARE(sb.GetCount(), 6);
  QCOMPARE(QString::fromStdString(sb.GetPaneText(PANE_MESSAGE)), QStringLiteral("ﾚﾃﾞｨ"));
  const QStringList texts{"X = XXX.XX", "Y = XXX.XX", "Z = XXX.XX", "V = XX.XXX", "Zoom = XX.XXXX"};
  for (int i = 1; i <= 5; ++i) {
    QCOMPARE(QString::fromStdString(sb.GetPaneText(i)), texts[i - 1]);
    QVERIFY(sb.GetPane(i)->width() >= sb.GetPane(i)->fontMetrics().horizontalAdvance(texts[i - 1]));
  }
  // Pane 0 takes the width the others leave.
  QTRY_VERIFY(sb.GetPane(PANE_MESSAGE)->geometry().right() + 8 >= sb.GetPane(PANE_X)->x());
  QVERIFY(sb.GetPane(PANE_ZOOM)->geometry().right() + 32 >= sb.width());
  const std::vector<UINT> ids = f->m_wndToolBar.GetButtonIDs();
  const std::vector<UINT> want{ID_FILE_OPEN,     ID_FILE_PRINT,    ID_VIEW_BOX,      ID_VIEW_TITLE,
                               ID_VIEW_LEGEND,   ID_SET_MESH,      ID_SET_CONTOUR,   ID_SET_COLOR,
                               ID_SET_SCALE,     ID_SET_ANGLE,     ID_ROTATE_YMINUS, ID_ROTATE_YPLUS,
                               ID_ROTATE_XMINUS, ID_ROTATE_XPLUS,  ID_ZOOM_IN,       ID_ZOOM_OUT,
                               ID_APP_ABOUT};
  QVERIFY(ids == want);
  int separators = 0;
  for (QAction* a : f->m_wndToolBar.actions()) separators += a->isSeparator();
  QCOMPARE(separators, 7);
  QCOMPARE(f->m_wndToolBar.iconSize(), QSize(16, 15));
  QCOMPARE(f->m_wndToolBar.FindButton(ID_FILE_OPEN)->toolTip(), QStringLiteral("開く"));
  QCOMPARE(f->m_wndToolBar.FindButton(ID_VIEW_TITLE)->toolTip(), QString());
  // Prompts in pane 0: a command's text, an empty one for the title toggle.
  f->SetMessageText(ID_ZOOM_OUT);
  QCOMPARE(QString::fromStdString(sb.GetPaneText(PANE_MESSAGE)), QStringLiteral("縮小して表示"));
  // A long prompt does not push the value panes away.
  const QRect pane5 = sb.GetPane(PANE_ZOOM)->geometry();
  f->SetMessageText(ID_APP_ABOUT);
  QTest::qWait(20);
  QCOMPARE(sb.GetPane(PANE_ZOOM)->geometry(), pane5);
  f->SetMessageText(ID_VIEW_TITLE);
  QCOMPARE(QString::fromStdString(sb.GetPaneText(PANE_MESSAGE)), QString());
  f->SetMessageText(0u);
  QCOMPARE(QString::fromStdString(sb.GetPaneText(PANE_MESSAGE)), QStringLiteral("ﾚﾃﾞｨ"));
  // Menu 128 as the bar shows it.
  QStringList titles;
  for (QAction* a : f->menuBar()->actions()) titles << a->text();
  QCOMPARE(titles, (QStringList{"ﾌｧｲﾙ(&F)", "表示(&V)", "ﾍﾙﾌﾟ(&H)"}));
  run.End();
}

// In the window: a middle drag turns the surface with the panes following, the wheel zooms and
// stretches, Home resets; the picture commands sit in the file menu, the saved PNG is the
// export's, Ctrl+C copies it.
void TestApp::mouseRotationWheelAndPicture() {
  const QString grid = m_dir.filePath("wave.txt");
  {
    std::ofstream out(grid.toStdString());
    // 600 x 500 points: more than 250,000 cells, so a drag draws every second row and column.
    for (int r = 0; r < 500; ++r) {
      for (int c = 0; c < 600; ++c) out << (c ? " " : "") << (c * 7 + r * 3) % 11;
      out << '\n';
    }
  }
  AppRun run({grid});
  CMainFrame* f = run.frame();
  CViewWidget* w = f->MDIGetActive()->GetViewWidget();
  auto* view = static_cast<CVorlView*>(w->GetView());
  CStatusBar& sb = f->m_wndStatusBar;
  auto pane = [&](int i) { return QString::fromStdString(sb.GetPaneText(i)); };
  QTRY_COMPARE_WITH_TIMEOUT(pane(2), QStringLiteral("Y= 45.00"), kPassTimeoutMs);
  // The picture a copy of the view draws at the client size, from the reduced grid or the full.
  auto picture = [&](bool reduced) {
    std::unique_ptr<CView> copy = view->CopyForPass();
    auto* v = static_cast<CVorlView*>(copy.get());
    CHeadlessHost host(w->width(), w->height());
    v->m_pHost = &host;
    v->m_bReducedGrid = reduced;
    QImage image = RenderViewImage(v, w->width(), w->height());
    v->m_pHost = nullptr;
    return image;
  };
  auto shown = [&] { return w->BackingImage().convertToFormat(QImage::Format_RGB32); };
  auto move = [&](QPoint p, Qt::MouseButtons held, Qt::KeyboardModifiers mods = {}) {
    QMouseEvent e(QEvent::MouseMove, QPointF(p), w->mapToGlobal(QPointF(p)), Qt::NoButton, held, mods);
    QApplication::sendEvent(w, &e);
  };

  // Middle drag: 45 px right and 45 px up are the Right and Up keys.
  QTest::mousePress(w, Qt::MiddleButton, {}, QPoint(50, 60));
  move(QPoint(70, 60), Qt::MiddleButton);
  move(QPoint(95, 15), Qt::MiddleButton);
  QVERIFY(view->m_bReducedGrid);
  QTRY_COMPARE_WITH_TIMEOUT(pane(2), QStringLiteral("Y= 67.50"), kPassTimeoutMs);
  QCOMPARE(pane(1), QStringLiteral("X=  0.00"));
  const QImage reduced = picture(true), full = picture(false);
  QVERIFY(reduced != full);
  QTRY_COMPARE_WITH_TIMEOUT(shown(), reduced, kPassTimeoutMs);
  // The release draws the full picture.
  QTest::mouseRelease(w, Qt::MiddleButton, {}, QPoint(95, 15));
  QVERIFY(!view->m_bReducedGrid);
  QVERIFY(!w->HasCapture());
  QTRY_COMPARE_WITH_TIMEOUT(shown(), full, kPassTimeoutMs);
  QCOMPARE(view->m_dAngleX, 0.0);
  QCOMPARE(view->m_dAngleY, 67.5);
  // Shift with the left button turns as well; without Shift it stays the band.
  QTest::mousePress(w, Qt::LeftButton, Qt::ShiftModifier, QPoint(50, 60));
  move(QPoint(40, 60), Qt::LeftButton, Qt::ShiftModifier);
  QTest::mouseRelease(w, Qt::LeftButton, Qt::ShiftModifier, QPoint(40, 60));
  QCOMPARE(view->m_dAngleY, 62.5);
  QTRY_COMPARE_WITH_TIMEOUT(pane(2), QStringLiteral("Y= 62.50"), kPassTimeoutMs);

  // The Angle dialog shows the angles reached.
  QString shownX, shownY;
  QTimer::singleShot(0, this, [&] {
    if (auto* d = qobject_cast<CDialog*>(QApplication::activeModalWidget())) {
      shownX = qobject_cast<QLineEdit*>(d->GetDlgItem(IDC_ANGLE_X))->text();
      shownY = qobject_cast<QLineEdit*>(d->GetDlgItem(IDC_ANGLE_Y))->text();
      d->PressCancel();
    }
  });
  QVERIFY(f->SendCommand(ID_SET_ANGLE));
  QCOMPARE(shownX.toDouble(), 0.0);
  QCOMPARE(shownY.toDouble(), 62.5);

  // The wheel: a notch zooms in, Ctrl stretches the values, halves add up.
  const QPoint at(30, 30);
  auto wheel = [&](int dy, Qt::KeyboardModifiers mods) {
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, dy), Qt::NoButton, mods,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
  };
  wheel(120, Qt::NoModifier);
  QTRY_COMPARE_WITH_TIMEOUT(pane(5), QStringLiteral("Zoom= 1.2500"), kPassTimeoutMs);
  const double v = view->m_dZScale;
  wheel(-60, Qt::ControlModifier);
  wheel(-60, Qt::ControlModifier);
  QCOMPARE(view->m_dZScale, v * 0.6666666666666666);
  QCOMPARE(view->m_dZoom, 1.25);

  // The file menu of a document: the picture commands after the preview, with prompts.
  QMenu* file = f->GetMenu(IDR_VORLTYPE, 0);
  QStringList texts;
  for (QAction* a : file->actions()) texts << a->text();
  const qsizetype preview = texts.indexOf("印刷ﾌﾟﾚﾋﾞｭｰ(&V)");
  QCOMPARE(texts.mid(preview + 1, 2), (QStringList{"画像として保存(&E)...", "画像をｺﾋﾟｰ\tCtrl+C"}));
  QVERIFY(IsEnabled(f, ID_FILE_SAVE_IMAGE));
  QVERIFY(IsEnabled(f, ID_EDIT_COPY));
  QVERIFY(IsEnabled(f, ID_VIEW_RESET));
  QStringList viewTexts;
  for (QAction* a : f->GetMenu(IDR_VORLTYPE, 1)->actions()) viewTexts << a->text();
  QVERIFY(viewTexts.contains("ﾋﾞｭｰのﾘｾｯﾄ(&H)"));
  f->SetMessageText(ID_FILE_SAVE_IMAGE);
  QCOMPARE(pane(0), QStringLiteral("作業中のﾋﾞｭｰの画像をﾌｧｲﾙに保存"));
  QCOMPARE(QString::fromStdString(GetCommandTooltip(ID_EDIT_COPY)), QStringLiteral("画像をｺﾋﾟｰ"));

  // Saved through the menu command: the export of the same state at the client size.
  const std::string saved = m_dir.filePath("saved.png").toStdString();
  CFileDialog::SetHook([&](const CFileDialog&, CString* name, int* index) {
    *name = saved;
    *index = 1;
    return int(IDOK);
  });
  QVERIFY(f->SendCommand(ID_FILE_SAVE_IMAGE));
  CFileDialog::SetHook({});
  ExportOptions o;
  o.out = m_dir.filePath("exported.png").toStdString();
  o.file = grid.toStdString();
  o.width = w->width();
  o.height = w->height();
  o.angleX = view->m_dAngleX, o.angleY = view->m_dAngleY, o.angleZ = view->m_dAngleZ;
  o.zoom = view->m_dZoom, o.zScale = view->m_dZScale;
  std::ostringstream err;
  QCOMPARE(RunExport(o, err), int(EXPORT_OK));
  AfxGetSettings().SetReadOnly(false);
  auto slurp = [](const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  };
  const std::string bytes = slurp(saved);
  QVERIFY(bytes.size() > 100);
  QVERIFY(bytes == slurp(o.out));

  // Ctrl+C: the same picture on the clipboard.
  QGuiApplication::clipboard()->clear();
  QApplication::setActiveWindow(f);
  QVERIFY(QTest::qWaitForWindowActive(f));
  QTest::keyClick(w, Qt::Key_C, Qt::ControlModifier);
  QVERIFY(!QGuiApplication::clipboard()->image().isNull());
  QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
           QImage(QString::fromStdString(saved)).convertToFormat(QImage::Format_RGB32));

  // Home: a new view's angles, zoom and stretch again.
  QTest::keyClick(w, Qt::Key_Home);
  QCOMPARE(view->m_dAngleX, 337.5);
  QCOMPARE(view->m_dAngleY, 45.0);
  QCOMPARE(view->m_dZoom, 1.0);
  QTRY_COMPARE_WITH_TIMEOUT(pane(5), QStringLiteral("Zoom= 1.0000"), kPassTimeoutMs);
  run.End();
}

void TestApp::droppedFilesOpenInOrder() {
  AppRun run({});
  auto* mime = new QMimeData;
  mime->setUrls({QUrl::fromLocalFile(Grid(2)), QUrl::fromLocalFile(Grid(1))});
  // The drop goes to the window that accepted the drag's entry.
  QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(run.frame(), &enter);
  QVERIFY(enter.isAccepted());
  QDropEvent drop(QPointF(100, 100), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(run.frame(), &drop);
  QCOMPARE(ChildTitles(run.frame()), (QStringList{"g2.txt", "g1.txt"}));
  run.End();
  delete mime;
}

// Rasters go the ways text grids go: dropped, named on the command line, from the recent list;
// a dataset name stays as given; a large raster says in its title that it was reduced.
void TestApp::rasterFilesThroughTheShell() {
  const QString dir = qEnvironmentVariable("VORL_RASTER_FIXTURES");
  if (dir.isEmpty()) QSKIP("no raster fixtures (GDAL tools missing)");
  const QString tif = dir + "/pp64.tif", hgt = dir + "/N45E006.hgt";
  const QString nc = "NETCDF:\"" + dir + "/pp.nc\":Band1";
  {
    AppRun run({tif});
    QVERIFY(run.ok);
    auto* mime = new QMimeData;
    mime->setUrls({QUrl::fromLocalFile(hgt)});
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(run.frame(), &enter);
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(run.frame(), &drop);
    CDocument* pNc = run.app.OpenDocumentFile(nc.toStdString());
    QVERIFY(pNc);
    QCOMPARE(QString::fromStdString(pNc->GetPathName()), nc);
    QCOMPARE(run.app.OpenDocumentFile(nc.toStdString()), pNc);  // the same name: one document
    QVERIFY(!run.app.OpenDocumentFile((dir + "/truncated.tif").toStdString()));
    QCOMPARE(g_messages, QStringList{"ﾄﾞｷｭﾒﾝﾄを開くことに失敗しました。"});
    QCOMPARE(ChildTitles(run.frame()), (QStringList{"pp64.tif", "N45E006.hgt", "pp.nc:Band1"}));
    QCOMPARE(QString::fromStdString((*run.app.GetRecentFileList())[0]), nc);
    QCOMPARE(QString::fromStdString((*run.app.GetRecentFileList())[2]), tif);
    run.app.CloseAllDocuments();
    QVERIFY(run.frame()->SendCommand(ID_FILE_MRU_FILE1));
    QCOMPARE(ChildTitles(run.frame()), QStringList{"pp.nc:Band1"});
    run.End();
  }
  {
    AppRun run({dir + "/large.tif"});
    QCOMPARE(ChildTitles(run.frame()), QStringList{"large.tif (reduced from 8000x6000)"});
    run.End();
  }
  {
    AppRun run({"--full", dir + "/large.tif"});
    QCOMPARE(ChildTitles(run.frame()), QStringList{"large.tif"});
    QCOMPARE(static_cast<CVorlDoc*>(run.app.GetDocuments().front())->m_nCols, 8000);
    run.End();
  }
}

// Qt's standard dialogs speak Japanese once the application has started.
void TestApp::standardDialogsInJapanese_data() {
  QTest::addColumn<QString>("context");
  QTest::addColumn<QString>("source");
  QTest::newRow("buttons") << "QPlatformTheme" << "Cancel";
  QTest::newRow("open") << "QFileDialog" << "Look in:";
  QTest::newRow("colour chooser") << "QColorDialog" << "&Basic colors";
  QTest::newRow("print") << "QPrintDialog" << "Print";
  QTest::newRow("preview") << "QPrintPreviewDialog" << "Print Preview";
  QTest::newRow("page set-up") << "QPageSetupWidget" << "Orientation";
}

void TestApp::standardDialogsInJapanese() {
  QFETCH(QString, context);
  QFETCH(QString, source);
  AppRun run({});
  const QString text = QCoreApplication::translate(qPrintable(context), qPrintable(source));
  QVERIFY2(text != source, qPrintable(text));
  QVERIFY2(std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x3000; }),
           qPrintable(text));
  run.End();
}

// The interface font holds the Japanese glyphs (one face for kana, kanji and Latin alike); the
// picture's own font is not the interface's.
void TestApp::interfaceFontHoldsJapanese() {
  AppRun run({Grid(1)});
  // The face itself, not a fallback for the missing glyphs.
  const QRawFont face = QRawFont::fromFont(QApplication::font());
  for (const QChar c : QStringLiteral("ﾚﾃﾞｨ表示設定ウィンドウ1e-06"))
    QVERIFY2(face.supportsCharacter(c), qPrintable(QString(c) + " " + face.familyName()));
  // A Latin-only face gets a Japanese sans face instead; one that has the glyphs keeps its own.
  const QFont latin(QStringLiteral("DejaVu Sans"));
  const QRawFont latinFace = QRawFont::fromFont(latin);
  if (latinFace.familyName() == QLatin1String("DejaVu Sans") && !latinFace.supportsCharacter(QChar(0xFF9A))) {
    const QString family = InterfaceFontFamily(latin);
    QVERIFY(!family.isEmpty());
    QVERIFY(!family.contains(QStringLiteral("Mincho")));
    QVERIFY(InterfaceFontFamily(QFont(family)).isEmpty());
  }
  // The picture's text is the same whatever the interface font is.
  auto picture = [] {
    QImage image(240, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    CQtDC dc(&painter, false);
    CFont font;
    font.CreateFont(40, 20, 0, 0, FW_NORMAL, 0, 1, 0, SHIFTJIS_CHARSET, OUT_TT_PRECIS,
                    CLIP_LH_ANGLES | CLIP_TT_ALWAYS, PROOF_QUALITY, FF_MODERN | FIXED_PITCH, "ＭＳ 明朝");
    CFont* old = dc.SelectObject(&font);
    dc.TextOut(10, 10, "題名 1e-06");
    dc.SelectObject(old);
    return image;
  };
  const QImage withInterfaceFont = picture();
  const QFont interfaceFont = QApplication::font();
  QApplication::setFont(QFont(QStringLiteral("DejaVu Serif"), 20));
  const QImage withOtherFont = picture();
  QApplication::setFont(interfaceFont);
  QCOMPARE(withInterfaceFont, withOtherFont);
  run.End();
}

// The printer set-up of a file printer (no system printer, or a PDF file): paper and
// orientation, and no complaint of Qt's page set-up on stderr; the preview's page set-up button
// opens the same dialog.
void TestApp::printerSetupFitsThePrinter() {
  QTest::failOnWarning(QRegularExpression(QStringLiteral("QPageSetupDialog")));
  QPrinter& printer = AfxGetPrinter();
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setPageOrientation(QPageLayout::Portrait);
  AppRun run({Grid(1)});
  QString title;
  // Chooses landscape in the set-up dialog that is open, and confirms it.
  auto chooseLandscape = [&title] {
    QWidget* dlg = QApplication::activeModalWidget();
    QVERIFY(dlg);
    title = dlg->windowTitle();
    QRadioButton* landscape = nullptr;
    for (QRadioButton* r : dlg->findChildren<QRadioButton*>())
      if (r->text() == QStringLiteral("横")) landscape = r;
    QVERIFY(landscape);
    landscape->click();
    dlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  };
  QTimer::singleShot(0, chooseLandscape);
  QVERIFY(run.frame()->SendCommand(ID_FILE_PRINT_SETUP));
  QCOMPARE(title, QStringLiteral("ﾌﾟﾘﾝﾀの設定"));
  QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Landscape);

  printer.setPageOrientation(QPageLayout::Portrait);
  title.clear();
  QTimer::singleShot(0, [&] {
    auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
    QVERIFY(preview);
    QAction* setup = nullptr;
    for (QAction* a : preview->findChildren<QAction*>())
      if (a->text() == QCoreApplication::translate("QPrintPreviewDialog", "Page setup")) setup = a;
    QVERIFY(setup);
    QTimer::singleShot(0, chooseLandscape);
    setup->trigger();
    preview->reject();
  });
  QVERIFY(run.frame()->SendCommand(ID_FILE_PRINT_PREVIEW));
  QCOMPARE(title, QStringLiteral("ﾌﾟﾘﾝﾀの設定"));
  QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Landscape);
  printer.setPageOrientation(QPageLayout::Portrait);
  run.End();
}

void TestApp::aboutBox() {
  CAboutDlg dlg;
  QCOMPARE(dlg.windowTitle(), QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報(Vorl)"));
  QCOMPARE(dlg.findChild<QLabel*>("version")->text(), QString::fromUtf8(kVersionLine));
  QVERIFY(!dlg.findChild<QLabel*>("notice")->text().isEmpty());
  QCOMPARE(dlg.MapDialogRect(0, 0, 204, 45).size(), dlg.size());
  dlg.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dlg));
  QTest::keyClick(&dlg, Qt::Key_Escape);
  QVERIFY(!dlg.isVisible());
  QCOMPARE(dlg.result(), int(QDialog::Rejected));
}

void TestApp::artwork_data() {
  QTest::addColumn<QString>("path");
  QTest::addColumn<QSize>("size");
  QTest::addColumn<int>("maxColours");
  QTest::newRow("toolbar strip") << ":/res/toolbar.xpm" << QSize(272, 15) << 16;
  QTest::newRow("icon 128") << ":/res/icon128.xpm" << QSize(32, 32) << 16;
  QTest::newRow("icon 128 small") << ":/res/icon128-16.xpm" << QSize(16, 16) << 16;
  QTest::newRow("icon 129") << ":/res/icon129.xpm" << QSize(32, 32) << 16;
  QTest::newRow("background") << ":/res/background.xpm" << QSize(128, 64) << 256;
}

void TestApp::artwork() {
  QFETCH(QString, path);
  QFETCH(QSize, size);
  QFETCH(int, maxColours);
  const QImage image(path);
  QCOMPARE(image.size(), size);
  QSet<QRgb> colours;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y) & 0xFFFFFF);
  QVERIFY(colours.size() <= maxColours);
  if (path.contains("toolbar")) QVERIFY(colours.contains(qRgb(192, 192, 192) & 0xFFFFFF));
  if (path.contains("background")) {
    QCOMPARE(image.pixel(0, 0) & 0xFFFFFF, qRgb(128, 128, 128) & 0xFFFFFF);
    QVERIFY(colours.contains(qRgb(0, 255, 255) & 0xFFFFFF));
    QVERIFY(colours.contains(qRgb(0, 0, 128) & 0xFFFFFF));
  }
}

int main(int argc, char** argv) {
  // A settings store of its own, before anything reads one.
  QTemporaryDir config;
  qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
  QApplication app(argc, argv);
  TestApp t;
  return QTest::qExec(&t, argc, argv);
}
#include "tst_app.moc"
