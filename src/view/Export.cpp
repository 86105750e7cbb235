#include "view/Export.h"

#include <QBuffer>
#include <QByteArray>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QFile>
#include <QString>
#include <fstream>
#include <memory>
#include <new>
#include <sstream>

#include "doc/CVorlDoc.h"
#include "doc/DocLoader.h"
#include "doc/GdalGrid.h"
#include "platform/CQtDC.h"
#include "platform/CRasterDC.h"
#include "platform/CRecordDC.h"
#include "platform/CSvgDC.h"
#include "platform/SettingsStore.h"
#include "platform/Text.h"
#include "platform/WholeFile.h"
#include "res/Resource.h"
#include "res/Strings.h"
#include "view/CVorlView.h"
#include "view/HeadlessHost.h"
#include "view/PngWriter.h"

namespace {

QString Path(const std::string& s) { return QString::fromLocal8Bit(s.data(), qsizetype(s.size())); }

// Each writer fills the file `path` (the new file beside the output) and returns false when any
// part of it could not be written.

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

// Counts the figures of a pass (texts among them) and stops the pass, by throwing, once there
// are more than the limit.
class CFigureCountDC : public CDC {
 public:
  struct Beyond {};
  explicit CFigureCountDC(std::uint64_t limit) : m_nLimit(limit) { m_bPrinting = TRUE; }
  int GetDeviceCaps(int index) const override {
    return index == HORZSIZE ? m_nHorzMm : index == VERTSIZE ? m_nVertMm : 0;
  }
  BOOL Rectangle(int, int, int, int) override { return Count(); }
  BOOL Polyline(const CPoint*, int) override { return Count(); }
  BOOL Polygon(const CPoint*, int) override { return Count(); }
  BOOL TextOut(int, int, const CString&) override { return Count(); }
  int IntersectClipRect(int, int, int, int) override { return SIMPLEREGION; }
  int SelectClipRgn(std::nullptr_t) override { return SIMPLEREGION; }
  void SetPaper(int horzMm, int vertMm) { m_nHorzMm = horzMm, m_nVertMm = vertMm; }

 protected:
  BOOL DoLineTo(int, int, int, int) override { return Count(); }

 private:
  BOOL Count() {
    if (++m_nCount > m_nLimit) throw Beyond();
    return TRUE;
  }
  std::uint64_t m_nLimit;
  std::uint64_t m_nCount = 0;
  int m_nHorzMm = 0, m_nVertMm = 0;
};

// True when a printing pass of the view at the paper size draws no more than limit figures.
bool FiguresWithin(const ExportOptions& o, CVorlView* pView, std::uint64_t limit) {
  CFigureCountDC dc(limit);
  dc.SetPaper(o.paperW, o.paperH);
  try {
    pView->OnDraw(&dc);
  } catch (const CFigureCountDC::Beyond&) {
    return false;
  }
  return true;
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

// Streamed: each figure is written as it is drawn, so memory stays bounded.
bool WriteSvg(const ExportOptions& o, CVorlView* pView, const std::string& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  CSvgDC dc(out, o.width, o.height, pView->m_strTitle);
  pView->OnDraw(&dc);
  const bool ok = dc.Finish();
  out.close();
  return ok && !out.fail();
}

bool WritePdf(const ExportOptions& o, CVorlView* pView, QIODevice* pOut) {
  QPdfWriter pdf(pOut);
  const QPageSize size(QSizeF(o.paperW, o.paperH), QPageSize::Millimeter, QString(),
                       QPageSize::ExactMatch);
  pdf.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                QPageLayout::Millimeter));
  pdf.setTitle(QString::fromStdString(ValidUtf8(pView->m_strTitle)));
  QPainter painter;
  if (!painter.begin(&pdf)) return false;
  {
    CQtDC dc(&painter, true, o.paperW, o.paperH);
    pView->OnDraw(&dc);
  }
  return painter.end();
}

// Opens path and hands the writer a device that notices short writes; true when every byte
// reached the file and it closed cleanly.
template <typename Write>
bool WriteThroughDevice(const std::string& path, Write write) {
  QFile file(Path(path));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) return false;
  CheckedOutput out(&file);
  const bool ok = write(&out) && !out.Failed();
  file.close();
  return ok && file.error() == QFileDevice::NoError;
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

bool WriteViewPicture(const ExportOptions& o, CVorlView* pView, std::string* error) {
  // The PDF writer keeps a page's content in memory until the page ends: a pass of more
  // figures than it can hold is refused before anything is written.
  if (o.format == ExportOptions::Format::pdf && !FiguresWithin(o, pView, kMaxPdfFigures)) {
    if (error)
      *error = "cannot write " + o.out + ": the picture has more than " +
               std::to_string(kMaxPdfFigures) +
               " figures, more than a PDF page can hold here; write an SVG, or draw fewer "
               "contour levels or a smaller range";
    return false;
  }
  auto write = [&](const std::string& path) {
    switch (o.format) {
      case ExportOptions::Format::png:
        return WriteThroughDevice(path, [&](QIODevice* out) { return WritePng(o, pView, out); });
      case ExportOptions::Format::svg: return WriteSvg(o, pView, path);
      case ExportOptions::Format::pdf:
        return WriteThroughDevice(path, [&](QIODevice* out) { return WritePdf(o, pView, out); });
      case ExportOptions::Format::trace: break;
    }
    return false;
  };
  std::string ignored;
  return WriteFileWhole(o.out, write, error ? error : &ignored);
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

namespace {

// Draws the document as the options say into the output, or, with pPng, only into the bytes
// of a PNG file, written later by WritePng.
int ExportDocument(const ExportOptions& o, CVorlDoc* pDoc, std::ostream& err, QByteArray* pPng) {
  AwaitFontWarmUp();  // the grid is loaded: nothing from here on shares Qt's fonts with it
  std::string error;
  if (!CheckExportRange(o, pDoc->m_pData ? pDoc->m_nCols : 0, pDoc->m_pData ? pDoc->m_nRows : 0,
                        &error)) {
    err << error << '\n';
    return EXPORT_USAGE;
  }

  // Export never writes the store; the scope outlives the view, whose end could write.
  const CReadOnlySettingsScope readOnly(AfxGetSettings());
  CHeadlessHost host(o.width, o.height);
  CVorlView view;
  view.m_pDocument = pDoc;
  view.m_pHost = &host;
  view.OnInitialUpdate();
  ApplyExportOptions(o, &view);

  bool ok = false;
  error.clear();
  try {
    if (pPng) {
      const QImage image = RenderViewImage(&view, o.width, o.height);
      QBuffer buffer(pPng);
      ok = !image.isNull() && buffer.open(QIODevice::WriteOnly) && WritePngImage(image, &buffer);
      if (!ok) error = "cannot write " + o.out + ": out of memory";
    } else if (o.format == ExportOptions::Format::trace) {
      ok = WriteFileWhole(
          o.out, [&](const std::string& path) { return WriteTrace(o, &view, &host, path); }, &error);
    } else {
      ok = WriteViewPicture(o, &view, &error);
    }
  } catch (const std::bad_alloc&) {
    // Memory ran out within the pass: the output is left as it was.
    ok = false;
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

int WritePng(const ExportOptions& o, const QByteArray& png, std::ostream& err) {
  std::string error;
  const bool ok = WriteFileWhole(
      o.out,
      [&](const std::string& path) {
        return WriteThroughDevice(path, [&](QIODevice* out) { return out->write(png) == png.size(); });
      },
      &error);
  if (ok) return EXPORT_OK;
  err << error << '\n';
  return EXPORT_FAILED;
}

}  // namespace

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
  GdalPreload();
  if (o.format != ExportOptions::Format::trace) {
    EnsureGuiApplication();
    WarmUpFonts();  // the font configuration loads while the grid does
  }

  LoadOptions load;
  load.bFullRaster = o.full;
  // A PNG of a text matrix is drawn and encoded while the raster reader starts; it is written
  // only once the reader has said that the file is none of its rasters.
  bool provisional = false;
  if (o.format == ExportOptions::Format::png) load.pProvisional = &provisional;
  LoadStatus status = LoadStatus::ok;
  std::string reason;
  std::unique_ptr<CVorlDoc> pDoc = LoadVorlDocument(o.file, load, &status, &reason);
  if (pDoc && provisional) {
    std::ostringstream drawErr;
    QByteArray png;
    const int rc = ExportDocument(o, pDoc.get(), drawErr, &png);
    if (TextReadingStands(o.file)) {
      if (rc != EXPORT_OK) {
        err << drawErr.str();
        return rc;
      }
      return WritePng(o, png, err);
    }
    load.pProvisional = nullptr;
    pDoc = LoadVorlDocument(o.file, load, &status, &reason);
  }
  if (!pDoc) {
    err << OpenFailureText(status, reason) << '\n';
    return EXPORT_FAILED;
  }
  return ExportDocument(o, pDoc.get(), err, nullptr);
}
