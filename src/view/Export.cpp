#include "Export.h"

#include <QByteArray>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QString>
#include <QSvgGenerator>
#include <fstream>
#include <memory>

#include "CQtDC.h"
#include "CRasterDC.h"
#include "CRecordDC.h"
#include "CVorlDoc.h"
#include "CVorlView.h"
#include "DocLoader.h"
#include "HeadlessHost.h"
#include "PngWriter.h"
#include "Resource.h"
#include "Strings.h"
#include "WinApp.h"

namespace {

QString Path(const std::string& s) { return QString::fromLocal8Bit(s.data(), qsizetype(s.size())); }

bool WriteTrace(const ExportOptions& o, CVorlView* pView, CHeadlessHost* pHost) {
  std::ofstream out(o.out, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  CRecordDC dc(out, o.hasPaper, o.paperW, o.paperH);
  pHost->SetRecorder(&dc);
  dc.Begin(o.width, o.height);
  pView->OnDraw(&dc);
  dc.End();
  pHost->SetRecorder(nullptr);
  return bool(out);
}

// Passes every write straight on to a file and remembers one that fell short: a full disk or a
// file size limit can end a write part way without an error, and the writers of the picture
// formats do not all look at the count.
class CheckedOutput : public QIODevice {
 public:
  explicit CheckedOutput(QFileDevice* pFile) : m_pFile(pFile) { open(WriteOnly | Unbuffered); }
  bool Failed() const { return m_bFailed; }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 len) override {
    if (m_bFailed) return -1;
    if (m_pFile->write(data, len) != len) m_bFailed = true;
    return m_bFailed ? -1 : len;
  }

 private:
  QFileDevice* m_pFile;
  bool m_bFailed = false;
};

bool WritePng(const ExportOptions& o, CVorlView* pView, QIODevice* pOut) {
  const QImage image = RenderViewImage(pView, o.width, o.height);
  return WritePngImage(image, pOut);
}

bool WriteSvg(const ExportOptions& o, CVorlView* pView, QIODevice* pOut) {
  QSvgGenerator svg;
  svg.setOutputDevice(pOut);
  svg.setSize(QSize(o.width, o.height));
  svg.setViewBox(QRect(0, 0, o.width, o.height));
  svg.setTitle(QString::fromStdString(pView->m_strTitle));
  QPainter painter;
  if (!painter.begin(&svg)) return false;
  {
    CQtDC dc(&painter, false);
    pView->OnDraw(&dc);
  }
  return painter.end();
}

bool WritePdf(const ExportOptions& o, CVorlView* pView, QIODevice* pOut) {
  QPdfWriter pdf(pOut);
  const QPageSize size(QSizeF(o.paperW, o.paperH), QPageSize::Millimeter, QString(),
                       QPageSize::ExactMatch);
  pdf.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                QPageLayout::Millimeter));
  pdf.setTitle(QString::fromStdString(pView->m_strTitle));
  QPainter painter;
  if (!painter.begin(&pdf)) return false;
  {
    CQtDC dc(&painter, true, o.paperW, o.paperH);
    pView->OnDraw(&dc);
  }
  return painter.end();
}

}  // namespace

QImage RenderViewImage(CVorlView* pView, int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  if (image.isNull()) return image;
  image.fill(Qt::white);  // what the window shows where a pass draws nothing
  {
    CRasterDC dc(&image);
    pView->OnDraw(&dc);
  }
  return image;
}

bool WriteViewPicture(const ExportOptions& o, CVorlView* pView) {
  // Only a regular file is ever replaced: a device, pipe or folder under the name (also behind
  // a link) is left alone, since the rename would put a plain file in its place.
  const QFileInfo target(Path(o.out));
  if (target.exists() && !target.isFile()) return false;
  QSaveFile file(Path(o.out));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
  CheckedOutput out(&file);
  bool ok = false;
  switch (o.format) {
    case ExportOptions::Format::png: ok = WritePng(o, pView, &out); break;
    case ExportOptions::Format::svg: ok = WriteSvg(o, pView, &out); break;
    case ExportOptions::Format::pdf: ok = WritePdf(o, pView, &out); break;
    case ExportOptions::Format::trace: break;
  }
  if (!ok || out.Failed()) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

void EnsureGuiApplication() {
  if (QCoreApplication::instance()) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "vorl";
  static char* argv[] = {name, nullptr};
  // Lives until the process ends.
  new QGuiApplication(argc, argv);
}

std::string OpenFailureText(LoadStatus status, const std::string& reason) {
  if (status == LoadStatus::unreadable && !reason.empty()) return reason;
  return LoadResString(IDP_FAILED_TO_OPEN_DOC);
}

int RunExport(const ExportOptions& o, std::ostream& err) {
  if (o.format == ExportOptions::Format::png &&
      (o.width < 1 || o.height < 1 || o.width > 16384 || o.height > 16384)) {
    err << "--size: a PNG needs 1 to 16384 pixels a side\n";
    return EXPORT_USAGE;
  }
  if (o.format != ExportOptions::Format::trace) EnsureGuiApplication();

  LoadOptions load;
  load.bFullRaster = o.full;
  LoadStatus status = LoadStatus::ok;
  std::string reason;
  std::unique_ptr<CVorlDoc> pDoc = LoadVorlDocument(o.file, load, &status, &reason);
  if (!pDoc) {
    err << OpenFailureText(status, reason) << '\n';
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

  bool ok = false;
  switch (o.format) {
    case ExportOptions::Format::trace: ok = WriteTrace(o, &view, &host); break;
    case ExportOptions::Format::png:
    case ExportOptions::Format::svg:
    case ExportOptions::Format::pdf: ok = WriteViewPicture(o, &view); break;
  }
  view.m_pHost = nullptr;
  view.m_pDocument = nullptr;
  if (!ok) {
    err << "cannot write " << o.out << '\n';
    return EXPORT_FAILED;
  }
  return EXPORT_OK;
}
