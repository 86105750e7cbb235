/*
 * Lets the user pick one colour, through Qt's chooser or an installed hook. The stored colour
 * changes only on acceptance, so GetColor returns the earlier one after a cancel.
 */
#include "dialogs/CColorDialog.h"

#include <QColorDialog>

#include "res/Resource.h"

namespace {
// A function-local static is built on first use, so SetHook works even during static
// initialisation.
CColorDialog::Hook& TheHook() {
  static CColorDialog::Hook hook;
  return hook;
}
}  // namespace

CColorDialog::CColorDialog(COLORREF clrInit, unsigned, QWidget* pParentWnd)
    : m_cr(clrInit), m_pParentWnd(pParentWnd) {}

void CColorDialog::SetHook(Hook hook) { TheHook() = std::move(hook); }

int CColorDialog::DoModal() {
  if (TheHook()) {
    // Preset, so a hook that returns IDOK without choosing keeps the colour.
    COLORREF chosen = m_cr;
    const int result = TheHook()(m_cr, &chosen);
    if (result == IDOK) m_cr = chosen;
    return result;
  }
  // Custom colours are the chooser's own and last while the application runs.
  QColorDialog dlg(QColor(GetRValue(m_cr), GetGValue(m_cr), GetBValue(m_cr)), m_pParentWnd);
  if (dlg.exec() != QDialog::Accepted) return IDCANCEL;
  const QColor c = dlg.selectedColor();
  if (!c.isValid()) return IDCANCEL;
  m_cr = RGB(c.red(), c.green(), c.blue());
  return IDOK;
}
