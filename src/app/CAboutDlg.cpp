#include "app/CAboutDlg.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include "app/AppIcons.h"
#include "res/Convert.h"
#include "res/Resource.h"

namespace {
// Horizontal and vertical base units of a font: the average width of the Latin letters and
// the line height; a dialog unit is a quarter and an eighth of them.
double BaseUnitX(const QFontMetrics& fm) {
  const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  return (fm.horizontalAdvance(letters) / 26.0 + 1.0) / 2.0;
}
}  // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報(Vorl)"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setModal(true);
  setFont(QFont(QStringLiteral("MS Serif"), 10));

  const QRect client = MapDialogRect(0, 0, 204, 45);
  setFixedSize(client.size());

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
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

QRect CAboutDlg::MapDialogRect(int x, int y, int cx, int cy) const {
  const QFontMetrics fm(font());
  const double bx = BaseUnitX(fm);
  const double by = fm.height();
  auto px = [](int du, double base, int div) { return TruncToInt(du * base / div); };
  const int left = px(x, bx, 4), top = px(y, by, 8);
  return QRect(left, top, px(x + cx, bx, 4) - left, px(y + cy, by, 8) - top);
}
