/*
 * Turns a dialog template into Qt controls and runs them as a modal dialog. DoModal calls Create,
 * which builds the controls the first time only and then has OnInitDialog copy the members into
 * them. OK copies the controls back through UpdateData and ends the dialog only if that succeeds.
 * BuildControls fills the id maps and the tab order that lookups, focus and swatch painting rely
 * on, so these find nothing before Create.
 */
#include "dialogs/CDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <algorithm>

#include "dialogs/CColorDialog.h"
#include "dialogs/DataExchange.h"
#include "res/Resource.h"

void CSwatch::SetColor(COLORREF cr) {
  m_cr = cr;
  // Black is 0, the member's initial value, so a separate flag tells a black swatch from one never
  // painted.
  m_bHasColor = true;
}

void CSwatch::paintEvent(QPaintEvent* e) {
  // The frame is drawn first; with m_bWholeRect the swatch then covers it.
  QFrame::paintEvent(e);
  if (!m_bHasColor) return;
  // A rectangle over the whole client area: black one-pixel outline, filled with the colour.
  const QRect r = m_bWholeRect ? rect() : contentsRect();
  if (r.width() <= 0 || r.height() <= 0) return;
  QPainter p(this);
  // Outline and colour are two fills without a pen: in a 20x10 rectangle the black covers it all
  // and the colour the inner 18x8. At a width or height of 2 or less only black remains.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(Qt::black));
  p.drawRect(r);
  if (r.width() > 2 && r.height() > 2) {
    p.setBrush(QColor(GetRValue(m_cr), GetGValue(m_cr), GetBValue(m_cr)));
    p.drawRect(r.adjusted(1, 1, -1, -1));
  }
}

CDialog::CDialog(UINT nIDTemplate, QWidget* pParentWnd)
    : QDialog(pParentWnd, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                              Qt::MSWindowsFixedSizeDialogHint),
      m_nIDTemplate(nIDTemplate) {}

CDialog::~CDialog() = default;

bool CDialog::Create() {
  if (!m_bCreated) {
    const DlgTemplate* t = FindDialogTemplate(m_nIDTemplate);
    if (!t) return false;
    BuildControls(*t);
    m_bCreated = true;
  }
  // Reset on each call, so a dialog run a second time does not report its earlier result.
  m_nEndResult = 0;
  setResult(0);
  OnInitDialog();
  return true;
}

int CDialog::DoModal() {
  if (!Create()) return -1;
  exec();
  // A modal loop that ended without EndDialog leaves 0, which counts as Cancel.
  return m_nEndResult != 0 ? m_nEndResult : IDCANCEL;
}

// The exchange stops at the field that throws. When saving, fields before it have already reached
// their members: in CAngleDlg a refused Y angle leaves the new X angle in place.
BOOL CDialog::UpdateData(BOOL bSaveAndValidate) {
  CDataExchange dx(this, bSaveAndValidate);
  try {
    DoDataExchange(&dx);
  } catch (const CUserException&) {
    return FALSE;
  }
  return TRUE;
}

void CDialog::EndDialog(int nResult) {
  // Stored before done, whose signals may lead a receiver to GetEndResult. Calling accept or
  // reject here instead would come back through OnOK or OnCancel without end.
  m_nEndResult = nResult;
  done(nResult);
}

QWidget* CDialog::GetDlgItem(int nID) const {
  auto it = m_items.find(nID);
  return it == m_items.end() ? nullptr : it->second;
}

void CDialog::PressOK() {
  // click() raises the same signal as the mouse does, and has no effect on a disabled button.
  if (auto* b = qobject_cast<QAbstractButton*>(GetDlgItem(IDOK))) b->click();
}

void CDialog::PressCancel() {
  if (auto* b = qobject_cast<QAbstractButton*>(GetDlgItem(IDCANCEL))) b->click();
}

// Only the id of the group's first button finds the group; the id of a later member gives an empty
// list.
std::vector<QAbstractButton*> CDialog::GetRadioGroup(int nFirstID) const {
  auto it = m_radioGroups.find(nFirstID);
  return it == m_radioGroups.end() ? std::vector<QAbstractButton*>() : it->second;
}

QButtonGroup* CDialog::GetButtonGroup(int nFirstID) const {
  auto it = m_groups.find(nFirstID);
  return it == m_groups.end() ? nullptr : it->second;
}

void CDialog::OnOK() {
  if (!UpdateData(TRUE)) return;  // the message has been shown, the dialog stays open
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::OnInitDialog() {
  // The exchange comes first so that selectAll below finds the text it is to select.
  UpdateData(FALSE);
  for (QWidget* w : m_tabOrder) {
    if (!w->isEnabled()) continue;
    w->setFocus(Qt::TabFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->selectAll();
    break;
  }
  return TRUE;
}

void CDialog::BuildControls(const DlgTemplate& t) {
  QFont font;
  QStringList faces;
  for (const char* f : t.faces) faces << QString::fromUtf8(f);
  font.setFamilies(faces);
  font.setStyleHint(QFont::Serif);
  font.setPointSize(t.nPointSize);
  setFont(font);
  // The conversions below all go through m_units, so it has to be set from the finished font
  // before the first size is computed.
  m_units = CDialogUnits::OfFont(font);

  setWindowTitle(QString::fromUtf8(t.pszCaption));
  setFixedSize(DialogUnitsToPixelsX(t.cx), DialogUnitsToPixelsY(t.cy));

  QButtonGroup* group = nullptr;
  int groupFirst = 0;
  std::vector<QWidget*> background;  // group boxes: drawn beneath the controls they frame
  for (const DlgItem& item : t.items) {
    const QRect r(DialogUnitsToPixelsX(item.x), DialogUnitsToPixelsY(item.y),
                  DialogUnitsToPixelsX(item.cx), DialogUnitsToPixelsY(item.cy));
    const QString text = QString::fromUtf8(item.pszText);
    // Another kind of control ends a run of radio buttons, and DLG_GROUP starts a new run within
    // one. With radios A, B and a flagged C, A and B exclude each other and C opens a second group
    // under its own id.
    if (item.kind != DlgControl::RadioPush || (item.flags & DLG_GROUP)) group = nullptr;
    QWidget* w = nullptr;
    bool takesFocus = true;
    switch (item.kind) {
      case DlgControl::PushButton:
      case DlgControl::DefPushButton: {
        auto* b = new QPushButton(text, this);
        b->setDefault(item.kind == DlgControl::DefPushButton);
        // The lambda outlives this pass of the loop, so it keeps its own copy of the id.
        const int id = item.nID;
        connect(b, &QPushButton::clicked, this, [this, id] {
          if (id == IDOK)
            OnOK();
          else if (id == IDCANCEL)
            OnCancel();
          else
            OnCommand(id);
        });
        w = b;
        break;
      }
      case DlgControl::Label: {
        auto* l = new QLabel(text, this);
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setLineWidth(1);
        l->setAlignment(Qt::AlignCenter);
        w = l;
        takesFocus = false;
        break;
      }
      case DlgControl::Edit:
        w = new QLineEdit(this);
        break;
      case DlgControl::CheckBox: {
        // A check box is two widgets: a sunken frame, and the box laid inside it, 57x10 in a 60x12
        // control. Only the box is registered, which is why this case ends with continue and skips
        // the common steps after the switch.
        auto* edge = new QFrame(this);
        edge->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        edge->setLineWidth(1);
        edge->setGeometry(r);
        auto* c = new QCheckBox(text, this);
        // A box left indeterminate by its member becomes a plain two-state box once clicked.
        connect(c, &QCheckBox::clicked, c, [c] {
          if (c->checkState() != Qt::PartiallyChecked) c->setTristate(false);
        });
        c->setGeometry(r.adjusted(2, 1, -1, -1));
        m_items[item.nID] = c;
        m_tabOrder.push_back(c);
        continue;
      }
      case DlgControl::RadioPush: {
        auto* b = new QPushButton(text, this);
        b->setCheckable(true);
        b->setAutoDefault(false);  // Enter still means OK
        if (!group) {
          group = new QButtonGroup(this);
          group->setExclusive(true);
          groupFirst = item.nID;
          m_groups[groupFirst] = group;
        }
        group->addButton(b, item.nID);
        m_radioGroups[groupFirst].push_back(b);
        w = b;
        break;
      }
      case DlgControl::GroupBox:
        w = new QGroupBox(text, this);
        background.push_back(w);
        takesFocus = false;
        break;
      case DlgControl::BlackFrame: {
        auto* s = new CSwatch(this, true);
        s->setFrameStyle(QFrame::Box | QFrame::Plain);
        s->setLineWidth(1);
        w = s;
        takesFocus = false;
        break;
      }
      case DlgControl::GreyFrame: {
        auto* s = new CSwatch(this, false);
        s->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        s->setLineWidth(2);
        w = s;
        takesFocus = false;
        break;
      }
    }
    w->setGeometry(r);
    // Controls with IDC_STATIC share that one id, so the map could hold only the last of them.
    if (item.nID != IDC_STATIC) m_items[item.nID] = w;
    if (takesFocus) m_tabOrder.push_back(w);
  }
  for (QWidget* w : background) w->lower();
  // Links neighbours in pairs, first to second, second to third; fewer than two controls need no
  // link.
  for (std::size_t i = 1; i < m_tabOrder.size(); ++i) setTabOrder(m_tabOrder[i - 1], m_tabOrder[i]);
}

void CDialog::PaintSwatch(int nID, COLORREF cr) {
  auto* s = qobject_cast<CSwatch*>(GetDlgItem(nID));
  // An unknown id, or one that belongs to another kind of control, is ignored.
  if (!s) return;
  s->SetColor(cr);
  // A hidden swatch cannot be drawn at once; SetColor has kept the colour for its first paint.
  if (s->isVisible())
    s->repaint();
  else
    s->update();
}

void CDialog::ChooseSwatchColor(int nID, COLORREF& cr) {
  CColorDialog dlg(cr, 0, nullptr);
  // Leaving here keeps both cr and the swatch as they were. Past this point the caller's variable
  // changes at once, whatever button later ends this dialog.
  if (dlg.DoModal() != IDOK) return;
  cr = dlg.GetColor();
  PaintSwatch(nID, cr);
}
