// The About box (IDD_ABOUTBOX): icon, version line, maker's notice and OK.
#pragma once

#include <QDialog>
#include <QRect>

#include "res/Resource.h"
#include "res/Version.h"

// The version line of the About box; --version prints it too.
inline constexpr char kVersionLine[] = "Vorl Version " VORL_VERSION;

class CAboutDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CAboutDlg(QWidget* parent = nullptr);
  ~CAboutDlg() override = default;
  int DoModal() { return exec() == QDialog::Accepted ? IDOK : IDCANCEL; }

  // Pixels of a rectangle in dialog units of the dialog's font.
  QRect MapDialogRect(int x, int y, int cx, int cy) const;
};
