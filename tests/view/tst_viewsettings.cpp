// The view's settings commands: values into the dialog, a modal run, values back on OK only.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

#include "dialogs/CColorDialog.h"
#include "dialogs/CDialog.h"
#include "doc/CVorlDoc.h"
#include "platform/MessageBox.h"
#include "res/Resource.h"
#include "view/CVorlView.h"

namespace {

class CountingHost : public CViewHost {
 public:
  CRect GetClientRect() const override { return CRect(0, 0, 800, 600); }
  void InvalidateRect(BOOL) override { ++invalidations; }
  void SetCapture() override {}
  void ReleaseCapture() override {}
  bool HasCapture() const override { return false; }
  CDC* CreateClientDC() override { return nullptr; }
  // Returns the preset id at once, so a right click in a test never waits on a real popup. The
  // menu entries passed in are ignored.
  UINT TrackPopupMenu(const std::vector<CMenuItem>&, CPoint) override { return menuChoice; }
  int invalidations = 0;
  UINT menuChoice = 0;
};

// Every view member a dialog edits.
struct Settings {
  COLORREF crFore, crBack, crContour;
  double contourMin, contourMax, contourPitch;
  int contourColor;
  double angleX, angleY, angleZ;
  int meshBorder, meshFillStyle;
  double zMin, zMax;
  CString title, axisX, axisY, axisZ;
  double zoom, zScale, yScale;
  // Compares the doubles exactly, so a number the dialog turns into text must come back as the
  // very same double.
  bool operator==(const Settings&) const = default;
};

// Fills Settings by position, so this order must match the declaration. Two swapped doubles would
// still compile, and the unchanged cases would still pass.
Settings Take(const CVorlView& v) {
  return {v.m_crFore,        v.m_crBack,        v.m_crContour,   v.m_dContourMin, v.m_dContourMax,
          v.m_dContourPitch, v.m_bContourColor, v.m_dAngleX,     v.m_dAngleY,     v.m_dAngleZ,
          v.m_bMeshBorder,   v.m_nMeshFillStyle, v.m_dZMin,      v.m_dZMax,       v.m_strTitle,
          v.m_strAxisX,      v.m_strAxisY,      v.m_strAxisZ,    v.m_dZoom,       v.m_dZScale,
          v.m_dYScale};
}

// The id must belong to a QLineEdit, since the cast result is used unchecked. Text is decoded as
// UTF-8 for the Japanese titles.
void SetText(CDialog& d, int id, const char* text) {
  qobject_cast<QLineEdit*>(d.GetDlgItem(id))->setText(QString::fromUtf8(text));
}

struct Case {
  const char* name;
  UINT command;
  UINT templateId;
  bool pressOK;
  std::function<void(CDialog&)> edit;    // before OK or Cancel
  // Null means OK must leave the settings as they were. It is not applied when pressOK is false.
  std::function<void(Settings&)> expect;  // the change OK makes to the view
  // Runs before the snapshot, so its change is part of the baseline: the fill style case stores 7,
  // the snapshot holds 7, and expect then turns it into -1.
  std::function<void(CVorlView&)> prepare = nullptr;
};

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"colour OK unchanged", ID_SET_COLOR, IDD_SET_COLOR, true, nullptr, nullptr},
      {"colour chosen then OK", ID_SET_COLOR, IDD_SET_COLOR, true,
       [](CDialog& d) {
         // The hook answers in place of the colour picker, so it must be set before the click. The
         // three bytes differ, so a red and blue swap would give 0x030201 and fail.
         CColorDialog::SetHook([](COLORREF, COLORREF* c) {
           *c = 0x010203;
           return int(IDOK);
         });
         qobject_cast<QAbstractButton*>(d.GetDlgItem(IDC_COLOR_FORE))->click();
       },
       [](Settings& s) { s.crFore = 0x010203; }},
      {"colour chosen then Cancel", ID_SET_COLOR, IDD_SET_COLOR, false,
       [](CDialog& d) {
         CColorDialog::SetHook([](COLORREF, COLORREF* c) {
           *c = 0x010203;
           return int(IDOK);
         });
         // The picker itself is accepted here, but the outer dialog is then cancelled, so the new
         // colour must not reach the view.
         qobject_cast<QAbstractButton*>(d.GetDlgItem(IDC_COLOR_BACK))->click();
       },
       nullptr},
      {"contour OK unchanged", ID_SET_CONTOUR, IDD_CONTOUR, true, nullptr, nullptr},
      {"contour edited", ID_SET_CONTOUR, IDD_CONTOUR, true,
       [](CDialog& d) {
         SetText(d, IDC_CONTOUR_MIN, "1");
         SetText(d, IDC_CONTOUR_MAX, "2");
         SetText(d, IDC_CONTOUR_PITCH, "0.25");
         // A click toggles the box, so the 0 expected below relies on the view starting with this
         // option on.
         qobject_cast<QAbstractButton*>(d.GetDlgItem(IDC_CONTOUR_COLOR))->click();
       },
       [](Settings& s) {
         s.contourMin = 1;
         s.contourMax = 2;
         s.contourPitch = 0.25;
         s.contourColor = 0;
       }},
      {"angle OK unchanged", ID_SET_ANGLE, IDD_ANGLE, true, nullptr, nullptr},
      {"angle edited", ID_SET_ANGLE, IDD_ANGLE, true,
       [](CDialog& d) {
         SetText(d, IDC_ANGLE_X, "90");
         SetText(d, IDC_ANGLE_Y, "180");
         SetText(d, IDC_ANGLE_Z, "350");
       },
       [](Settings& s) {
         s.angleX = 90;
         s.angleY = 180;
         s.angleZ = 350;
       }},
      {"angle refused then Cancel", ID_SET_ANGLE, IDD_ANGLE, false,
       [](CDialog& d) {
         SetText(d, IDC_ANGLE_X, "90");
         SetText(d, IDC_ANGLE_Y, "abc");
         d.PressOK();  // stays open; X already exchanged into the dialog only
       },
       nullptr},
      {"mesh OK unchanged", ID_SET_MESH, IDD_MESH, true, nullptr, nullptr},
      {"mesh edited", ID_SET_MESH, IDD_MESH, true,
       [](CDialog& d) {
         qobject_cast<QAbstractButton*>(d.GetDlgItem(IDC_MESH_FILL_FLATSHADING))->click();
         qobject_cast<QAbstractButton*>(d.GetDlgItem(IDC_MESH_BORDER))->click();
         SetText(d, IDC_MESH_ZMIN, "1");
         SetText(d, IDC_MESH_ZMAX, "2");
       },
       [](Settings& s) {
         s.meshFillStyle = 3;
         s.meshBorder = 0;
         s.zMin = 1;
         s.zMax = 2;
       }},
      {"mesh stored fill style 7", ID_SET_MESH, IDD_MESH, true, nullptr,
       [](Settings& s) { s.meshFillStyle = -1; }, [](CVorlView& v) { v.m_nMeshFillStyle = 7; }},
      {"title OK unchanged", ID_SET_TITLE, IDD_TITLE, true, nullptr, nullptr},
      {"title edited", ID_SET_TITLE, IDD_TITLE, true,
       [](CDialog& d) {
         // An empty title must be stored as empty and replace the "grid.txt" set in init().
         SetText(d, IDC_TITLE_TEXT, "");
         SetText(d, IDC_TITLE_AXIS_X, "東西");
         SetText(d, IDC_TITLE_AXIS_Y, "南北");
         SetText(d, IDC_TITLE_AXIS_Z, "標高 m");
       },
       [](Settings& s) {
         s.title = "";
         s.axisX = "東西";
         s.axisY = "南北";
         s.axisZ = "標高 m";
       }},
      {"scale OK unchanged", ID_SET_SCALE, IDD_SCALE, true, nullptr, nullptr},
      {"scale edited", ID_SET_SCALE, IDD_SCALE, true,
       [](CDialog& d) {
         SetText(d, IDC_SCALE_ZOOM, "2");
         SetText(d, IDC_SCALE_ZSCALE, "3");
         SetText(d, IDC_SCALE_YSCALE, "1e-6");
       },
       [](Settings& s) {
         s.zoom = 2;
         s.zScale = 3;
         s.yScale = 1e-6;
       }},
      {"scale edited then Cancel", ID_SET_SCALE, IDD_SCALE, false,
       [](CDialog& d) { SetText(d, IDC_SCALE_ZOOM, "2"); }, nullptr},
  };
  return cases;
}

// The dialog the modal loop runs, if any.
CDialog* RunningDialog() {
  if (auto* d = qobject_cast<CDialog*>(QApplication::activeModalWidget())) return d;
  // Falls back to a visible top-level CDialog when the active modal widget is not one.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* d = qobject_cast<CDialog*>(w); d && d->isVisible()) return d;
  }
  return nullptr;
}

}  // namespace

// Qt Test calls init() and cleanup() around each data row, so every row gets a new view, while the
// document and host objects are reused.
class TestViewSettings : public QObject {
  Q_OBJECT
 private slots:
  void init();
  void cleanup();
  void command_data();
  void command();
  void contextMenuOpensTheScaleDialog();

 private:
  // Runs fn on the dialog once its modal loop runs; ends the dialog if fn leaves it open.
  void WhenModal(std::function<void(CDialog&)> fn);
  void Prepare();

  CVorlDoc m_doc;
  std::unique_ptr<CVorlView> m_pView;
  CountingHost m_host;
  QStringList m_messages;
  // Stays 0 when no dialog was found, which makes the template comparison in the tests fail.
  UINT m_nSeenTemplate = 0;
};

void TestViewSettings::init() {
  m_messages.clear();
  // Records the text and answers OK at once, so a message raised during a test cannot block it.
  AfxSetMessageBoxHook([this](const CString& text, UINT) {
    m_messages << QString::fromStdString(text);
    return IDOK;
  });
  m_pView = std::make_unique<CVorlView>();
  // Assigning over the member resets both the redraw count and the menu choice from the previous
  // row.
  m_host = CountingHost();
  m_pView->m_pDocument = &m_doc;
  m_pView->m_pHost = &m_host;
  m_pView->m_dZMin = -3.5;
  m_pView->m_dZMax = 12.0;
  m_pView->m_dContourMin = -3.5;
  m_pView->m_dContourMax = 12.0;
  // A tenth of the 15.5 range. 1.55 has no exact binary form, so the unchanged contour case also
  // checks the round trip through text.
  m_pView->m_dContourPitch = 1.55;
  m_pView->m_strTitle = "grid.txt";
  m_nSeenTemplate = 0;
}

void TestViewSettings::cleanup() {
  CColorDialog::SetHook({});
  // The hook captures this, so it must not outlive the test object.
  AfxSetMessageBoxHook({});
  QVERIFY(!RunningDialog());
}

void TestViewSettings::WhenModal(std::function<void(CDialog&)> fn) {
  // The zero timer fires once an event loop runs, which is the dialog's own modal loop. WhenModal
  // must therefore be called before the command that opens the dialog, as that call blocks.
  QTimer::singleShot(0, this, [this, fn] {
    CDialog* d = RunningDialog();
    if (!d) return;
    m_nSeenTemplate = d->GetTemplateID();
    fn(*d);
    // Without this, a dialog that refused OK would keep its modal loop running and the command
    // would never return.
    if (d->isVisible()) d->EndDialog(IDCANCEL);
  });
}

void TestViewSettings::command_data() {
  QTest::addColumn<int>("index");
  // Rows carry only an index into Cases(), so Case need not be a type that Qt's test data can
  // store.
  for (std::size_t i = 0; i < Cases().size(); ++i) QTest::newRow(Cases()[i].name) << int(i);
}

void TestViewSettings::command() {
  QFETCH(int, index);
  const Case& c = Cases()[std::size_t(index)];
  if (c.prepare) c.prepare(*m_pView);
  // Taken after prepare and before the command, so expected is the starting state plus the change
  // OK should make.
  Settings expected = Take(*m_pView);
  if (c.pressOK && c.expect) c.expect(expected);

  WhenModal([&c](CDialog& d) {
    if (c.edit) c.edit(d);
    if (c.pressOK)
      d.PressOK();
    else
      d.PressCancel();
  });
  // Returns only after the dialog has closed, so the checks below see the final state.
  QVERIFY(m_pView->OnCmdMsg(c.command, nullptr));

  QCOMPARE(m_nSeenTemplate, c.templateId);
  QVERIFY(Take(*m_pView) == expected);
  // OK asks for exactly one redraw even when nothing was edited; Cancel asks for none.
  QCOMPARE(m_host.invalidations, c.pressOK ? 1 : 0);
}

void TestViewSettings::contextMenuOpensTheScaleDialog() {
  m_host.menuChoice = ID_SET_SCALE;
  const Settings before = Take(*m_pView);
  WhenModal([](CDialog& d) {
    // A failed compare returns from this lambda only, skipping PressCancel; WhenModal then ends
    // the dialog.
    QCOMPARE(d.windowTitle(), QStringLiteral("Scale"));
    d.PressCancel();
  });
  // The host hands back ID_SET_SCALE as the menu choice, so this one call goes through the menu
  // and the modal dialog before it returns.
  m_pView->OnRButtonDown(0, CPoint(10, 10));
  QCOMPARE(m_nSeenTemplate, UINT(IDD_SCALE));
  QVERIFY(Take(*m_pView) == before);
  QCOMPARE(m_host.invalidations, 0);
}

QTEST_MAIN(TestViewSettings)
#include "tst_viewsettings.moc"
