// The picture out of the window: saved as PNG, SVG or PDF, or put on the clipboard. Both draw a
// copy of the view at the client size through the export's writers, so the result is what
// `--export` gives for the same state.
#include <QClipboard>
#include <QGuiApplication>
#include <filesystem>
#include <memory>

#include "dialogs/CFileDialog.h"
#include "doc/CVorlDoc.h"
#include "platform/MessageBox.h"
#include "platform/WholeFile.h"
#include "res/Resource.h"
#include "res/Strings.h"
#include "view/CVorlView.h"
#include "view/Export.h"
#include "view/HeadlessHost.h"

namespace {

// A copy of the view, as a screen pass takes it, in a window-less host of the client size; it
// always draws the full grid.
class PictureView {
 public:
  PictureView(const CVorlView& view, int width, int height)
      : m_host(width, height), m_pCopy(view.CopyForPass()) {
    get()->m_pHost = &m_host;
    get()->m_bReducedGrid = false;
  }
  ~PictureView() { get()->m_pHost = nullptr; }
  PictureView(const PictureView&) = delete;
  PictureView& operator=(const PictureView&) = delete;
  CVorlView* get() const { return static_cast<CVorlView*>(m_pCopy.get()); }

 private:
  CHeadlessHost m_host;
  std::unique_ptr<CView> m_pCopy;
};

CString Res(UINT nID) {
  const char* psz = LoadResString(nID);
  return psz ? CString(psz) : CString();
}

}  // namespace

bool CVorlView::SavePicture(const CString& path) const {
  ExportOptions o;
  o.out = path;
  if (!ExportFormatOf(path, &o.format) || o.format == ExportOptions::Format::trace) return false;
  // The grid itself (through any link) is never written.
  if (const CVorlDoc* pDoc = GetDocument(); pDoc && IsSameFile(path, pDoc->GetPathName())) return false;
  CRect rc;
  GetClientRect(&rc);
  o.width = rc.Width();
  o.height = rc.Height();
  if (o.width < 1 || o.height < 1) return false;
  EnsureGuiApplication();
  PictureView copy(*this, o.width, o.height);
  return WriteViewPicture(o, copy.get());
}

void CVorlView::OnFileSaveImage() {
  // The grid's name with the first filter's extension, in the grid's folder.
  CString name;
  if (const CVorlDoc* pDoc = GetDocument()) {
    std::filesystem::path p(pDoc->GetPathName().empty() ? pDoc->GetTitle() : pDoc->GetPathName());
    p.replace_extension("png");
    name = p.string();
  }
  CFileDialog dlg(GetCommandTooltip(ID_FILE_SAVE_IMAGE), name,
                  {{Res(IDS_FILTER_PNG), "png"}, {Res(IDS_FILTER_SVG), "svg"}, {Res(IDS_FILTER_PDF), "pdf"}});
  if (dlg.DoModal() != IDOK) return;
  const CString path = dlg.GetPathName();
  if (SavePicture(path)) return;
  CString text = Res(IDP_FAILED_TO_SAVE_IMAGE);
  if (const std::size_t at = text.find("%1"); at != CString::npos) text.replace(at, 2, path);
  AfxMessageBox(text, MB_ICONWARNING);
}

void CVorlView::OnEditCopy() {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  CRect rc;
  GetClientRect(&rc);
  if (rc.Width() < 1 || rc.Height() < 1) return;
  PictureView copy(*this, rc.Width(), rc.Height());
  const QImage image = RenderViewImage(copy.get(), rc.Width(), rc.Height());
  if (!image.isNull()) QGuiApplication::clipboard()->setImage(image);
}
