// Printing a view: the print dialog, the printing pass, print preview and printer set-up.
// A job is one page drawn by the view's OnDraw on a printing context.
#pragma once

#include "res/Types.h"

class CView;
class QPrinter;
class QWidget;

// The application's printer: set up by the printer set-up dialog, used by every print job.
QPrinter& AfxGetPrinter();
// True when the system knows at least one printer.
bool AfxHasPrinters();

// One printing pass of the view on the printer (the printer must be set up); false when the
// printer cannot be opened.
bool PrintViewPage(CView* pView, QPrinter* pPrinter);

// Prints the view: with the print dialog, or at once. False when the dialog is cancelled or the
// page cannot be printed.
bool PrintView(CView* pView, QWidget* parent, bool bShowDialog);

// The print preview of the view. *pnPages is the number of pages shown side by side (0: the
// default, one); it is updated when the user changes it.
void PrintPreviewView(CView* pView, QWidget* parent, int* pnPages);

// The printer set-up dialog; false when it is cancelled.
bool PrinterSetup(QWidget* parent);
