#include "platform/Printing.h"

#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/CQtDC.h"
#include "platform/CView.h"
#include "platform/MessageBox.h"
#include "res/Resource.h"
#include "res/Strings.h"

QPrinter& AfxGetPrinter() {
  static QPrinter printer(QPrinter::HighResolution);
  return printer;
}

bool AfxHasPrinters() { return !QPrinterInfo::availablePrinterNames().isEmpty(); }

bool PrintViewPage(CView* pView, QPrinter* pPrinter) {
  QPainter painter;
  if (!painter.begin(pPrinter)) return false;
  {
    CQtDC dc(&painter, true);
    pView->OnDraw(&dc);
  }
  return painter.end();
}

bool PrintView(CView* pView, QWidget* parent, bool bShowDialog) {
  QPrinter& printer = AfxGetPrinter();
  if (bShowDialog) {
    QPrintDialog dlg(&printer, parent);
    dlg.setWindowTitle(QStringLiteral("印刷"));
    if (dlg.exec() != QDialog::Accepted) return false;
  }
  if (PrintViewPage(pView, &printer)) return true;
  // The printer refused the job: say so instead of ending as if it had printed.
  AfxMessageBox(LoadResString(IDP_PRINT_FAILED), MB_OK);
  return false;
}

void PrintPreviewView(CView* pView, QWidget* parent, int* pnPages) {
  QPrintPreviewDialog dlg(&AfxGetPrinter(), parent);
  QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested,
                   [pView](QPrinter* p) { PrintViewPage(pView, p); });
  QPrintPreviewWidget* w = dlg.findChild<QPrintPreviewWidget*>();
  const auto initial = *pnPages == 2 ? QPrintPreviewWidget::FacingPagesView
                                     : QPrintPreviewWidget::SinglePageView;
  if (w) w->setViewMode(initial);
  dlg.exec();
  if (w && w->viewMode() != initial)
    *pnPages = w->viewMode() == QPrintPreviewWidget::SinglePageView ? 1 : 2;
}

bool PrinterSetup(QWidget* parent) {
  QPageSetupDialog dlg(&AfxGetPrinter(), parent);
  dlg.setWindowTitle(QStringLiteral("ﾌﾟﾘﾝﾀの設定"));
  return dlg.exec() == QDialog::Accepted;
}
