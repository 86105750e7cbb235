/*
 * Derives the pixel base units of dialog layout from a font's metrics.
 */
#include "dialogs/DialogUnits.h"

#include <QFont>
#include <QFontMetrics>
#include <algorithm>

CDialogUnits CDialogUnits::OfFont(const QFont& font) {
  const QFontMetrics fm(font);
  // A width of 390 gives 390 / 26 = 15, then (15 + 1) / 2 = 8.
  const int letters =
      fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  return CDialogUnits{std::max(1, (letters / 26 + 1) / 2), std::max(1, fm.height())};
}
