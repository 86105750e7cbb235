// Screen passes of a plot view in its window: drawn off the interface thread, superseded by a
// change, stopped by Esc or by closing the window, the band over them, the panes of the active
// view, and the client area in device pixels (this test also runs at a pixel ratio of 2).
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtTest>
#include <cmath>
#include <cstring>

#include "doc/CVorlDoc.h"
#include "platform/CRasterDC.h"
#include "platform/SettingsStore.h"
#include "platform/ViewWidget.h"
#include "view/CVorlView.h"
#include "view/HeadlessHost.h"

namespace {

// A smooth surface of cols x rows values in [-1, 1].
std::unique_ptr<CVorlDoc> WaveDoc(int cols, int rows, double phase = 0.0) {
  auto doc = std::make_unique<CVorlDoc>();
  doc->m_nCols = cols;
  doc->m_nRows = rows;
  doc->m_pData = new double[std::size_t(cols) * std::size_t(rows)];
  doc->m_dMin = 1e300;
  doc->m_dMax = -1e300;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      const double v = std::sin(c / 7.0 + phase) * std::cos(r / 5.0);
      doc->m_pData[std::size_t(r) * std::size_t(cols) + std::size_t(c)] = v;
      doc->m_dMin = std::min(doc->m_dMin, v);
      doc->m_dMax = std::max(doc->m_dMax, v);
    }
  doc->SetTitle("wave.txt");
  return doc;
}

// Contour pitches that make a pass of the 200 x 200 wave short, long enough to be caught
// running, and too long to wait for.
constexpr double kQuickPitch = 0.25;
constexpr double kSlowPitch = 0.004;
constexpr double kEndlessPitch = 1e-6;

// Waits for passes, their threads and what they show: long enough for a loaded machine and the
// sanitizers.
constexpr int kPassTimeoutMs = 60000;

bool SamePixels(const QImage& a, const QImage& b) {
  if (a.size() != b.size() || a.format() != b.format()) return false;
  for (int y = 0; y < a.height(); ++y)
    if (std::memcmp(a.constScanLine(y), b.constScanLine(y), std::size_t(a.width()) * 4) != 0)
      return false;
  return true;
}

// The whole pass of the view's state on an image of the given size, drawn here and now.
QImage ReferencePicture(const CVorlView& view, QSize size) {
  std::unique_ptr<CView> copy = view.CopyForPass();
  CHeadlessHost host(size.width(), size.height());
  copy->m_pHost = &host;
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    CRasterDC dc(&image);
    copy->OnDraw(&dc);
  }
  copy->m_pHost = nullptr;
  return image;
}

// A view of a document in its own window, the status panes kept as they are written.
struct Window {
  explicit Window(std::unique_ptr<CVorlDoc> d, QWidget* parent = nullptr, bool show = true)
      : doc(std::move(d)) {
    auto v = std::make_unique<CVorlView>();
    view = v.get();
    view->m_pDocument = doc.get();
    widget = new CViewWidget(std::move(v), parent);
    widget->SetPaneTextSink([this](int n, const CString& t) { panes[n] = QString::fromStdString(t); });
    widget->SetIdleMessage([this] { panes[0] = QStringLiteral("idle"); });
    // A paint waits for its pass as long as it takes, unless a test wants the pass to run on.
    widget->SetInstantWait(60000);
    view->OnInitialUpdate();
    view->m_dContourPitch = kQuickPitch;
    widget->resize(160, 120);
    if (show) {
      widget->show();
      QVERIFY2(QTest::qWaitForWindowExposed(widget), "not exposed");
      QTRY_VERIFY_WITH_TIMEOUT(widget->DrawCount() >= 1, kPassTimeoutMs);
    }
  }
  ~Window() {
    delete widget;  // before the document: the pass reads it
  }
  void Key(int key, const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
  }
  // A change of state (as a dialog's OK makes it) and the paint that starts its pass.
  void Change(double pitch) {
    view->m_dContourPitch = pitch;
    view->InvalidateRect(TRUE);
    widget->repaint();
  }
  std::unique_ptr<CVorlDoc> doc;
  CVorlView* view = nullptr;
  CViewWidget* widget = nullptr;
  QString panes[6];
};

void Move(QWidget* w, QPoint p) {
  QMouseEvent move(QEvent::MouseMove, QPointF(p), w->mapToGlobal(QPointF(p)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &move);
}

}  // namespace

class TestScreenPass : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void finishedPassIsTheWholePicture();
  void escStopsThePass();
  void supersededPassRestartsFromTheNewState();
  void progressAndBusyCursorAfterAWhile();
  void closingDuringAPass();
  void activatingAChildShowsItsPanes();
  void repaintDuringADragLeavesNoGhost();
  void mouseAndCropInDevicePixels();
};

void TestScreenPass::initTestCase() {
  AfxGetSettings().SetFile(QDir::temp().filePath("vorl_screenpass.ini").toStdString());
  AfxGetSettings().SetReadOnly(true);
}

// Whatever the pixel ratio, the window shows the picture of a window of its device size.
void TestScreenPass::finishedPassIsTheWholePicture() {
  Window w(WaveDoc(40, 30));
  const qreal dpr = w.widget->devicePixelRatioF();
  const QSize dev(qRound(160 * dpr), qRound(120 * dpr));
  QCOMPARE(w.widget->DeviceSize(), dev);
  QCOMPARE(w.widget->GetClientRect(), CRect(0, 0, dev.width(), dev.height()));
  QVERIFY(SamePixels(w.widget->Picture(), ReferencePicture(*w.view, dev)));
  QVERIFY(SamePixels(w.widget->BackingImage(), w.widget->Picture()));
  QCOMPARE(w.widget->BackingImage().devicePixelRatio(), dpr);
  // The page set-up of the pass on screen is the view's; so are its panes.
  QCOMPARE(w.view->m_dScreenScale, std::min(dev.width() / 39.0, dev.height() / 29.0));
  QCOMPARE(w.panes[5], QStringLiteral("Zoom= 1.0000"));
  // A key draws the new picture in the paint that follows: the pass is waited for.
  const int before = w.widget->DrawCount();
  w.Key(Qt::Key_Z, "z");
  w.widget->repaint();
  QCOMPARE(w.widget->DrawCount(), before + 1);
  QVERIFY(!w.widget->IsPassRunning());
  QVERIFY(SamePixels(w.widget->Picture(), ReferencePicture(*w.view, dev)));
  QCOMPARE(w.panes[3], QStringLiteral("Z= 22.50"));
}

void TestScreenPass::escStopsThePass() {
  Window w(WaveDoc(200, 200));
  w.widget->SetInstantWait(0);
  const QImage shown = w.widget->Picture();
  const int draws = w.widget->DrawCount();
  w.Change(kEndlessPitch);
  QVERIFY(w.widget->IsPassRunning());
  QCOMPARE(CViewWidget::RunningPassThreads(), 1);
  w.Key(Qt::Key_Escape);
  QVERIFY(!w.widget->IsPassRunning());
  // The stopped pass ends on its own.
  QTRY_COMPARE_WITH_TIMEOUT(CViewWidget::RunningPassThreads(), 0, kPassTimeoutMs);
  QCOMPARE(w.panes[0], QString::fromUtf8(CViewWidget::kCancelledText));
  // Nothing of the stopped pass reaches the screen, later either.
  QTest::qWait(100);
  w.widget->repaint();
  QCOMPARE(w.widget->DrawCount(), draws);
  QVERIFY(SamePixels(w.widget->BackingImage(), shown));
  QVERIFY(!w.widget->IsPassRunning());
  QCOMPARE(w.panes[0], QString::fromUtf8(CViewWidget::kCancelledText));
  // The next pass takes the message away.
  w.Change(kQuickPitch);
  QTRY_COMPARE_WITH_TIMEOUT(w.panes[0], QStringLiteral("idle"), kPassTimeoutMs);
}

// A pass stopped in the middle by a change leaves the old picture on screen until the new
// pass is complete, and that one equals a pass that was never interrupted.
void TestScreenPass::supersededPassRestartsFromTheNewState() {
  Window w(WaveDoc(200, 200));
  w.widget->SetInstantWait(0);
  const QImage shown = w.widget->Picture();
  const int draws = w.widget->DrawCount();
  w.Change(kEndlessPitch);
  QTest::qWait(30);
  QVERIFY(w.widget->IsPassRunning());
  w.Change(kSlowPitch);  // stops the endless pass, starts the slow one
  QVERIFY(w.widget->IsPassRunning());
  QVERIFY(SamePixels(w.widget->BackingImage(), shown));
  w.Key(Qt::Key_Z, "z");  // a key as a change: the slow pass starts again from the new angle
  w.widget->repaint();
  QVERIFY(SamePixels(w.widget->BackingImage(), shown));
  QTRY_VERIFY_WITH_TIMEOUT(!w.widget->IsPassRunning(), 2 * kPassTimeoutMs);
  QTRY_COMPARE_WITH_TIMEOUT(CViewWidget::RunningPassThreads(), 0, kPassTimeoutMs);
  QCOMPARE(w.widget->DrawCount(), draws + 1);
  QVERIFY(SamePixels(w.widget->Picture(), ReferencePicture(*w.view, w.widget->DeviceSize())));
  QVERIFY(SamePixels(w.widget->BackingImage(), w.widget->Picture()));
  QCOMPARE(w.panes[3], QStringLiteral("Z= 22.50"));
}

void TestScreenPass::progressAndBusyCursorAfterAWhile() {
  Window w(WaveDoc(200, 200));
  w.widget->SetInstantWait(0);
  QCOMPARE(w.widget->cursor().shape(), Qt::ArrowCursor);
  w.Change(kEndlessPitch);
  QTRY_VERIFY_WITH_TIMEOUT(w.panes[0].startsWith(QStringLiteral("描画中 ")), kPassTimeoutMs);
  QVERIFY(w.panes[0].endsWith('%'));
  QCOMPARE(w.widget->cursor().shape(), Qt::BusyCursor);
  QCOMPARE(CViewWidget::ProgressText(47), std::string("描画中 47%"));
  w.Key(Qt::Key_Escape);
  QCOMPARE(w.widget->cursor().shape(), Qt::ArrowCursor);
  QCOMPARE(w.panes[0], QString::fromUtf8(CViewWidget::kCancelledText));
}

// The window goes while its pass runs: the pass is stopped and joined before the view and the
// document it reads are freed (the sanitizers see any late read).
void TestScreenPass::closingDuringAPass() {
  {
    Window w(WaveDoc(200, 200));
    w.widget->SetInstantWait(0);
    w.Change(kEndlessPitch);
    QVERIFY(w.widget->IsPassRunning());
  }
  QCOMPARE(CViewWidget::RunningPassThreads(), 0);
  QTest::qWait(50);  // a late notice of the pass would land here
}

void TestScreenPass::activatingAChildShowsItsPanes() {
  QMdiArea area;
  area.resize(500, 400);
  area.show();
  QVERIFY(QTest::qWaitForWindowExposed(&area));
  QString panes[6];
  auto sink = [&](int n, const CString& t) { panes[n] = QString::fromStdString(t); };
  Window a(WaveDoc(40, 30), nullptr, false), b(WaveDoc(30, 20), nullptr, false);
  QMdiSubWindow* subs[2];
  int i = 0;
  for (Window* w : {&a, &b}) {
    w->widget->SetPaneTextSink(sink);
    subs[i] = area.addSubWindow(w->widget);
    subs[i]->resize(200, 150);
    subs[i]->show();
    ++i;
  }
  area.setActiveSubWindow(subs[0]);
  QTRY_VERIFY_WITH_TIMEOUT(a.widget->DrawCount() >= 1 && b.widget->DrawCount() >= 1, kPassTimeoutMs);
  a.Key(Qt::Key_Asterisk, "*");
  QTRY_COMPARE_WITH_TIMEOUT(panes[4], QStringLiteral("V=%1").arg(a.view->m_dZScale, 6, 'f', 3),
                            kPassTimeoutMs);
  const QString aV = panes[4];
  area.setActiveSubWindow(subs[1]);
  QCOMPARE(panes[4], QStringLiteral("V=%1").arg(b.view->m_dZScale, 6, 'f', 3));
  QVERIFY(panes[4] != aV);
  // A pass of an inactive view does not write over the active one's panes.
  a.Key(Qt::Key_Z, "z");
  a.widget->repaint();
  QTRY_VERIFY_WITH_TIMEOUT(!a.widget->IsPassRunning(), kPassTimeoutMs);
  QCOMPARE(panes[3], QStringLiteral("Z=  0.00"));
  area.setActiveSubWindow(subs[0]);
  QCOMPARE(panes[4], aV);
  QCOMPARE(panes[3], QStringLiteral("Z= 22.50"));
}

// A new picture in the middle of a drag gets the band drawn over it: the next move erases it
// and leaves nothing of it behind.
void TestScreenPass::repaintDuringADragLeavesNoGhost() {
  Window w(WaveDoc(40, 30));
  const qreal dpr = w.widget->devicePixelRatioF();
  QTest::mousePress(w.widget, Qt::LeftButton, {}, QPoint(20, 20));
  Move(w.widget, QPoint(60, 50));
  QVERIFY(w.widget->HasCapture());
  // The new picture arrives after the paint that started its pass, as a long one does.
  w.widget->SetInstantWait(0);
  const int draws = w.widget->DrawCount();
  w.Key(Qt::Key_Z, "z");
  w.widget->repaint();
  QTRY_COMPARE_WITH_TIMEOUT(w.widget->DrawCount(), draws + 1, kPassTimeoutMs);
  Move(w.widget, QPoint(70, 90));
  QImage expected = w.widget->Picture().copy();
  {
    CRasterDC dc(&expected);
    dc.SetROP2(R2_NOT);
    dc.Rectangle(TruncToInt(20 * dpr), TruncToInt(20 * dpr), TruncToInt(70 * dpr),
                 TruncToInt(90 * dpr));
  }
  QVERIFY(SamePixels(w.widget->BackingImage(), expected));
  // Released where it started across: no crop, the band erased, the picture bare.
  QTest::mouseRelease(w.widget, Qt::LeftButton, {}, QPoint(20, 90));
  QVERIFY(SamePixels(w.widget->BackingImage(), w.widget->Picture()));
  QVERIFY(SamePixels(w.widget->Picture(), ReferencePicture(*w.view, w.widget->DeviceSize())));
}

// Points reach the view in device pixels and the crop maps them with the scale of the pass on
// screen; the cursor is confined to the window in screen coordinates.
void TestScreenPass::mouseAndCropInDevicePixels() {
  Window w(WaveDoc(40, 30));
  const qreal dpr = w.widget->devicePixelRatioF();
  const QPoint a(30, 25), b(110, 95);
  QTest::mousePress(w.widget, Qt::LeftButton, {}, a);
  QCOMPARE(w.view->m_ptDragStart, CPoint(TruncToInt(a.x() * dpr), TruncToInt(a.y() * dpr)));
  const CPoint corner = w.widget->ClientToScreen(CPoint(TruncToInt(160 * dpr), TruncToInt(120 * dpr)));
  QCOMPARE(QPoint(corner.x, corner.y), w.widget->mapToGlobal(QPoint(160, 120)));
  Move(w.widget, b);
  const double s = w.view->m_dScreenScale;
  const CRect rc = w.widget->GetClientRect();
  const int hw = rc.right / 2, hh = rc.bottom / 2;
  auto col = [&](int x) { return TruncToInt((TruncToInt(x * dpr) - hw) / s + 19.5); };
  auto row = [&](int y) { return TruncToInt((TruncToInt(y * dpr) - hh) / s + 14.5); };
  QTest::mouseRelease(w.widget, Qt::LeftButton, {}, b);
  QCOMPARE(w.view->m_nColMin, col(a.x()));
  QCOMPARE(w.view->m_nColMax, col(b.x()));
  QCOMPARE(w.view->m_nRowMin, row(a.y()));
  QCOMPARE(w.view->m_nRowMax, row(b.y()));
}

QTEST_MAIN(TestScreenPass)
#include "tst_screenpass.moc"
