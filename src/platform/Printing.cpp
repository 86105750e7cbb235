/*
 * Prints and previews a view through one drawing pass: a QPainter is begun on a printer, wrapped
 * in a device context and handed to the view's OnDraw. The print, preview and set-up dialogs work
 * on one shared QPrinter, so paper and orientation chosen in one are still there for the next. The
 * preview replaces its page set-up button's handler with the program's own set-up, then brings its
 * buttons and pages into line with the result.
 */
#include "platform/Printing.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/CQtDC.h"
#include "platform/CView.h"
#include "platform/MessageBox.h"
#include "res/Resource.h"
#include "res/Strings.h"

// Built on the first call, not at program start, because a QPrinter needs the application object
// to exist.
QPrinter& AfxGetPrinter() {
  static QPrinter printer(QPrinter::HighResolution);
  return printer;
}

bool AfxHasPrinters() { return !QPrinterInfo::availablePrinterNames().isEmpty(); }

bool PrintViewPage(CView* pView, QPrinter* pPrinter) {
  QPainter painter;
  if (!painter.begin(pPrinter)) return false;
  {
    // The inner block destroys the context while the painter is still active; only then does end()
    // close the job.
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
    // Cancelling leaves before the message below, which is kept for a job that failed; the caller
    // gets false for both.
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
  // Only 2 selects facing pages; 0, 1 and other values open the single-page view.
  const auto initial = *pnPages == 2 ? QPrintPreviewWidget::FacingPagesView
                                     : QPrintPreviewWidget::SinglePageView;
  if (w) w->setViewMode(initial);
  // The preview's page set-up button opens the printer set-up that fits the printer.
  auto action = [&dlg](const char* text) -> QAction* {
    // The buttons are found by their translated caption. A caption that matches nothing gives
    // nullptr, which the uses below test for.
    const QString t = QCoreApplication::translate("QPrintPreviewDialog", text);
    for (QAction* a : dlg.findChildren<QAction*>())
      if (a->text() == t) return a;
    return nullptr;
  };
  QAction* setup = action("Page setup");
  QAction* portrait = action("Portrait");
  QAction* landscape = action("Landscape");
  if (setup && w) {
    // Takes the dialog's own handler off the button, or both set-ups would open. This must come
    // before the connect: the new handler has dlg as its context too and would be removed with the
    // rest.
    QObject::disconnect(setup, &QAction::triggered, &dlg, nullptr);
    QObject::connect(setup, &QAction::triggered, &dlg, [&dlg, w, portrait, landscape] {
      if (!PrinterSetup(&dlg)) return;
      const bool bLandscape = AfxGetPrinter().pageLayout().orientation() == QPageLayout::Landscape;
      if (QAction* a = bLandscape ? landscape : portrait) a->setChecked(true);
      if (bLandscape)
        w->setLandscapeOrientation();
      else
        w->setPortraitOrientation();
      w->updatePreview();
    });
  }
  dlg.exec();
  // Written only on a change: a caller's 0 stays 0 if the view is still single-page, while a
  // switch to facing or all pages stores 2.
  if (w && w->viewMode() != initial)
    *pnPages = w->viewMode() == QPrintPreviewWidget::SinglePageView ? 1 : 2;
}

namespace {
// The set-up of a file printer: paper size and orientation, the two things its page has.
bool FilePrinterSetup(QPrinter& printer, QWidget* parent, const QString& title) {
  QDialog dlg(parent);
  dlg.setWindowTitle(title);
  auto* paper = new QComboBox(&dlg);
  const QPageSize::PageSizeId sizes[] = {QPageSize::A3,    QPageSize::A4,     QPageSize::A5,
                                         QPageSize::JisB4, QPageSize::JisB5,  QPageSize::Letter,
                                         QPageSize::Legal, QPageSize::Tabloid};
  const QPageLayout layout = printer.pageLayout();
  for (const QPageSize::PageSizeId id : sizes) {
    // The id is kept as the item's data, so the choice can be read back without parsing the
    // displayed name.
    paper->addItem(QPageSize(id).name(), int(id));
    if (layout.pageSize().id() == id) paper->setCurrentIndex(paper->count() - 1);
  }
  // Radio buttons with the same parent exclude each other, so testing landscape alone is enough at
  // the end.
  auto* portrait = new QRadioButton(QStringLiteral("縦"), &dlg);
  auto* landscape = new QRadioButton(QStringLiteral("横"), &dlg);
  (layout.orientation() == QPageLayout::Landscape ? landscape : portrait)->setChecked(true);
  auto* orientation = new QHBoxLayout;
  orientation->addWidget(portrait);
  orientation->addWidget(landscape);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("用紙サイズ:"), paper);
  form->addRow(QStringLiteral("印刷の向き:"), orientation);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
  auto* box = new QVBoxLayout(&dlg);
  box->addLayout(form);
  box->addWidget(buttons);
  if (dlg.exec() != QDialog::Accepted) return false;
  // Reached only after OK, so a cancel leaves the printer as it was.
  printer.setPageSize(QPageSize(QPageSize::PageSizeId(paper->currentData().toInt())));
  printer.setPageOrientation(landscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait);
  return true;
}
}  // namespace

// A system printer: its page set-up. A file printer (no system printer is known, or printing to
// a PDF file was chosen) has no page set-up of its own, only paper and orientation.
bool PrinterSetup(QWidget* parent) {
  QPrinter& printer = AfxGetPrinter();
  const QString title = QStringLiteral("ﾌﾟﾘﾝﾀの設定");
  if (printer.outputFormat() != QPrinter::NativeFormat) return FilePrinterSetup(printer, parent, title);
  // This dialog stores the accepted layout in the shared printer itself, so nothing is copied back
  // here.
  QPageSetupDialog dlg(&printer, parent);
  dlg.setWindowTitle(title);
  return dlg.exec() == QDialog::Accepted;
}
