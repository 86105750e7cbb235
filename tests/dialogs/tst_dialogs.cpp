// The six settings dialogs, driven through their controls without a modal loop.
#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <array>
#include <memory>

#include "dialogs/CAngleDlg.h"
#include "dialogs/CColorDialog.h"
#include "dialogs/CColorDlg.h"
#include "dialogs/CContourDlg.h"
#include "dialogs/CMeshDlg.h"
#include "dialogs/CScaleDlg.h"
#include "dialogs/CTitleDlg.h"
#include "dialogs/DataExchange.h"
#include "platform/MessageBox.h"
#include "res/Resource.h"

namespace {

// Drives the settings dialogs from the outside: a test fills a dialog's public members, calls
// Create(), which loads them into the controls, then types or clicks, presses OK or Cancel, and
// checks the end result and the members. Members have to be set before Create(), because later
// changes would not be what the controls were loaded with. Edit and Button find a control by its
// resource ID. Message boxes and the colour chooser would wait for a user, so hooks answer for
// them; init installs the message hook, which fills m_messages, and cleanup removes both hooks.
QLineEdit* Edit(const CDialog& dlg, int id) { return qobject_cast<QLineEdit*>(dlg.GetDlgItem(id)); }
// Push buttons, check boxes and radio buttons all derive from QAbstractButton, so one lookup
// serves them all. A control of another kind gives null.
QAbstractButton* Button(const CDialog& dlg, int id) {
  return qobject_cast<QAbstractButton*>(dlg.GetDlgItem(id));
}

// Expected when the text of a field is refused as a number, in contrast to Range, which is for a
// number outside its bounds.
const QString kNumber = QStringLiteral("数字を入力してください。");
// The bounds are text and must be spelled as the message shows them: the lower scale bound is
// "1e-06", not "1e-6".
QString Range(const char* lo, const char* hi) {
  return QStringLiteral("%1 から %2 までの数字を入力してください。").arg(lo, hi);
}
// The message speaks of characters, but the limit counts bytes: 64 full-width characters already
// fill it.
const QString kMaxChars = QStringLiteral("128 文字以内で入力してください。");

// A dialog whose members are three doubles exchanged with three edits.
struct NumberDialog {
  // Owns the dialog. The pointers in members lead into this object, so they are good only while it
  // lives.
  std::unique_ptr<CDialog> dlg;
  // Runs parallel to edits: members[i] is exchanged with edits[i], and the table rows list texts
  // and values in the same order.
  std::array<double*, 3> members;
  std::array<int, 3> edits;
};

// Builds the derived dialog first, because its members can be reached only through that type, and
// then keeps it as a CDialog. The dialog is returned without Create(), so that the caller can
// still set the members.
NumberDialog MakeNumberDialog(int templateId) {
  NumberDialog n;
  switch (templateId) {
    case IDD_ANGLE: {
      auto* d = new CAngleDlg;
      n.members = {&d->m_dAngleX, &d->m_dAngleY, &d->m_dAngleZ};
      n.edits = {IDC_ANGLE_X, IDC_ANGLE_Y, IDC_ANGLE_Z};
      n.dlg.reset(d);
      break;
    }
    case IDD_SCALE: {
      auto* d = new CScaleDlg;
      n.members = {&d->m_dZoom, &d->m_dZScale, &d->m_dYScale};
      n.edits = {IDC_SCALE_ZOOM, IDC_SCALE_ZSCALE, IDC_SCALE_YSCALE};
      n.dlg.reset(d);
      break;
    }
    // Every ID other than the two above ends up here, so another template needs its own case or
    // its rows would drive the contour dialog.
    default: {
      auto* d = new CContourDlg;
      n.members = {&d->m_dContourMin, &d->m_dContourMax, &d->m_dContourPitch};
      n.edits = {IDC_CONTOUR_MIN, IDC_CONTOUR_MAX, IDC_CONTOUR_PITCH};
      n.dlg.reset(d);
      break;
    }
  }
  // The dialog stays where it is on the heap when n is returned, so the pointers in members remain
  // valid.
  return n;
}

}  // namespace

class TestDialogs : public QObject {
  Q_OBJECT
 private slots:
  // Qt Test calls init and cleanup around each test function, and around each row of a
  // table-driven one, so no message or hook carries over from row to row.
  void init();
  void cleanup();

  void layout_data();
  void layout();
  void tabOrder_data();
  void tabOrder();
  void fonts();

  void numberFields_data();
  void numberFields();
  void valuesShowWithFifteenDigits();
  void outOfRangeMembersStillShow();
  void cancelExchangesNothing();
  void escapeCancelsAndEnterPressesOK();
  void laterOKExchangesEverythingAgain();

  void contourCheckBox_data();
  void contourCheckBox();
  void indeterminateBoxBecomesTwoState();

  void meshBounds_data();
  void meshBounds();
  void meshFillStyle_data();
  void meshFillStyle();
  void meshBorder();

  void titleExchange_data();
  void titleExchange();
  void titleEditRefusesInputBeyond128Bytes();
  void overlongStoredTitleCanBeShortened();

  void colourChooserRepaintsTheSwatch();
  void cancelledChooserChangesNothing();
  void contourColourSelect();

 private:
  // Texts of the message boxes since init, in order. Tests compare the whole list, so an
  // unexpected second box fails as well.
  QStringList m_messages;
};

void TestDialogs::init() {
  m_messages.clear();
  // Returning IDOK stands for the user closing the box, so PressOK() comes back at once and the
  // test can go on.
  AfxSetMessageBoxHook([this](const CString& text, UINT) {
    m_messages << QString::fromStdString(text);
    return IDOK;
  });
}

void TestDialogs::cleanup() {
  // Runs even when a test returned early at a failed check. A chooser hook may capture locals of
  // its test by reference, so it must not outlive that test.
  CColorDialog::SetHook({});
  AfxSetMessageBoxHook({});
  // The dialogs are locals of the tests and already destroyed here, so a top-level widget that is
  // still visible was left behind by something else.
  for (QWidget* w : QApplication::topLevelWidgets())
    QVERIFY2(!w->isVisible(), "a window was left open");
}

// ---- layout ----

void TestDialogs::layout_data() {
  QTest::addColumn<int>("templateId");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QSize>("size");
  // One control is checked for each template. Its rectangle, like the size of the dialog, is in
  // dialog units and is converted to pixels in layout().
  QTest::addColumn<int>("controlId");
  QTest::addColumn<QRect>("controlRect");
  QTest::addColumn<QString>("controlText");

  // A value streamed into a row must have exactly the type of its column, hence the casts of the
  // IDs to int.
  QTest::newRow("Set Color") << int(IDD_SET_COLOR) << "Set Color" << QSize(179, 50)
                             << int(IDC_COLOR_BACK) << QRect(7, 28, 75, 15) << "Back";
  QTest::newRow("Contour") << int(IDD_CONTOUR) << "Contour" << QSize(172, 80)
                           << int(IDC_CONTOUR_SELECT) << QRect(76, 59, 36, 14) << "Select";
  // The empty text is only a filler: layout() compares texts for buttons, and this control is an
  // edit.
  QTest::newRow("Angle") << int(IDD_ANGLE) << "Angle" << QSize(123, 50) << int(IDC_ANGLE_Z)
                         << QRect(25, 35, 50, 12) << "";
  QTest::newRow("Mesh") << int(IDD_MESH) << "Mesh" << QSize(160, 133)
                        << int(IDC_MESH_FILL_FLATSHADING) << QRect(13, 59, 71, 12)
                        << "Flat Shading";
  QTest::newRow("Title") << int(IDD_TITLE) << "Title" << QSize(231, 126) << int(IDC_TITLE_AXIS_Z)
                         << QRect(30, 95, 125, 15) << "";
  QTest::newRow("Scale") << int(IDD_SCALE) << "Scale" << QSize(174, 60) << int(IDCANCEL)
                         << QRect(117, 25, 50, 15) << "Cancel";
}

void TestDialogs::layout() {
  QFETCH(int, templateId);
  QFETCH(QString, caption);
  QFETCH(QSize, size);
  QFETCH(int, controlId);
  QFETCH(QRect, controlRect);
  QFETCH(QString, controlText);

  // The base class is enough here, since the checks concern what the template gives and not the
  // members of a derived dialog.
  CDialog dlg(templateId);
  QVERIFY(dlg.Create());
  QCOMPARE(dlg.windowTitle(), caption);
  // Dialog units through the font's average character width and height.
  const QFontMetrics fm(dlg.font());
  // Average width of the 52 letters, rounded to the nearest pixel. A total of 390 gives 390 / 26 =
  // 15 for two letters, then (15 + 1) / 2 = 8 for one; the exact average is 7.5.
  const int avg = (fm.horizontalAdvance(
                       QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) /
                       26 +
                   1) /
                  2;
  // A horizontal unit is a quarter of the average width and a vertical one an eighth of the
  // height. With 40 units both divisions come out even, at 10 widths and 5 heights, so rounding
  // plays no part.
  QCOMPARE(dlg.DialogUnitsToPixelsX(40), 40 * avg / 4);
  QCOMPARE(dlg.DialogUnitsToPixelsY(40), 40 * fm.height() / 8);
  QCOMPARE(dlg.size(),
           QSize(dlg.DialogUnitsToPixelsX(size.width()), dlg.DialogUnitsToPixelsY(size.height())));

  QWidget* w = dlg.GetDlgItem(controlId);
  QVERIFY(w);
  // Position and size are converted separately. The right edge is thus the rounded x plus the
  // rounded width, which can differ by a pixel from converting x + width in one go.
  QCOMPARE(w->geometry(), QRect(dlg.DialogUnitsToPixelsX(controlRect.x()),
                                dlg.DialogUnitsToPixelsY(controlRect.y()),
                                dlg.DialogUnitsToPixelsX(controlRect.width()),
                                dlg.DialogUnitsToPixelsY(controlRect.height())));
  if (auto* b = qobject_cast<QAbstractButton*>(w)) QCOMPARE(b->text(), controlText);

  auto* ok = qobject_cast<QPushButton*>(dlg.GetDlgItem(IDOK));
  auto* cancel = qobject_cast<QPushButton*>(dlg.GetDlgItem(IDCANCEL));
  QVERIFY(ok && cancel);
  // The default button is the one Enter presses, which escapeCancelsAndEnterPressesOK relies on.
  QVERIFY(ok->isDefault());
  QVERIFY(!cancel->isDefault());
  QCOMPARE(ok->text(), QStringLiteral("OK"));
}

void TestDialogs::tabOrder_data() {
  QTest::addColumn<int>("templateId");
  QTest::addColumn<QList<int>>("order");
  // Each list starts with the control that has the focus when the dialog opens. Contour, Mesh and
  // Title open on OK, the other three on their first own control.
  QTest::newRow("Set Color") << int(IDD_SET_COLOR)
                             << QList<int>{IDC_COLOR_FORE, IDC_COLOR_BACK, IDOK, IDCANCEL};
  QTest::newRow("Contour") << int(IDD_CONTOUR)
                           << QList<int>{IDOK,
                                         IDCANCEL,
                                         IDC_CONTOUR_MIN,
                                         IDC_CONTOUR_MAX,
                                         IDC_CONTOUR_PITCH,
                                         IDC_CONTOUR_COLOR,
                                         IDC_CONTOUR_SELECT};
  QTest::newRow("Angle") << int(IDD_ANGLE)
                         << QList<int>{IDC_ANGLE_X, IDC_ANGLE_Y, IDC_ANGLE_Z, IDOK, IDCANCEL};
  // The four fill buttons are separate tab stops here, not one stop for the group.
  QTest::newRow("Mesh") << int(IDD_MESH)
                        << QList<int>{IDOK,
                                      IDCANCEL,
                                      IDC_MESH_FILL_NONE,
                                      IDC_MESH_FILL_BACKGROUND,
                                      IDC_MESH_FILL_FULLCOLOR,
                                      IDC_MESH_FILL_FLATSHADING,
                                      IDC_MESH_BORDER,
                                      IDC_MESH_ZMIN,
                                      IDC_MESH_ZMAX};
  QTest::newRow("Title") << int(IDD_TITLE) << QList<int>{IDOK,
                                                         IDCANCEL,
                                                         IDC_TITLE_TEXT,
                                                         IDC_TITLE_AXIS_X,
                                                         IDC_TITLE_AXIS_Y,
                                                         IDC_TITLE_AXIS_Z};
  QTest::newRow("Scale") << int(IDD_SCALE)
                         << QList<int>{IDC_SCALE_ZOOM, IDC_SCALE_ZSCALE, IDC_SCALE_YSCALE, IDOK,
                                       IDCANCEL};
}

void TestDialogs::tabOrder() {
  QFETCH(int, templateId);
  QFETCH(QList<int>, order);
  CDialog dlg(templateId);
  QVERIFY(dlg.Create());
  // The focus starts on the first tab stop.
  QCOMPARE(dlg.focusWidget(), dlg.GetDlgItem(order.first()));
  QList<int> seen;
  QWidget* w = dlg.GetDlgItem(order.first());
  // The focus chain is a ring, so the walk goes once round and ends on the widget it began with;
  // the test comes last because the two are equal at the start.
  do {
    for (int id : order) {
      // Widgets outside the list, such as labels, are passed over, and a listed one counts only if
      // Tab can reach it. The & binds tighter than &&, so the policy bit is tested on its own.
      if (dlg.GetDlgItem(id) == w && w->focusPolicy() & Qt::TabFocus) seen << id;
    }
    w = w->nextInFocusChain();
  } while (w != dlg.GetDlgItem(order.first()));
  QCOMPARE(seen, order);
}

void TestDialogs::fonts() {
  CAngleDlg angle;
  QVERIFY(angle.Create());
  QCOMPARE(angle.font().pointSize(), 10);
  QCOMPARE(angle.font().families().first(), QStringLiteral("MS Serif"));
  const QString serif = QFontInfo(angle.font()).family();
  // families() gives the face that was asked for, QFontInfo the one the system supplied. A
  // substitute is accepted as long as it is a serif face by name.
  QVERIFY2(serif.contains("Serif") || serif == "MS Serif", qPrintable(serif));

  CTitleDlg title;
  QVERIFY(title.Create());
  QCOMPARE(title.font().pointSize(), 10);
  QCOMPARE(title.font().families().first(), QStringLiteral("ＭＳ 明朝"));
  const QString mincho = QFontInfo(title.font()).family();
  // The same face can report its name in Latin or in Japanese letters, so either spelling will do.
  QVERIFY2(mincho.contains("Mincho") || mincho.contains("明朝"), qPrintable(mincho));
}

// ---- number fields: Angle, Scale, Contour ----

void TestDialogs::numberFields_data() {
  QTest::addColumn<int>("templateId");
  // Typed into the three edits in the order of NumberDialog::edits.
  QTest::addColumn<QStringList>("texts");
  QTest::addColumn<int>("failingId");  // 0: accepted
  QTest::addColumn<QString>("message");
  QTest::addColumn<QList<double>>("values");  // members afterwards

  // The members start as 10, 20, 30.
  QTest::newRow("angle 360 accepted") << int(IDD_ANGLE) << QStringList{"360", "0", " 22.5 "} << 0
                                      << "" << QList<double>{360, 0, 22.5};
  // The value is stored before its range is checked, so X holds the refused 360.5. The exchange
  // stops there and Y and Z keep 20 and 30.
  QTest::newRow("angle 360.5 refused")
      << int(IDD_ANGLE) << QStringList{"360.5", "0", "0"} << int(IDC_ANGLE_X) << Range("0", "360")
      << QList<double>{360.5, 20, 30};
  // Text that is no number never reaches the member, so X stays at 10, unlike in the row above.
  QTest::newRow("angle abc refused") << int(IDD_ANGLE) << QStringList{"abc", "0", "0"}
                                     << int(IDC_ANGLE_X) << kNumber << QList<double>{10, 20, 30};
  // The 400 for Z is out of range too, but only the first failure is reported, and the valid 12
  // for Y is not taken either.
  QTest::newRow("angle stops at the first failure")
      << int(IDD_ANGLE) << QStringList{"abc", "12", "400"} << int(IDC_ANGLE_X) << kNumber
      << QList<double>{10, 20, 30};
  // X has been taken as 45 and is not put back when Y fails after it.
  QTest::newRow("angle earlier fields already taken")
      << int(IDD_ANGLE) << QStringList{"45", "-0.5", "90"} << int(IDC_ANGLE_Y) << Range("0", "360")
      << QList<double>{45, -0.5, 30};
  QTest::newRow("angle Z refused")
      << int(IDD_ANGLE) << QStringList{"0", "0", "1e3"} << int(IDC_ANGLE_Z) << Range("0", "360")
      << QList<double>{0, 0, 1000};
  // ParseDialogDouble refuses a zero that does not start with "0", so this brings the number
  // message although 0 itself is in range.
  QTest::newRow("angle negative zero is no number")
      << int(IDD_ANGLE) << QStringList{"-0", "0", "0"} << int(IDC_ANGLE_X) << kNumber
      << QList<double>{10, 20, 30};

  // "0" does parse, so it gets as far as the range check and is stored, whereas the empty field
  // further down fails as no number.
  QTest::newRow("scale 0 refused")
      << int(IDD_SCALE) << QStringList{"0", "1", "1"} << int(IDC_SCALE_ZOOM)
      << Range("1e-06", "1000000") << QList<double>{0, 20, 30};
  QTest::newRow("scale 1000001 refused")
      << int(IDD_SCALE) << QStringList{"1000001", "1", "1"} << int(IDC_SCALE_ZOOM)
      << Range("1e-06", "1000000") << QList<double>{1000001, 20, 30};
  // Both bounds belong to the range, and "1e-6" and "0.000001" give the same value.
  QTest::newRow("scale bounds accepted")
      << int(IDD_SCALE) << QStringList{"1e-6", "1000000", "0.000001"} << 0 << ""
      << QList<double>{1e-6, 1000000, 1e-6};
  QTest::newRow("scale Zscale refused")
      << int(IDD_SCALE) << QStringList{"1", "0", "1"} << int(IDC_SCALE_ZSCALE)
      << Range("1e-06", "1000000") << QList<double>{1, 0, 30};
  QTest::newRow("scale Yscale refused")
      << int(IDD_SCALE) << QStringList{"1", "1", "1000001"} << int(IDC_SCALE_YSCALE)
      << Range("1e-06", "1000000") << QList<double>{1, 1, 1000001};
  QTest::newRow("scale empty refused")
      << int(IDD_SCALE) << QStringList{"", "1", "1"} << int(IDC_SCALE_ZOOM) << kNumber
      << QList<double>{10, 20, 30};

  QTest::newRow("contour pitch 0 accepted")
      << int(IDD_CONTOUR) << QStringList{"-5", "5", "0"} << 0 << "" << QList<double>{-5, 5, 0};
  // Pitch 0 is the lowest value allowed, so the first refused values are the negative ones.
  QTest::newRow("contour negative pitch refused")
      << int(IDD_CONTOUR) << QStringList{"-5", "5", "-1"} << int(IDC_CONTOUR_PITCH)
      << Range("0", "1000000") << QList<double>{-5, 5, -1};
  QTest::newRow("contour pitch above 1000000 refused")
      << int(IDD_CONTOUR) << QStringList{"0", "1", "1000000.5"} << int(IDC_CONTOUR_PITCH)
      << Range("0", "1000000") << QList<double>{0, 1, 1000000.5};
  // The contour dialog does not compare its minimum with its maximum; the mesh dialog does, in
  // meshBounds.
  QTest::newRow("contour min above max accepted")
      << int(IDD_CONTOUR) << QStringList{"5", "1", "0.5"} << 0 << "" << QList<double>{5, 1, 0.5};
  // Only the pitch has a range. Minimum and maximum merely have to be numbers, and 1000000 is the
  // highest pitch allowed.
  QTest::newRow("contour unbounded min")
      << int(IDD_CONTOUR) << QStringList{"-1e300", "1e300", "1000000"} << 0 << ""
      << QList<double>{-1e300, 1e300, 1000000};
  QTest::newRow("contour max no number")
      << int(IDD_CONTOUR) << QStringList{"1", "x", "1"} << int(IDC_CONTOUR_MAX) << kNumber
      << QList<double>{1, 20, 30};
}

void TestDialogs::numberFields() {
  QFETCH(int, templateId);
  QFETCH(QStringList, texts);
  QFETCH(int, failingId);
  QFETCH(QString, message);
  QFETCH(QList<double>, values);

  NumberDialog n = MakeNumberDialog(templateId);
  *n.members[0] = 10;
  *n.members[1] = 20;
  *n.members[2] = 30;
  // Create() loads the members into the edits, so the 10, 20 and 30 have to be in place by now;
  // the texts set below then replace them.
  QVERIFY(n.dlg->Create());
  // Without this the dialog would be invisible from the start, and the check that OK closed it
  // would say nothing.
  n.dlg->show();
  for (int i = 0; i < 3; ++i) Edit(*n.dlg, n.edits[std::size_t(i)])->setText(texts[i]);
  n.dlg->PressOK();

  if (failingId == 0) {
    QCOMPARE(m_messages, QStringList());
    QCOMPARE(n.dlg->GetEndResult(), int(IDOK));
    QVERIFY(!n.dlg->isVisible());
  } else {
    QCOMPARE(m_messages, QStringList{message});
    // The result stays 0 as long as the dialog has not ended.
    QCOMPARE(n.dlg->GetEndResult(), 0);
    QVERIFY(n.dlg->isVisible());
    QLineEdit* failing = Edit(*n.dlg, failingId);
    QCOMPARE(n.dlg->focusWidget(), failing);
    // The whole text is selected, so that the next key typed replaces it. For an empty field both
    // sides are empty.
    QCOMPARE(failing->selectedText(), failing->text());
    for (int i = 0; i < 3; ++i)
      QCOMPARE(Edit(*n.dlg, n.edits[std::size_t(i)])->text(), texts[i]);  // as typed
    n.dlg->PressCancel();
  }
  // Read after Cancel in the refused rows: cancelling does not undo what the failed OK stored,
  // such as the 360.5 in X.
  for (int i = 0; i < 3; ++i) QCOMPARE(*n.members[i], values[i]);
}

void TestDialogs::valuesShowWithFifteenDigits() {
  CAngleDlg dlg;
  dlg.m_dAngleX = 337.5;
  dlg.m_dAngleY = 0.1;
  // Needs more than 15 digits, so the edit shows a shortened value.
  dlg.m_dAngleZ = 1.0 / 3.0;
  QVERIFY(dlg.Create());
  QCOMPARE(Edit(dlg, IDC_ANGLE_X)->text(), QStringLiteral("337.5"));
  QCOMPARE(Edit(dlg, IDC_ANGLE_Y)->text(), QStringLiteral("0.1"));
  QCOMPARE(Edit(dlg, IDC_ANGLE_Z)->text(), QStringLiteral("0.333333333333333"));
  // The initial edit has its text selected.
  QCOMPARE(Edit(dlg, IDC_ANGLE_X)->selectedText(), QStringLiteral("337.5"));
  // OK reads the edits back even when nothing was typed, so the member takes the value of the text
  // shown and not the one it was given.
  dlg.PressOK();
  QCOMPARE(dlg.GetEndResult(), int(IDOK));
  QCOMPARE(dlg.m_dAngleX, 337.5);
  QCOMPARE(dlg.m_dAngleY, 0.1);
  QCOMPARE(dlg.m_dAngleZ, 0.333333333333333);  // what the edit showed
}

void TestDialogs::outOfRangeMembersStillShow() {
  CScaleDlg dlg;
  dlg.m_dZoom = 0.0;
  dlg.m_dZScale = 5e6;
  dlg.m_dYScale = 1.0;
  QVERIFY(dlg.Create());
  // Loading does not check ranges. The values 0 and 5000000 both lie outside them and yet appear
  // without a message.
  QCOMPARE(m_messages, QStringList());
  QCOMPARE(Edit(dlg, IDC_SCALE_ZOOM)->text(), QStringLiteral("0"));
  QCOMPARE(Edit(dlg, IDC_SCALE_ZSCALE)->text(), QStringLiteral("5000000"));
  dlg.PressOK();
  // Zoom fails first and ends the exchange, so there is one message although Zscale is out of
  // range too.
  QCOMPARE(m_messages, QStringList{Range("1e-06", "1000000")});
  dlg.PressCancel();
}

void TestDialogs::cancelExchangesNothing() {
  CAngleDlg dlg;
  dlg.m_dAngleX = 10;
  dlg.m_dAngleY = 20;
  dlg.m_dAngleZ = 30;
  QVERIFY(dlg.Create());
  // OK would refuse this text, so the empty message list below shows that Cancel does not even
  // look at it.
  Edit(dlg, IDC_ANGLE_X)->setText("abc");
  Edit(dlg, IDC_ANGLE_Y)->setText("90");
  dlg.PressCancel();
  QCOMPARE(dlg.GetEndResult(), int(IDCANCEL));
  QCOMPARE(m_messages, QStringList());
  QCOMPARE(dlg.m_dAngleX, 10.0);
  QCOMPARE(dlg.m_dAngleY, 20.0);
}

void TestDialogs::escapeCancelsAndEnterPressesOK() {
  {
    CScaleDlg dlg;
    dlg.m_dZoom = dlg.m_dZScale = dlg.m_dYScale = 1.0;
    QVERIFY(dlg.Create());
    dlg.show();
    // The key is sent to the edit and not to the dialog, as it would be while typing, so the edit
    // has to let it through.
    QTest::keyClick(Edit(dlg, IDC_SCALE_ZOOM), Qt::Key_Escape);
    QCOMPARE(dlg.GetEndResult(), int(IDCANCEL));
  }
  {
    CScaleDlg dlg;
    // All three values must be in range, or Enter would bring up the range message and leave the
    // dialog open.
    dlg.m_dZoom = dlg.m_dZScale = dlg.m_dYScale = 1.0;
    QVERIFY(dlg.Create());
    dlg.show();
    Edit(dlg, IDC_SCALE_ZSCALE)->setText("2");
    QTest::keyClick(Edit(dlg, IDC_SCALE_ZSCALE), Qt::Key_Return);
    QCOMPARE(dlg.GetEndResult(), int(IDOK));
    QCOMPARE(dlg.m_dZScale, 2.0);
  }
  {
    // The close box.
    CScaleDlg dlg;
    QVERIFY(dlg.Create());
    dlg.show();
    // Ends the dialog as Cancel does, so the values in the fields do not matter here.
    dlg.close();
    QCOMPARE(dlg.GetEndResult(), int(IDCANCEL));
  }
}

void TestDialogs::laterOKExchangesEverythingAgain() {
  CAngleDlg dlg;
  dlg.m_dAngleX = 10;
  dlg.m_dAngleY = 20;
  dlg.m_dAngleZ = 30;
  QVERIFY(dlg.Create());
  dlg.show();
  Edit(dlg, IDC_ANGLE_X)->setText("400");
  Edit(dlg, IDC_ANGLE_Y)->setText("50");
  dlg.PressOK();
  QCOMPARE(dlg.GetEndResult(), 0);
  Edit(dlg, IDC_ANGLE_X)->setText("40");
  // Starts over from the first field. The failed OK had stopped at X, so the 50 in Y is taken only
  // now.
  dlg.PressOK();
  QCOMPARE(dlg.GetEndResult(), int(IDOK));
  QCOMPARE(dlg.m_dAngleX, 40.0);
  QCOMPARE(dlg.m_dAngleY, 50.0);
  QCOMPARE(dlg.m_dAngleZ, 30.0);
}

// ---- check box ----

void TestDialogs::contourCheckBox_data() {
  QTest::addColumn<int>("stored");
  QTest::addColumn<int>("shown");   // Qt::CheckState
  QTest::addColumn<int>("member");  // after loading
  QTest::newRow("clear") << 0 << int(Qt::Unchecked) << 0;
  QTest::newRow("marked") << 1 << int(Qt::Checked) << 1;
  QTest::newRow("indeterminate") << 2 << int(Qt::PartiallyChecked) << 2;
  // Values other than 0, 1 and 2 show as clear, and loading writes that 0 back into the member.
  QTest::newRow("3 shows as 0") << 3 << int(Qt::Unchecked) << 0;
  QTest::newRow("-1 shows as 0") << -1 << int(Qt::Unchecked) << 0;
}

void TestDialogs::contourCheckBox() {
  QFETCH(int, stored);
  QFETCH(int, shown);
  QFETCH(int, member);
  CContourDlg dlg;
  dlg.m_bContourColor = stored;
  QVERIFY(dlg.Create());
  auto* box = qobject_cast<QCheckBox*>(dlg.GetDlgItem(IDC_CONTOUR_COLOR));
  QVERIFY(box);
  QCOMPARE(int(box->checkState()), shown);
  // Checked before OK, because it is Create() that already replaces a value the box cannot show.
  QCOMPARE(dlg.m_bContourColor, member);
  // Stores the state of the box, so an indeterminate box that was never clicked keeps its 2.
  dlg.PressOK();
  QCOMPARE(dlg.GetEndResult(), int(IDOK));
  QCOMPARE(dlg.m_bContourColor, member);
}

void TestDialogs::indeterminateBoxBecomesTwoState() {
  CContourDlg dlg;
  dlg.m_bContourColor = 2;
  QVERIFY(dlg.Create());
  dlg.show();
  auto* box = qobject_cast<QCheckBox*>(dlg.GetDlgItem(IDC_CONTOUR_COLOR));
  box->click();
  QCOMPARE(box->checkState(), Qt::Checked);
  box->click();
  QCOMPARE(box->checkState(), Qt::Unchecked);
  // This click tells the two kinds of box apart: a three-state QCheckBox would go from Unchecked
  // to PartiallyChecked.
  box->click();
  QCOMPARE(box->checkState(), Qt::Checked);
  dlg.PressOK();
  QCOMPARE(dlg.m_bContourColor, 1);
}

// ---- Mesh ----

void TestDialogs::meshBounds_data() {
  QTest::addColumn<QString>("zMin");
  QTest::addColumn<QString>("zMax");
  QTest::addColumn<bool>("closes");
  QTest::addColumn<QString>("message");
  QTest::newRow("min below max") << "1"
                                 << "2" << true << "";
  // The minimum must lie strictly below the maximum, so equal values are refused.
  QTest::newRow("equal") << "1"
                         << "1" << false << "Failar Z Min or Z Max";
  QTest::newRow("min above max") << "3"
                                 << "-2" << false << "Failar Z Min or Z Max";
  // The bounds are compared only after every field has been read, so a text that is no number
  // brings its own message and nothing else.
  QTest::newRow("no number first") << "abc"
                                   << "2" << false << kNumber;
  QTest::newRow("unbounded") << "-1e300"
                             << "1e300" << true << "";
}

void TestDialogs::meshBounds() {
  QFETCH(QString, zMin);
  QFETCH(QString, zMax);
  QFETCH(bool, closes);
  QFETCH(QString, message);
  CMeshDlg dlg;
  dlg.m_bMeshBorder = 1;
  dlg.m_nMeshFillStyle = 0;
  dlg.m_dZMin = 0;
  dlg.m_dZMax = 10;
  QVERIFY(dlg.Create());
  dlg.show();
  Edit(dlg, IDC_MESH_ZMIN)->setText(zMin);
  Edit(dlg, IDC_MESH_ZMAX)->setText(zMax);
  // Neither kind of failure sends the focus to this button, so it shows whether the failed OK
  // moved the focus or left it where it was.
  QWidget* focusBefore = Button(dlg, IDC_MESH_FILL_BACKGROUND);
  focusBefore->setFocus();
  dlg.PressOK();
  if (closes) {
    QCOMPARE(m_messages, QStringList());
    QCOMPARE(dlg.GetEndResult(), int(IDOK));
    double lo = 0, hi = 0;
    // The expected values come from the same parser, which spares the table two further columns.
    QVERIFY(ParseDialogDouble(zMin.toStdString(), lo) && ParseDialogDouble(zMax.toStdString(), hi));
    QCOMPARE(dlg.m_dZMin, lo);
    QCOMPARE(dlg.m_dZMax, hi);
  } else {
    QCOMPARE(m_messages, QStringList{message});
    QCOMPARE(dlg.GetEndResult(), 0);
    QVERIFY(dlg.isVisible());
    if (message == kNumber)
      QCOMPARE(dlg.focusWidget(), Edit(dlg, IDC_MESH_ZMIN));
    else
      QCOMPARE(dlg.focusWidget(), focusBefore);  // its own check leaves the focus alone
    dlg.PressCancel();
  }
}

void TestDialogs::meshFillStyle_data() {
  QTest::addColumn<int>("stored");
  QTest::addColumn<int>("checkedId");  // 0: no button down
  QTest::addColumn<int>("clickId");    // 0: no click
  QTest::addColumn<int>("readBack");
  QTest::newRow("none") << 0 << int(IDC_MESH_FILL_NONE) << 0 << 0;
  QTest::newRow("flat shading") << 3 << int(IDC_MESH_FILL_FLATSHADING) << 0 << 3;
  // A stored value without a button leaves all four up, and OK then reads back -1 whatever the
  // value was.
  QTest::newRow("7 selects nothing") << 7 << 0 << 0 << -1;
  QTest::newRow("-1 selects nothing") << -1 << 0 << 0 << -1;
  QTest::newRow("7 then full colour") << 7 << 0 << int(IDC_MESH_FILL_FULLCOLOR) << 2;
  QTest::newRow("background to flat shading")
      << 1 << int(IDC_MESH_FILL_BACKGROUND) << int(IDC_MESH_FILL_FLATSHADING) << 3;
  // Clicking the button that is already down must leave it down; a plain toggle would release it
  // and read back -1.
  QTest::newRow("click on the pressed one")
      << 2 << int(IDC_MESH_FILL_FULLCOLOR) << int(IDC_MESH_FILL_FULLCOLOR) << 2;
}

void TestDialogs::meshFillStyle() {
  QFETCH(int, stored);
  QFETCH(int, checkedId);
  QFETCH(int, clickId);
  QFETCH(int, readBack);
  CMeshDlg dlg;
  dlg.m_nMeshFillStyle = stored;
  // The minimum has to be below the maximum, or OK would be refused for a reason that has nothing
  // to do with the fill style.
  dlg.m_dZMin = 0;
  dlg.m_dZMax = 1;
  QVERIFY(dlg.Create());
  dlg.show();
  // Relies on the four IDs being consecutive. A checkedId of 0 matches none of them, so then every
  // button must be up.
  for (int id = IDC_MESH_FILL_NONE; id <= IDC_MESH_FILL_FLATSHADING; ++id) {
    QVERIFY(Button(dlg, id)->isCheckable());
    QCOMPARE(Button(dlg, id)->isChecked(), id == checkedId);
  }
  if (clickId) {
    QTest::mouseClick(Button(dlg, clickId), Qt::LeftButton);
    // Exactly one button may be down after the click, the one clicked, even if none was before.
    for (int id = IDC_MESH_FILL_NONE; id <= IDC_MESH_FILL_FLATSHADING; ++id)
      QCOMPARE(Button(dlg, id)->isChecked(), id == clickId);
  }
  dlg.PressOK();
  QCOMPARE(dlg.GetEndResult(), int(IDOK));
  QCOMPARE(dlg.m_nMeshFillStyle, readBack);
}

void TestDialogs::meshBorder() {
  CMeshDlg dlg;
  dlg.m_bMeshBorder = 1;
  dlg.m_nMeshFillStyle = 0;
  dlg.m_dZMin = -2.5;
  dlg.m_dZMax = 7.25;
  QVERIFY(dlg.Create());
  auto* box = qobject_cast<QCheckBox*>(dlg.GetDlgItem(IDC_MESH_BORDER));
  QVERIFY(box->isChecked());
  QCOMPARE(Edit(dlg, IDC_MESH_ZMIN)->text(), QStringLiteral("-2.5"));
  QCOMPARE(Edit(dlg, IDC_MESH_ZMAX)->text(), QStringLiteral("7.25"));
  // The box starts marked, so one click clears it and OK must store 0.
  box->click();
  dlg.PressOK();
  QCOMPARE(dlg.m_bMeshBorder, 0);
  QCOMPARE(dlg.m_dZMin, -2.5);
  QCOMPARE(dlg.m_dZMax, 7.25);
}

// ---- Title ----

void TestDialogs::titleExchange_data() {
  QTest::addColumn<QStringList>("texts");
  QTest::addColumn<int>("failingId");
  const QString full64(64, QChar(0x984C));  // 題: two bytes each
  QTest::newRow("empty title") << QStringList{"", "X", "Y", "Z"} << 0;
  QTest::newRow("all empty") << QStringList{"", "", "", ""} << 0;
  QTest::newRow("128 bytes") << QStringList{QString(128, 'a'), "X", "Y", "Z"} << 0;
  // 64 characters of two bytes make 128, the limit itself. The count follows a double-byte
  // encoding such as Shift JIS and not the UTF-8 held in the members, where this text takes 192
  // bytes.
  QTest::newRow("64 full-width") << QStringList{full64, full64, full64, full64} << 0;
  // Half-width katakana count as one byte each, so 128 of them fit, twice as many as full-width
  // characters.
  QTest::newRow("128 half-width katakana")
      << QStringList{QString(128, QChar(0xFF71)), "X", "Y", "Z"} << 0;
  QTest::newRow("129 bytes") << QStringList{QString(129, 'a'), "X", "Y", "Z"}
                             << int(IDC_TITLE_TEXT);
  // 65 characters of two bytes make 130. The fields before this one are valid, so the failure must
  // name axis Y.
  QTest::newRow("65 full-width axis Y")
      << QStringList{"t", "X", full64 + QChar(0x3042), "Z"} << int(IDC_TITLE_AXIS_Y);
  // 63 * 2 + 3 = 129 bytes, one too many, although the text has only 66 characters.
  QTest::newRow("63 full-width and 3 bytes")
      << QStringList{"t", "X", "Y", QString(63, QChar(0x3042)) + "abc"} << int(IDC_TITLE_AXIS_Z);
}

void TestDialogs::titleExchange() {
  QFETCH(QStringList, texts);
  QFETCH(int, failingId);
  CTitleDlg dlg;
  dlg.m_strTitle = "old";
  dlg.m_strAxisX = "X";
  dlg.m_strAxisY = "Y";
  dlg.m_strAxisZ = "Z";
  QVERIFY(dlg.Create());
  dlg.show();
  // The four edit IDs are consecutive and in the order of texts, which also lets the refused
  // branch turn failingId back into an index.
  for (int i = 0; i < 4; ++i)
    Edit(dlg, IDC_TITLE_TEXT + i)->setText(texts[i]);  // bypasses the input limit
  dlg.PressOK();
  const CString* members[] = {&dlg.m_strTitle, &dlg.m_strAxisX, &dlg.m_strAxisY, &dlg.m_strAxisZ};
  if (failingId == 0) {
    QCOMPARE(m_messages, QStringList());
    QCOMPARE(dlg.GetEndResult(), int(IDOK));
    for (int i = 0; i < 4; ++i) QCOMPARE(QString::fromStdString(*members[i]), texts[i]);
  } else {
    QCOMPARE(m_messages, QStringList{kMaxChars});
    QCOMPARE(dlg.GetEndResult(), 0);
    QCOMPARE(dlg.focusWidget(), Edit(dlg, failingId));
    QCOMPARE(Edit(dlg, failingId)->selectedText(), texts[failingId - IDC_TITLE_TEXT]);
    dlg.PressCancel();
  }
}

void TestDialogs::titleEditRefusesInputBeyond128Bytes() {
  CTitleDlg dlg;
  QVERIFY(dlg.Create());
  dlg.show();
  // Sends one key press for each character, carrying the character as its text, so each is
  // accepted or refused by itself and kana can be typed as well. setText() would go round the
  // limit.
  auto type = [](QWidget* w, const QString& s) {
    for (QChar c : s) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QApplication::sendEvent(w, &press);
    }
  };
  QLineEdit* title = Edit(dlg, IDC_TITLE_TEXT);
  type(title, QString(130, 'a'));
  QCOMPARE(title->text(), QString(128, 'a'));

  QLineEdit* axisX = Edit(dlg, IDC_TITLE_AXIS_X);
  // 70 characters would take 140 bytes; the 65th is the first to go over, so 64 remain.
  type(axisX, QString(70, QChar(0x3042)));  // あ
  QCOMPARE(axisX->text(), QString(64, QChar(0x3042)));

  QLineEdit* axisY = Edit(dlg, IDC_TITLE_AXIS_Y);
  type(axisY, QString(127, 'b') + QChar(0x3042));  // the last one would make 129 bytes
  QCOMPARE(axisY->text(), QString(127, 'b'));
  // 127 bytes are in use, so a character of one byte still fits where the one of two bytes did
  // not.
  type(axisY, QString(QChar(0xFF71)));  // ｱ takes one byte
  QCOMPARE(axisY->text(), QString(127, 'b') + QChar(0xFF71));

  dlg.PressOK();
  QCOMPARE(dlg.GetEndResult(), int(IDOK));
  QCOMPARE(QString::fromStdString(dlg.m_strAxisX), QString(64, QChar(0x3042)));
}

// A title stored longer than the limit (a long file name) shows whole; the edit refuses to
// let it grow but lets it shrink, and OK is refused until it fits.
void TestDialogs::overlongStoredTitleCanBeShortened() {
  CTitleDlg dlg;
  dlg.m_strTitle = std::string(130, 'a');
  QVERIFY(dlg.Create());
  dlg.show();
  QLineEdit* title = Edit(dlg, IDC_TITLE_TEXT);
  QCOMPARE(title->text(), QString(130, 'a'));
  title->setFocus();
  // Puts the cursor at the end with nothing selected. With the text selected, the next key would
  // replace it instead of adding to it.
  title->end(false);

  QTest::keyClick(title, Qt::Key_B);
  QCOMPARE(title->text(), QString(130, 'a'));
  // 129 bytes are still over the limit, but the edit allows a change that shortens the text.
  QTest::keyClick(title, Qt::Key_Backspace);
  QCOMPARE(title->text(), QString(129, 'a'));

  dlg.PressOK();
  QCOMPARE(dlg.GetEndResult(), 0);
  QCOMPARE(m_messages, QStringList{QStringLiteral("128 文字以内で入力してください。")});
  QCOMPARE(title->selectedText(), QString(129, 'a'));

  // The failed OK has selected the whole text, and Backspace would otherwise delete all of it.
  title->end(false);
  QTest::keyClick(title, Qt::Key_Backspace);
  QTest::keyClick(title, Qt::Key_Backspace);
  QCOMPARE(title->text(), QString(127, 'a'));
  // Brings the text from 127 to exactly 128 bytes, which is allowed; the same key once more is
  // refused.
  QTest::keyClick(title, Qt::Key_B);
  QCOMPARE(title->text(), QString(127, 'a') + 'b');
  QTest::keyClick(title, Qt::Key_B);
  QCOMPARE(title->text(), QString(127, 'a') + 'b');
  dlg.PressOK();
  QCOMPARE(dlg.GetEndResult(), int(IDOK));
  QCOMPARE(dlg.m_strTitle, std::string(127, 'a') + 'b');
}

// ---- colours ----

namespace {
// The colour at a point of a widget as it paints itself.
COLORREF PixelAt(QWidget* w, QPoint p) {
  // grab() has the widget paint itself into a pixmap, so other windows on the screen cannot affect
  // the result. RGB() then packs the colour as a COLORREF, with red in the lowest byte.
  const QColor c = w->grab().toImage().pixelColor(p);
  return RGB(c.red(), c.green(), c.blue());
}
}  // namespace

void TestDialogs::colourChooserRepaintsTheSwatch() {
  CColorDlg dlg;
  // Blue is the high byte of a COLORREF, so this is a dark blue and not a dark red.
  dlg.m_crFore = 0x800000;
  dlg.m_crBack = 0xFFFFFF;
  QVERIFY(dlg.Create());
  dlg.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dlg));
  QWidget* fore = dlg.GetDlgItem(IDC_COLOR_FORE_SWATCH);
  QWidget* back = dlg.GetDlgItem(IDC_COLOR_BACK_SWATCH);
  const QPoint centre(fore->width() / 2, fore->height() / 2);
  QCOMPARE(PixelAt(fore, centre), COLORREF(0x800000));
  QCOMPARE(PixelAt(fore, QPoint(0, 0)), COLORREF(0));  // one-pixel black outline
  QCOMPARE(PixelAt(fore, QPoint(fore->width() - 1, fore->height() - 1)), COLORREF(0));
  QCOMPARE(PixelAt(fore, QPoint(1, 1)), COLORREF(0x800000));
  QCOMPARE(PixelAt(back, centre), COLORREF(0xFFFFFF));

  // Neither colour of the dialog has this value, so a chooser that was never opened would be
  // noticed.
  COLORREF offered = 1;
  CColorDialog::SetHook([&](COLORREF initial, COLORREF* chosen) {
    offered = initial;
    *chosen = 0x123456;
    return int(IDOK);
  });
  // click() runs the handler before it returns, so member, swatch and pixels can be checked at
  // once.
  Button(dlg, IDC_COLOR_FORE)->click();
  QCOMPARE(offered, COLORREF(0x800000));
  QCOMPARE(dlg.m_crFore, COLORREF(0x123456));
  QCOMPARE(qobject_cast<CSwatch*>(fore)->GetColor(), COLORREF(0x123456));
  QCOMPARE(PixelAt(fore, centre), COLORREF(0x123456));
  QCOMPARE(dlg.m_crBack, COLORREF(0xFFFFFF));

  // The same hook answers again. That it is now offered white shows that each button passes its
  // own colour.
  Button(dlg, IDC_COLOR_BACK)->click();
  QCOMPARE(offered, COLORREF(0xFFFFFF));
  QCOMPARE(dlg.m_crBack, COLORREF(0x123456));
  QCOMPARE(PixelAt(back, centre), COLORREF(0x123456));
  dlg.PressOK();
  QCOMPARE(dlg.GetEndResult(), int(IDOK));
}

void TestDialogs::cancelledChooserChangesNothing() {
  CColorDlg dlg;
  dlg.m_crFore = 0x800000;
  dlg.m_crBack = 0xFFFFFF;
  QVERIFY(dlg.Create());
  // Hands over a colour and cancels all the same, so the dialog has to go by the result and not by
  // whether a colour was written.
  CColorDialog::SetHook([](COLORREF, COLORREF* chosen) {
    *chosen = 0x00FF00;
    return int(IDCANCEL);
  });
  Button(dlg, IDC_COLOR_FORE)->click();
  Button(dlg, IDC_COLOR_BACK)->click();
  QCOMPARE(dlg.m_crFore, COLORREF(0x800000));
  QCOMPARE(dlg.m_crBack, COLORREF(0xFFFFFF));
  QCOMPARE(qobject_cast<CSwatch*>(dlg.GetDlgItem(IDC_COLOR_FORE_SWATCH))->GetColor(),
           COLORREF(0x800000));
  dlg.PressCancel();
}

void TestDialogs::contourColourSelect() {
  CContourDlg dlg;
  dlg.m_crContour = 0xFF0000;
  // Lies within 0 to 1000000, so the range check lets the OK at the end through.
  dlg.m_dContourPitch = 1;
  QVERIFY(dlg.Create());
  dlg.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dlg));
  auto* swatch = qobject_cast<CSwatch*>(dlg.GetDlgItem(IDC_CONTOUR_SWATCH));
  QVERIFY(swatch);
  // The area inside the frame and margins. The black outline is expected at its corner and the
  // colour at its centre.
  const QRect inside = swatch->contentsRect();
  const QPoint centre = inside.center();
  QCOMPARE(PixelAt(swatch, centre), COLORREF(0xFF0000));
  QCOMPARE(PixelAt(swatch, inside.topLeft()), COLORREF(0));
  // Offers the new colour only when it is given the current one, and black otherwise, so a wrong
  // starting colour fails the next check.
  CColorDialog::SetHook([](COLORREF initial, COLORREF* chosen) {
    *chosen = initial == 0xFF0000 ? 0x0000FF : 0;
    return int(IDOK);
  });
  Button(dlg, IDC_CONTOUR_SELECT)->click();
  QCOMPARE(dlg.m_crContour, COLORREF(0x0000FF));
  QCOMPARE(PixelAt(swatch, centre), COLORREF(0x0000FF));
  dlg.PressOK();
  QCOMPARE(dlg.GetEndResult(), int(IDOK));
  QCOMPARE(dlg.m_crContour, COLORREF(0x0000FF));
}

// Creates the QApplication that widgets need and then runs the slots. The class is declared in a
// source file, so the moc output has to be included after it.
QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
