// The view's window: painting through OnDraw, the client DC, keys, mouse and capture.
#include <QtTest>

#include "platform/CDC.h"
#include "platform/ViewWidget.h"
#include "res/Resource.h"

namespace {
// A view that records the messages it gets and draws one black rectangle.
class CRecordingView : public CView {
 public:
  // Pixel checks in the tests depend on this rectangle: (10, 15) lies on its left edge and (15,
  // 15) inside it.
  void OnDraw(CDC* pDC) override {
    ++nDraws;
    pDC->Rectangle(10, 10, 20, 20);
  }
  void OnDestroy() override { ++nDestroys; }
  // The code is logged in hexadecimal, so 'X' (0x58) gives "key 58"; Key() below must keep the
  // same format.
  void OnKeyDown(UINT nChar, UINT, UINT) override { log << QStringLiteral("key %1").arg(nChar, 0, 16); }
  void OnChar(UINT nChar, UINT, UINT) override { log << QStringLiteral("char %1").arg(QChar(char16_t(nChar))); }
  void OnLButtonDown(UINT, CPoint p) override {
    log << QStringLiteral("down %1,%2").arg(p.x).arg(p.y);
    // Off by default, so only a test that sets the flag takes the capture from inside a press.
    if (bCaptureOnDown) SetCapture();
  }
  void OnLButtonUp(UINT, CPoint p) override { log << QStringLiteral("up %1,%2").arg(p.x).arg(p.y); }
  void OnLButtonDblClk(UINT, CPoint p) override { log << QStringLiteral("dbl %1,%2").arg(p.x).arg(p.y); }
  void OnRButtonDown(UINT, CPoint p) override { log << QStringLiteral("rdown %1,%2").arg(p.x).arg(p.y); }
  void OnMouseMove(UINT, CPoint p) override { log << QStringLiteral("move %1,%2").arg(p.x).arg(p.y); }
  // The flags are logged in hexadecimal: Shift (0x04) with the middle button (0x10) gives "14".
  void OnMButtonDown(UINT n, CPoint p) override {
    log << QStringLiteral("mdown %1,%2 %3").arg(p.x).arg(p.y).arg(n, 0, 16);
  }
  void OnMButtonUp(UINT n, CPoint p) override {
    log << QStringLiteral("mup %1,%2 %3").arg(p.x).arg(p.y).arg(n, 0, 16);
  }
  void OnMouseWheel(UINT n, int zDelta, CPoint p) override {
    log << QStringLiteral("wheel %1 %2,%3 %4").arg(zDelta).arg(p.x).arg(p.y).arg(n, 0, 16);
  }
  void OnCaptureChanged() override { log << QStringLiteral("lost"); }
  int nDraws = 0;
  int nDestroys = 0;
  bool bCaptureOnDown = false;
  QStringList log;
};

// A shown widget with its recording view. The widget owns the view, so the view pointer is valid
// only as long as the widget lives.
struct Fixture {
  Fixture() {
    auto v = std::make_unique<CRecordingView>();
    // The raw pointer has to be taken before the move, which leaves v empty.
    view = v.get();
    widget = new CViewWidget(std::move(v));
    widget->resize(100, 80);
    widget->show();
    // Painting needs an exposed window, and exposure arrives through the event loop.
    QVERIFY2(QTest::qWaitForWindowExposed(widget), "not exposed");
  }
  ~Fixture() { delete widget; }
  CRecordingView* view = nullptr;
  CViewWidget* widget = nullptr;
};
}  // namespace

// Each test builds its own widget and view, so counters and log start from zero and empty.
class TestViewWidget : public QObject {
  Q_OBJECT

 private slots:
  void paintsThroughOnDraw();
  void clientDcShowsWithoutNewPass();
  void keys_data();
  void keys();
  void mouse();
  void middleButtonAndWheel();
  void captureLostMidDrag();
  void onDestroyOnce();
};

void TestViewWidget::paintsThroughOnDraw() {
  Fixture f;
  QTRY_VERIFY(f.view->nDraws >= 1);
  QCOMPARE(f.widget->GetClientRect(), CRect(0, 0, 100, 80));
  // One image pixel per client pixel, which lets the checks below use OnDraw's own coordinates.
  QCOMPARE(f.widget->BackingImage().size(), QSize(100, 80));
  // The rectangle's outline is the default black pen; the inside the white brush.
  QCOMPARE(QColor(f.widget->BackingImage().pixel(10, 15)), QColor(Qt::black));
  QCOMPARE(QColor(f.widget->BackingImage().pixel(15, 15)), QColor(Qt::white));
  const int before = f.view->nDraws;
  // The new pass comes through the event loop, hence the retrying compare. It asks for exactly one
  // more pass than the count read before.
  f.view->InvalidateRect(TRUE);
  QTRY_COMPARE(f.view->nDraws, before + 1);
}

void TestViewWidget::clientDcShowsWithoutNewPass() {
  Fixture f;
  QTRY_VERIFY(f.view->nDraws >= 1);
  const int before = f.view->nDraws;
  CDC* dc = f.widget->CreateClientDC();
  // R2_NOT ignores pen and brush colours and inverts what is already there, so a black centre
  // proves that the earlier white page was still in the image.
  dc->SetROP2(R2_NOT);
  dc->Rectangle(40, 40, 60, 60);
  f.widget->ReleaseClientDC(dc);
  QCOMPARE(QColor(f.widget->BackingImage().pixel(50, 50)), QColor(Qt::black));  // white inverted
  // repaint() paints before it returns, so the count can be compared at once. An unchanged count
  // means the window was refreshed without calling OnDraw.
  f.widget->repaint();
  QCOMPARE(f.view->nDraws, before);
}

// The log line of a key-down message.
QString Key(UINT vk) { return QStringLiteral("key %1").arg(vk, 0, 16); }

void TestViewWidget::keys_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QStringList>("log");
  // Arrow keys carry no text, so a key message is expected without a char message after it.
  QTest::newRow("left") << int(Qt::Key_Left) << QString() << QStringList{Key(VK_LEFT)};
  QTest::newRow("up") << int(Qt::Key_Up) << QString() << QStringList{Key(VK_UP)};
  QTest::newRow("right") << int(Qt::Key_Right) << QString() << QStringList{Key(VK_RIGHT)};
  QTest::newRow("down") << int(Qt::Key_Down) << QString() << QStringList{Key(VK_DOWN)};
  QTest::newRow("X") << int(Qt::Key_X) << "X" << QStringList{Key('X'), "char X"};
  // The virtual key is the same for both cases of the letter; only the char message tells them
  // apart.
  QTest::newRow("x") << int(Qt::Key_X) << "x" << QStringList{Key('X'), "char x"};
  QTest::newRow("plus") << int(Qt::Key_Plus) << "+" << QStringList{Key(VK_OEM_PLUS), "char +"};
  QTest::newRow("star") << int(Qt::Key_Asterisk) << "*" << QStringList{Key(VK_MULTIPLY), "char *"};
}

void TestViewWidget::keys() {
  QFETCH(int, key);
  QFETCH(QString, text);
  QFETCH(QStringList, log);
  Fixture f;
  // Built by hand so that key and text are set separately. sendEvent delivers it before returning,
  // so the log is complete when compared.
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(f.widget, &press);
  QCOMPARE(f.view->log, log);
}

void TestViewWidget::mouse() {
  Fixture f;
  f.widget->setMouseTracking(false);  // moves only with a button held, to keep the log short
  QTest::mousePress(f.widget, Qt::LeftButton, {}, QPoint(5, 6));
  QTest::mouseRelease(f.widget, Qt::LeftButton, {}, QPoint(7, 8));
  QTest::mousePress(f.widget, Qt::RightButton, {}, QPoint(9, 10));
  QTest::mouseRelease(f.widget, Qt::RightButton, {}, QPoint(9, 10));
  // QTest's double click also sends ordinary presses and releases, so the checks below look for
  // single entries instead of comparing the whole log.
  QTest::mouseDClick(f.widget, Qt::LeftButton, {}, QPoint(11, 12));
  QVERIFY(f.view->log.contains("down 5,6"));
  QVERIFY(f.view->log.contains("up 7,8"));
  QVERIFY(f.view->log.contains("rdown 9,10"));
  QVERIFY(f.view->log.contains("dbl 11,12"));
  QCOMPARE(f.view->log.filter("rup").size(), 0);
  const CPoint s = f.widget->ClientToScreen(CPoint(3, 4));
  const QPoint g = f.widget->mapToGlobal(QPoint(3, 4));
  QCOMPARE(QPoint(s.x, s.y), g);
}

// The middle button and the wheel reach the view with the key state; a wheel turn is passed on
// as it comes (the view adds up fractions of a notch), a sideways turn not at all.
void TestViewWidget::middleButtonAndWheel() {
  Fixture f;
  f.widget->setMouseTracking(false);
  QTest::mousePress(f.widget, Qt::MiddleButton, Qt::ShiftModifier, QPoint(5, 6));
  // The flags describe the state after the release: no middle button and no Shift, hence "0".
  QTest::mouseRelease(f.widget, Qt::MiddleButton, {}, QPoint(7, 8));
  const QPoint at(20, 30);
  const QPoint global = f.widget->mapToGlobal(at);
  auto wheel = [&](QPoint delta, Qt::KeyboardModifiers mods) {
    // The pixel delta stays empty and the turn goes into the angle delta, where 120 is one notch.
    // The event has both positions; the log expects the local one, 20,30.
    QWheelEvent e(at, global, QPoint(), delta, Qt::NoButton, mods, Qt::NoScrollPhase, false);
    QApplication::sendEvent(f.widget, &e);
    // Holds for the sideways turn too: it is accepted although the view hears nothing of it.
    QVERIFY(e.isAccepted());
  };
  wheel(QPoint(0, 120), Qt::NoModifier);
  wheel(QPoint(0, -40), Qt::ControlModifier);
  wheel(QPoint(120, 0), Qt::NoModifier);
  // Comparing the whole log checks the order and also that the sideways turn left no line. The -40
  // arrives unrounded, and 8 is the Control flag.
  QCOMPARE(f.view->log, (QStringList{"mdown 5,6 14", "mup 7,8 0", "wheel 120 20,30 0",
                                     "wheel -40 20,30 8"}));
}

void TestViewWidget::captureLostMidDrag() {
  Fixture f;
  f.view->bCaptureOnDown = true;
  // The view takes the capture itself in OnLButtonDown, and no release event follows, so the drag
  // stays open.
  QTest::mousePress(f.widget, Qt::LeftButton, {}, QPoint(5, 5));
  QVERIFY(f.widget->HasCapture());
  f.widget->ReleaseCapture();  // released by the view itself: no loss message
  QVERIFY(!f.widget->HasCapture());
  QVERIFY(!f.view->log.contains("lost"));
  // Captured again because the release above ended the first capture; the focus loss needs one to
  // take away.
  f.widget->SetCapture();
  QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
  QApplication::sendEvent(f.widget, &out);
  QVERIFY(!f.widget->HasCapture());
  // Exactly one message in total: the focus loss sends it, the earlier ReleaseCapture did not.
  QCOMPARE(f.view->log.filter("lost").size(), 1);
}

// Does without Fixture, whose destructor would delete the widget a second time.
void TestViewWidget::onDestroyOnce() {
  auto v = std::make_unique<CRecordingView>();
  CRecordingView* view = v.get();
  int notified = 0;
  auto* w = new CViewWidget(std::move(v));
  // The callback runs inside the delete below, while the view can still be read, and it captures
  // locals by reference, so they must outlive the widget.
  w->SetDestroyNotify([&](CView* p) {
    QCOMPARE(p, static_cast<CView*>(view));
    QCOMPARE(view->nDestroys, 1);  // OnDestroy ran first
    ++notified;
  });
  delete w;
  // Only the local counter is read here, because the view went with its widget.
  QCOMPARE(notified, 1);
}

// Supplies a main() that creates the QApplication, without which no widget can be built.
QTEST_MAIN(TestViewWidget)
#include "tst_viewwidget.moc"
