#include "dialogs/DataExchange.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QValidator>
#include <stdexcept>

#include "dialogs/CDialog.h"
#include "platform/MessageBox.h"
#include "platform/Text.h"

namespace {

constexpr int kDoublePrecision = 15;
constexpr int kNumberFieldChars = 31;

const char kMsgNumber[] = "数字を入力してください。";
const char kMsgRange[] = "%1 から %2 までの数字を入力してください。";
const char kMsgMaxChars[] = "%1 文字以内で入力してください。";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The first n characters (code points) of a UTF-8 text.
CString FirstChars(const CString& s, int n) {
  std::size_t i = 0;
  for (int k = 0; k < n && i < s.size(); ++k) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  }
  return s.substr(0, i);
}

CString Replace(CString text, const char* key, const CString& value) {
  const CString k(key);
  const std::size_t at = text.find(k);
  if (at != CString::npos) text.replace(at, k.size(), value);
  return text;
}

// Refuses an edit whose text would grow beyond the limit in code-page-932 bytes. A text that
// is already longer (set from its member) may still shrink, so that it can be cut down to fit.
// The edit holds the new text while it is being validated, so the length of the text it had
// before is kept here.
class CByteLimitValidator : public QValidator {
 public:
  CByteLimitValidator(int nMax, QLineEdit* edit)
      : QValidator(edit), m_nMax(nMax), m_nHeld(Cp932Length(edit->text().toStdString())) {
    connect(edit, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_nHeld = Cp932Length(text.toStdString()); });
  }
  void SetLimit(int nMax) { m_nMax = nMax; }
  State validate(QString& input, int&) const override {
    const int n = Cp932Length(input.toStdString());
    if (n <= m_nMax) return Acceptable;
    return n < m_nHeld ? Intermediate : Invalid;
  }

 private:
  int m_nMax;
  int m_nHeld;  // bytes of the text the edit holds
};

QCheckBox* CheckBox(CDataExchange* pDX, int nIDC) {
  auto* c = qobject_cast<QCheckBox*>(pDX->PrepareCtrl(nIDC));
  if (!c) throw std::logic_error("DDX_Check: control is not a check box");
  return c;
}

}  // namespace

bool ParseDialogDouble(const CString& text, double& value) {
  const CString head = FirstChars(text, kNumberFieldChars);
  const char* p = head.c_str();
  while (IsBlank(*p)) ++p;
  const char first = *p;
  // Decimal notation only: a digit or a point after the optional sign, and no "0x" prefix.
  const char* q = p;
  if (*q == '+' || *q == '-') ++q;
  if (!IsDigit(*q) && *q != '.') return false;
  if (q[0] == '0' && (q[1] == 'x' || q[1] == 'X')) return false;
  char* end = nullptr;
  const double d = StrtodC(p, &end);
  if (d == 0.0 && first != '0') return false;
  p = end;
  while (IsBlank(*p)) ++p;
  if (*p != '\0') return false;
  value = d;
  return true;
}

CString FormatDialogDouble(double value) { return FormatC("%.*g", kDoublePrecision, value); }

CDataExchange::CDataExchange(CDialog* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

QWidget* CDataExchange::PrepareCtrl(int nIDC) {
  QWidget* w = m_pDlgWnd->GetDlgItem(nIDC);
  if (!w) throw std::logic_error("dialog data exchange: no control " + std::to_string(nIDC));
  m_pLastControl = w;
  m_bEditLastControl = false;
  return w;
}

QLineEdit* CDataExchange::PrepareEditCtrl(int nIDC) {
  auto* edit = qobject_cast<QLineEdit*>(PrepareCtrl(nIDC));
  if (!edit) throw std::logic_error("dialog data exchange: control is not an edit");
  m_bEditLastControl = true;
  return edit;
}

void CDataExchange::Fail() {
  if (m_bSaveAndValidate && m_pLastControl) {
    m_pLastControl->setFocus(Qt::OtherFocusReason);
    if (m_bEditLastControl) static_cast<QLineEdit*>(m_pLastControl)->selectAll();
  }
  throw CUserException();
}

void DDX_Text(CDataExchange* pDX, int nIDC, double& value) {
  QLineEdit* edit = pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    double d = 0.0;
    if (!ParseDialogDouble(edit->text().toStdString(), d)) {
      AfxMessageBox(kMsgNumber, MB_ICONWARNING);
      pDX->Fail();
    }
    value = d;
  } else {
    edit->setText(QString::fromStdString(FormatDialogDouble(value)));
  }
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
  QLineEdit* edit = pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate)
    value = edit->text().toStdString();
  else
    edit->setText(QString::fromStdString(value));
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
  QCheckBox* c = CheckBox(pDX, nIDC);
  if (pDX->m_bSaveAndValidate) {
    const Qt::CheckState s = c->checkState();
    value = s == Qt::Checked ? 1 : s == Qt::PartiallyChecked ? 2 : 0;
  } else {
    if (value < 0 || value > 2) value = 0;
    c->setTristate(value == 2);
    c->setCheckState(value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
  }
}

void DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
  pDX->PrepareCtrl(nIDC);
  const std::vector<QAbstractButton*> buttons = pDX->m_pDlgWnd->GetRadioGroup(nIDC);
  if (buttons.empty()) throw std::logic_error("DDX_Radio: control does not start a radio group");
  if (pDX->m_bSaveAndValidate) {
    value = -1;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      if (buttons[i]->isChecked()) value = int(i);
    }
  } else {
    // An exclusive group cannot be emptied; lifted while the buttons are set so that a value
    // outside the group leaves every button up.
    QButtonGroup* group = pDX->m_pDlgWnd->GetButtonGroup(nIDC);
    if (group) group->setExclusive(false);
    for (std::size_t i = 0; i < buttons.size(); ++i) buttons[i]->setChecked(int(i) == value);
    if (group) group->setExclusive(true);
  }
}

void DDV_MinMaxDouble(CDataExchange* pDX, double const& value, double minVal, double maxVal) {
  if (!pDX->m_bSaveAndValidate) return;  // a stored value out of range still shows
  if (value < minVal || value > maxVal) {
    CString msg = Replace(kMsgRange, "%1", FormatDialogDouble(minVal));
    msg = Replace(msg, "%2", FormatDialogDouble(maxVal));
    AfxMessageBox(msg, MB_ICONWARNING);
    pDX->Fail();
  }
}

void DDV_MaxChars(CDataExchange* pDX, CString const& value, int nChars) {
  if (pDX->m_bSaveAndValidate) {
    if (Cp932Length(value) > nChars) {
      AfxMessageBox(Replace(kMsgMaxChars, "%1", FormatC("%d", nChars)), MB_ICONWARNING);
      pDX->Fail();
    }
    return;
  }
  if (auto* edit = qobject_cast<QLineEdit*>(pDX->m_pLastControl)) {
    if (auto* v = dynamic_cast<CByteLimitValidator*>(const_cast<QValidator*>(edit->validator())))
      v->SetLimit(nChars);
    else
      edit->setValidator(new CByteLimitValidator(nChars, edit));
  }
}
