/*
 * Builds a modal, fixed-size box whose layout is given in dialog units and turned into pixels
 * through the dialog's own font.
 */
#include "app/CAboutDlg.h"

#include <QLabel>
#include <QPushButton>

#include "app/AppIcons.h"
#include "dialogs/DialogUnits.h"
#include "res/Resource.h"

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報(Vorl)"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setModal(true);
  // Must come before the first MapDialogRect call, which scales by the current font.
  setFont(QFont(QStringLiteral("MS Serif"), 10));

  const QRect client = MapDialogRect(0, 0, 204, 45);
  setFixedSize(client.size());

  // Parented to the dialog, like the widgets below, so Qt deletes it with the dialog.
  auto* icon = new QLabel(this);
  icon->setObjectName(QStringLiteral("icon"));
  icon->setPixmap(LoadIconResource(IDR_MAINFRAME).pixmap(32, 32));
  icon->setGeometry(MapDialogRect(11, 17, 20, 20));

  auto* version = new QLabel(QString::fromUtf8(kVersionLine), this);
  version->setObjectName(QStringLiteral("version"));
  version->setGeometry(MapDialogRect(40, 10, 119, 10));

  auto* notice = new QLabel(QStringLiteral("Copyright (C) 2026 the Vorl developers"), this);
  notice->setObjectName(QStringLiteral("notice"));
  notice->setGeometry(MapDialogRect(40, 25, 119, 10));

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("ok"));
  ok->setDefault(true);
  ok->setAutoDefault(true);
  ok->setGeometry(MapDialogRect(165, 5, 32, 14));
  // Accepting makes DoModal return IDOK; Esc or the close button rejects, giving IDCANCEL.
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

QRect CAboutDlg::MapDialogRect(int x, int y, int cx, int cy) const {
  return CDialogUnits::OfFont(font()).ToPixels(x, y, cx, cy);
}
