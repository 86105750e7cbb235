/*
 * Turns an icon resource number into a QIcon loaded from embedded XPM files; any other number
 * gives a null icon.
 */
#include "app/AppIcons.h"
#include "res/Resource.h"

QIcon LoadIconResource(UINT nID) {
  QIcon icon;
  if (nID == IDR_MAINFRAME) {
    icon.addFile(QStringLiteral(":/res/icon128.xpm"), QSize(32, 32));
    icon.addFile(QStringLiteral(":/res/icon128-16.xpm"), QSize(16, 16));
  } else if (nID == IDR_VORLTYPE) {
    icon.addFile(QStringLiteral(":/res/icon129.xpm"), QSize(32, 32));
  }
  return icon;
}
