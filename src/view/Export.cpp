#include "Export.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QString>
#include <QFile>
#include <fstream>
#include <memory>
#include <new>

#include "CQtDC.h"
#include "CRasterDC.h"
#include "CRecordDC.h"
#include "CSvgDC.h"
#include "CVorlDoc.h"
#include "CVorlView.h"
#include "DocLoader.h"
#include "HeadlessHost.h"
#include "Resource.h"
#include "Strings.h"
#include "Text.h"
#include "WholeFile.h"
#include "WinApp.h"

namespace {

QString Path(const std::string& s) { return QString::fromLocal8Bit(s.data(), qsizetype(s.size())); }

// Each writer fills the file `path` (the new file beside the output, or a device) and returns
// false when any part of it could not be written.

bool WriteTrace(const ExportOptions& o, CVorlView* pView, CHeadlessHost* pHost,
                const std::string& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  CRecordDC dc(out, o.hasPaper, o.paperW, o.paperH);
  pHost->SetRecorder(&dc);
  dc.Begin(o.width, o.height);
  pView->OnDraw(&dc);
  dc.End();
  pHost->SetRecorder(nullptr);
  out.close();
  return !out.fail();
}

// Everything written to the file reached it: no write failed, the buffer flushed, the file
// closed.
bool Closed(QFile* file, bool ok) {
  ok = ok && file->flush();
  file->close();
  return ok && file->error() == QFileDevice::NoError;
}

bool WritePng(const ExportOptions& o, CVorlView* pView, const std::string& path) {
  QImage image(o.width, o.height, QImage::Format_RGB32);
  if (image.isNull()) return false;
  image.fill(Qt::white);  // what the window shows where a pass draws nothing
  {
    CRasterDC dc(&image);
    pView->OnDraw(&dc);
  }
  QFile file(Path(path));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  return Closed(&file, image.save(&file, "PNG"));
}

bool WriteSvg(const ExportOptions& o, CVorlView* pView, const std::string& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  CSvgDC dc(out, o.width, o.height, pView->m_strTitle);
  pView->OnDraw(&dc);
  const bool ok = dc.Finish();
  out.close();
  return ok && !out.fail();
}

bool WritePdf(const ExportOptions& o, CVorlView* pView, const std::string& path) {
  QFile file(Path(path));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  bool ok = false;
  {
    QPdfWriter pdf(&file);
    const QPageSize size(QSizeF(o.paperW, o.paperH), QPageSize::Millimeter, QString(),
                         QPageSize::ExactMatch);
    pdf.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                  QPageLayout::Millimeter));
    pdf.setTitle(QString::fromStdString(ValidUtf8(pView->m_strTitle)));
    QPainter painter;
    if (painter.begin(&pdf)) {
      {
        CQtDC dc(&painter, true, o.paperW, o.paperH);
        pView->OnDraw(&dc);
      }
      ok = painter.end();
    }
  }
  return Closed(&file, ok);
}

}  // namespace

void EnsureGuiApplication() {
  if (QCoreApplication::instance()) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "vorl";
  static char* argv[] = {name, nullptr};
  // Lives until the process ends.
  new QGuiApplication(argc, argv);
}

int RunExport(const ExportOptions& o, std::ostream& err) {
  if (o.format == ExportOptions::Format::png &&
      (o.width < 1 || o.height < 1 || o.width > 16384 || o.height > 16384)) {
    err << "--size: a PNG needs 1 to 16384 pixels a side\n";
    return EXPORT_USAGE;
  }
  // Writing the picture over the grid would destroy the grid.
  if (IsSameFile(o.out, o.file)) {
    err << "--export: " << o.out << " is the grid file " << o.file << '\n';
    return EXPORT_USAGE;
  }
  if (o.format != ExportOptions::Format::trace) EnsureGuiApplication();

  std::unique_ptr<CVorlDoc> pDoc = LoadVorlDocument(o.file);
  if (!pDoc) {
    err << LoadResString(IDP_FAILED_TO_OPEN_DOC) << '\n';
    return EXPORT_FAILED;
  }
  std::string error;
  if (!CheckExportRange(o, pDoc->m_pData ? pDoc->m_nCols : 0, pDoc->m_pData ? pDoc->m_nRows : 0,
                        &error)) {
    err << error << '\n';
    return EXPORT_USAGE;
  }

  AfxGetSettings().SetReadOnly(true);
  CHeadlessHost host(o.width, o.height);
  CVorlView view;
  view.m_pDocument = pDoc.get();
  view.m_pHost = &host;
  view.OnInitialUpdate();
  ApplyExportOptions(o, &view);

  auto write = [&](const std::string& path) {
    switch (o.format) {
      case ExportOptions::Format::trace: return WriteTrace(o, &view, &host, path);
      case ExportOptions::Format::png: return WritePng(o, &view, path);
      case ExportOptions::Format::svg: return WriteSvg(o, &view, path);
      case ExportOptions::Format::pdf: return WritePdf(o, &view, path);
    }
    return false;
  };
  bool ok = false;
  error.clear();
  try {
    ok = WriteFileWhole(o.out, write, &error);
  } catch (const std::bad_alloc&) {
    error = "cannot write " + o.out + ": out of memory";
  }
  host.SetRecorder(nullptr);
  view.m_pHost = nullptr;
  view.m_pDocument = nullptr;
  if (!ok) {
    err << error << '\n';
    return EXPORT_FAILED;
  }
  return EXPORT_OK;
}
