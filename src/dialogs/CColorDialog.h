// The common colour chooser.
#pragma once

#include <functional>

#include "res/Resource.h"
#include "res/Types.h"

class QWidget;

class CColorDialog {
 public:
  // flags are accepted for the callers' sake; the chooser has no options.
  explicit CColorDialog(COLORREF clrInit = 0, unsigned flags = 0, QWidget* pParentWnd = nullptr);
  // IDOK with the chosen colour, or IDCANCEL.
  int DoModal();
  COLORREF GetColor() const { return m_cr; }

  // Replaces the chooser (tests): given the initial colour, returns IDOK or IDCANCEL and sets
  // the chosen colour. An empty hook restores the chooser.
  using Hook = std::function<int(COLORREF initial, COLORREF* chosen)>;
  static void SetHook(Hook hook);

 private:
  COLORREF m_cr;
  QWidget* m_pParentWnd;
};
