// Screen passes during a drag: while the view holds the pointer, a change lets the running pass
// finish and show its picture, and the next pass starts from the latest state; without a drag
// a change stops the running pass at once.
#include <QtTest>
#include <atomic>
#include <condition_variable>
#include <mutex>

#include "platform/ViewWidget.h"

namespace {

// Waits for passes and their threads: long enough for a loaded machine and the sanitizers.
constexpr int kPassTimeoutMs = 60000;

// Holds the passes at their start until it is opened; counts what the passes saw.
struct Gate {
  std::mutex mutex;
  std::condition_variable cv;
  bool open = true;
  std::atomic<int> started{0};
  std::atomic<int> stoppedSeen{0};
  void Set(bool b) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      open = b;
    }
    cv.notify_all();
  }
};

// Draws a square whose grey is its state; its passes wait at the gate.
class CGatedView : public CView {
 public:
  explicit CGatedView(Gate* gate) : m_pGate(gate) {}
  void OnDraw(CDC* pDC) override {
    m_pGate->started.fetch_add(1);
    {
      std::unique_lock<std::mutex> lock(m_pGate->mutex);
      // A stopped pass goes on at once.
      while (!m_pGate->open && !PassCancelled())
        m_pGate->cv.wait_for(lock, std::chrono::milliseconds(1));
    }
    if (PassCancelled()) m_pGate->stoppedSeen.fetch_add(1);
    CBrush brush(RGB(m_nState, m_nState, m_nState));
    CBrush* pOld = pDC->SelectObject(&brush);
    pDC->Rectangle(0, 0, 40, 40);
    pDC->SelectObject(pOld);
  }
  std::unique_ptr<CView> CopyForPass() const override { return std::make_unique<CGatedView>(*this); }
  int m_nState = 0;

 private:
  Gate* m_pGate;
};

}  // namespace

class TestDragPass : public QObject {
  Q_OBJECT

 private slots:
  void passesFollowADrag();
};

void TestDragPass::passesFollowADrag() {
  Gate gate;
  auto v = std::make_unique<CGatedView>(&gate);
  CGatedView* view = v.get();
  auto* widget = new CViewWidget(std::move(v));
  widget->resize(60, 60);
  widget->show();
  QVERIFY(QTest::qWaitForWindowExposed(widget));
  QTRY_VERIFY_WITH_TIMEOUT(widget->DrawCount() >= 1, kPassTimeoutMs);
  QTRY_VERIFY_WITH_TIMEOUT(!widget->IsPassRunning(), kPassTimeoutMs);
  auto grey = [&] { return qRed(widget->Picture().pixel(20, 20)); };

  // A drag: the first change starts a pass that waits at the gate; the changes that follow
  // let it run on.
  view->SetCapture();
  gate.Set(false);
  const int before = widget->DrawCount();
  const int started = gate.started.load();
  view->m_nState = 10;
  view->InvalidateRect(TRUE);
  widget->repaint();
  QTRY_COMPARE_WITH_TIMEOUT(gate.started.load(), started + 1, kPassTimeoutMs);
  for (int state = 20; state <= 50; state += 10) {
    view->m_nState = state;
    view->InvalidateRect(TRUE);
    widget->repaint();
    QTest::qWait(5);
  }
  QCOMPARE(gate.started.load(), started + 1);
  gate.Set(true);
  // Its picture is shown, then that of the latest state.
  QTRY_VERIFY_WITH_TIMEOUT(widget->DrawCount() >= before + 2, kPassTimeoutMs);
  QTRY_COMPARE_WITH_TIMEOUT(grey(), 50, kPassTimeoutMs);
  QTRY_VERIFY_WITH_TIMEOUT(!widget->IsPassRunning(), kPassTimeoutMs);
  QCOMPARE(gate.started.load(), started + 2);
  QCOMPARE(gate.stoppedSeen.load(), 0);
  view->ReleaseCapture();

  // Without a drag a change stops the running pass.
  gate.Set(false);
  view->m_nState = 60;
  view->InvalidateRect(TRUE);
  widget->repaint();
  QTRY_COMPARE_WITH_TIMEOUT(gate.started.load(), started + 3, kPassTimeoutMs);
  view->m_nState = 70;
  view->InvalidateRect(TRUE);
  gate.Set(true);
  widget->repaint();
  QTRY_COMPARE_WITH_TIMEOUT(grey(), 70, kPassTimeoutMs);
  // The stopped pass may still be on its way out of the gate: it has counted once it ended.
  QTRY_COMPARE_WITH_TIMEOUT(CViewWidget::RunningPassThreads(), 0, kPassTimeoutMs);
  QCOMPARE(gate.stoppedSeen.load(), 1);
  delete widget;
}

QTEST_MAIN(TestDragPass)
#include "tst_dragpass.moc"
