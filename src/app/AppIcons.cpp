#include "AppIcons.h"

QIcon LoadIconResource(UINT nID) {
  QIcon icon;
  if (nID == 128) {
    icon.addFile(QStringLiteral(":/res/icon128.xpm"), QSize(32, 32));
    icon.addFile(QStringLiteral(":/res/icon128-16.xpm"), QSize(16, 16));
  } else if (nID == 129) {
    icon.addFile(QStringLiteral(":/res/icon129.xpm"), QSize(32, 32));
  }
  return icon;
}
