/*
 * Runs the application: starts and ends it, carries out commands and the command line's request,
 * and opens, creates and closes documents with their windows. Each document sits in an entry of
 * m_docs that owns it and lists its views; a view itself belongs to its widget, inside a child
 * frame. Opening and creating both go through AddDocument and then CreateViewFrame, as a view can
 * only be attached to a document that already has an entry. The way back starts at the widget,
 * whose destroy notification removes the view and, with the last one, the document. Settings are
 * written at exit only if they were loaded and not removed.
 */
#include "platform/CWinApp.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QRawFont>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTranslator>
#include <QRegularExpression>
#include <algorithm>

#include "platform/MdiFrame.h"
#include "platform/MessageBox.h"
#include "platform/Printing.h"
#include "platform/SettingsStore.h"
#include "platform/Text.h"
#include "platform/ViewWidget.h"
#include "res/Resource.h"
#include "res/Strings.h"

namespace {
CWinApp* g_pApp = nullptr;

CString ResString(UINT nID) {
  const char* psz = LoadResString(nID);
  return psz ? CString(psz) : CString();
}

// The full path of a file. A name that is no file but a dataset name with a driver prefix
// (NETCDF:"dem.nc":z) stays as given: the document loader reads such names.
QString FullPath(const CString& path) {
  // The pattern asks for at least two characters before the colon, so NETCDF:"dem.nc":z is kept as
  // given while a drive path such as C:/dem.grd is made absolute. A name that matches but exists
  // as a file is still treated as a file.
  const QString p = QString::fromStdString(path);
  static const QRegularExpression datasetName(QStringLiteral("^[A-Za-z][A-Za-z0-9_]+:"));
  if (datasetName.match(p).hasMatch() && !QFileInfo::exists(p)) return p;
  return QDir::cleanPath(QFileInfo(p).absoluteFilePath());
}

// Two names of one file: equal full paths, or the same file once links are resolved.
bool SamePath(const CString& a, const CString& b) {
  const QString fa = FullPath(a), fb = FullPath(b);
  if (fa == fb) return true;
  // canonicalFilePath is empty for a file that does not exist; without the isEmpty test two
  // different missing files would count as one.
  const QString ca = QFileInfo(fa).canonicalFilePath(), cb = QFileInfo(fb).canonicalFilePath();
  return !ca.isEmpty() && ca == cb;
}
}  // namespace

CWinApp* AfxGetApp() { return g_pApp; }

// Returns the family to switch to, or an empty string when nothing is to change. That covers two
// cases: the font already holds the whole sample, or none of the listed families is installed and
// holds it.
QString InterfaceFontFamily(const QFont& font) {
  // Half-width katakana, kana and kanji as the menus, prompts and messages use them.
  static const QString sample = QStringLiteral("ﾌｧｲﾙﾚﾃﾞｨ表示設定ウィンドウ");
  // The face the font resolves to, not the fallbacks Qt would draw missing glyphs with.
  auto holds = [](const QFont& f) {
    const QRawFont face = QRawFont::fromFont(f);
    for (const QChar c : sample)
      if (!face.supportsCharacter(c)) return false;
    return true;
  };
  if (holds(font)) return QString();
  for (const char* face : {"IPAGothic", "IPAexGothic", "Noto Sans CJK JP", "Noto Sans JP", "VL Gothic",
                           "TakaoGothic"}) {
    const QString family = QString::fromUtf8(face);
    // Qt substitutes another face for a family it does not have, so without this test the
    // substitute could pass and the name of an absent family be returned.
    if (!QFontDatabase::hasFamily(family)) continue;
    QFont f(font);
    f.setFamilies({family});
    if (holds(f)) return family;
  }
  return QString();
}

void AfxInitJapaneseInterface() {
  static bool done = false;
  // Without a QApplication the call returns before done is set, so a later call can still do the
  // work.
  if (done || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  done = true;
  auto* qt = new QTranslator(QCoreApplication::instance());
  if (qt->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qt"), QStringLiteral("_"),
               QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(qt);
  else
    delete qt;
  QFont font = QApplication::font();
  const QString family = InterfaceFontFamily(font);
  if (!family.isEmpty()) {
    font.setFamilies({family});
    QApplication::setFont(font);
  }
}

CWinApp::CWinApp() { g_pApp = this; }

// After ExitInstance the main window pointer is null and the first part is skipped. Otherwise the
// documents close before the window goes, because CloseAllDocuments finds them through its child
// frames. Clearing m_docs then frees documents that never got a frame.
CWinApp::~CWinApp() {
  if (m_pMainWnd) {
    CloseAllDocuments();
    delete m_pMainWnd;
    m_pMainWnd = nullptr;
  }
  m_docs.clear();
  if (g_pApp == this) g_pApp = nullptr;
}

int CWinApp::Run() {
  // The end of the user's session: documents closed and the lists written, the main window
  // left as it is.
  if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    QObject::connect(gui, &QGuiApplication::commitDataRequest, gui, [this](QSessionManager&) {
      CloseAllDocuments();
      if (!m_bSettingsRemoved && m_bHasSettings) SaveStdProfileSettings();
      AfxGetSettings().Sync();
    });
  }
  // A false InitInstance skips the event loop, but ExitInstance still runs and supplies the exit
  // code.
  if (InitInstance()) QCoreApplication::exec();
  return ExitInstance();
}

int CWinApp::ExitInstance() {
  if (m_pMainWnd) {
    CloseAllDocuments();
    m_pMainWnd->OnDestroy();
    delete m_pMainWnd;
    // Nulled so that the destructor does not delete the window a second time.
    m_pMainWnd = nullptr;
  }
  if (!m_bSettingsRemoved && m_bHasSettings) SaveStdProfileSettings();
  AfxGetSettings().Sync();
  return m_nExitCode;
}

void CWinApp::SetRegistryKey(const char* key) { AfxGetSettings().SetRegistryKey(key, AfxGetAppName()); }

// Has to run before anything is saved: it keeps the section and entry names that
// SaveStdProfileSettings writes under, and sets the flag without which both exit paths skip
// saving.
void CWinApp::LoadStdProfileSettings(int nMaxMRU, const StdProfileKeys& keys) {
  m_keys = keys;
  CSettingsStore& s = AfxGetSettings();
  m_pRecentFileList = std::make_unique<CRecentFileList>(nMaxMRU, keys.pszRecentFileSection,
                                                        keys.pszRecentFileEntry);
  m_pRecentFileList->ReadList(s);
  m_nNumPreviewPages = s.GetProfileInt(keys.pszSettingsSection, keys.pszPreviewPages, 0);
  m_bHasSettings = true;
}

void CWinApp::SaveStdProfileSettings() {
  CSettingsStore& s = AfxGetSettings();
  if (m_pRecentFileList) m_pRecentFileList->WriteList(s);
  if (m_nNumPreviewPages != 0)
    s.WriteProfileInt(m_keys.pszSettingsSection, m_keys.pszPreviewPages, m_nNumPreviewPages);
}

// Serves two kinds of call. With pCmdUI set, it only tells whether the command is handled here and
// runs nothing; with null, it carries the command out. True means handled, not successful: a
// recent file that fails to open still gives true.
bool CWinApp::OnCmdMsg(UINT nID, CCmdUI* pCmdUI) {
  if (nID >= ID_FILE_MRU_FILE1 && nID <= ID_FILE_MRU_LAST) {
    const int index = int(nID - ID_FILE_MRU_FILE1);
    // With three entries in the list the fourth id gives index 3 and is reported as unhandled.
    if (!m_pRecentFileList || index >= m_pRecentFileList->GetCount()) return false;
    if (!pCmdUI) OnOpenRecentFile(nID);
    return true;
  }
  switch (nID) {
    case ID_FILE_NEW:
      if (!m_template.pfnNewDocument) return false;
      if (!pCmdUI) OnFileNew();
      return true;
    case ID_FILE_OPEN:
      if (!pCmdUI) OnFileOpen();
      return true;
    case ID_FILE_PRINT_SETUP:
      if (!pCmdUI) OnFilePrintSetup();
      return true;
    case ID_APP_EXIT:
      if (!pCmdUI && m_pMainWnd) m_pMainWnd->close();
      return true;
    default:
      return false;
  }
}

CWinApp::DocEntry* CWinApp::FindEntry(const CDocument* pDoc) {
  for (auto& e : m_docs)
    if (e->pDoc.get() == pDoc) return e.get();
  return nullptr;
}

std::vector<CDocument*> CWinApp::GetDocuments() const {
  std::vector<CDocument*> docs;
  for (const auto& e : m_docs) docs.push_back(e->pDoc.get());
  return docs;
}

std::vector<CView*> CWinApp::GetViews(const CDocument* pDoc) const {
  for (const auto& e : m_docs)
    if (e->pDoc.get() == pDoc) return e->views;
  return {};
}

CDocument* CWinApp::AddDocument(std::unique_ptr<CDocument> pDoc) {
  // Entries are allocated one by one, so a DocEntry pointer from FindEntry stays valid while
  // m_docs grows; it ends when the entry is erased.
  auto e = std::make_unique<DocEntry>();
  e->pDoc = std::move(pDoc);
  CDocument* p = e->pDoc.get();
  m_docs.push_back(std::move(e));
  return p;
}

CMDIChildWnd* CWinApp::FrameOf(const CView* pView) const {
  if (!m_pMainWnd) return nullptr;
  for (CMDIChildWnd* f : m_pMainWnd->GetChildFrames())
    if (f->GetActiveView() == pView) return f;
  return nullptr;
}

// Returns the document already open under this path, bringing its first view to the front, or
// loads a new one. Failure is reported to the user here, so callers need only test for null.
CDocument* CWinApp::OpenDocumentFile(const CString& path) {
  const CString full = FullPath(path).toStdString();
  if (!path.empty()) {
    for (const auto& e : m_docs) {
      // Documents without a path, such as new untitled ones, are passed over; they cannot be the
      // file asked for.
      if (!e->pDoc->GetPathName().empty() && SamePath(e->pDoc->GetPathName(), full)) {
        if (!e->views.empty() && m_pMainWnd) m_pMainWnd->MDIActivate(FrameOf(e->views.front()));
        return e->pDoc.get();
      }
    }
  }
  std::unique_ptr<CDocument> pNew =
      path.empty() || !m_template.pfnOpenDocument ? nullptr : m_template.pfnOpenDocument(full);
  if (!pNew) {
    AfxMessageBox(ResString(IDP_FAILED_TO_OPEN_DOC), MB_OK);
    return nullptr;
  }
  // A path set by the loader wins; the full path only fills a gap. The recent file list then takes
  // whichever the document ended up with.
  if (pNew->GetPathName().empty()) pNew->SetPathName(full);
  CDocument* pDoc = AddDocument(std::move(pNew));
  if (m_pRecentFileList) m_pRecentFileList->Add(pDoc->GetPathName());
  CreateViewFrame(pDoc);
  return pDoc;
}

// Builds frame, view and widget and links them to the document; null when there is no entry, main
// window or factory. The order matters: the view gets its document before OnInitialUpdate can use
// it, and is listed in the entry before the windows are numbered, since numbering walks that list.
CView* CWinApp::CreateViewFrame(CDocument* pDoc) {
  DocEntry* e = FindEntry(pDoc);
  if (!e || !m_pMainWnd || !m_template.pfnCreateFrame || !m_template.pfnCreateView) return nullptr;
  CMDIChildWnd* frame = m_template.pfnCreateFrame();
  std::unique_ptr<CView> view = m_template.pfnCreateView();
  CView* pView = view.get();
  pView->m_pDocument = pDoc;
  // The widget takes ownership of the view here; pView, also kept in the entry, is valid until the
  // destroy notification.
  auto* widget = new CViewWidget(std::move(view));
  CMDIFrameWnd* main = m_pMainWnd;
  widget->SetPaneTextSink([main](int n, const CString& t) { main->SetPaneText(n, t); });
  widget->SetIdleMessage([main] { main->SetMessageText(0u); });
  widget->SetDestroyNotify([this](CView* v) { OnViewDestroyed(v); });
  frame->SetViewWidget(widget);
  e->views.push_back(pView);
  UpdateFrameCounts(pDoc);
  pView->OnInitialUpdate();
  m_pMainWnd->AddChildFrame(frame);
  UpdateFrameCounts(pDoc);
  return pView;
}

CView* CWinApp::CreateNewWindow(CDocument* pDoc) { return pDoc ? CreateViewFrame(pDoc) : nullptr; }

// Erasing from either list invalidates the iterators and perhaps the entry itself, hence the
// return straight after. If a document has views A and B and A goes, B is renumbered and, being
// alone, loses its window number.
void CWinApp::OnViewDestroyed(CView* pView) {
  for (auto it = m_docs.begin(); it != m_docs.end(); ++it) {
    DocEntry& e = **it;
    auto v = std::find(e.views.begin(), e.views.end(), pView);
    if (v == e.views.end()) continue;
    e.views.erase(v);
    if (e.views.empty())
      m_docs.erase(it);  // the document's last view: the document goes with it
    else
      UpdateFrameCounts(e.pDoc.get());
    return;
  }
}

// Numbers a document's windows 1, 2, ... when it has several, and retitles them.
void CWinApp::UpdateFrameCounts(CDocument* pDoc) {
  DocEntry* e = FindEntry(pDoc);
  if (!e || !m_pMainWnd) return;
  int n = 0;
  const int count = int(e->views.size());
  for (CView* v : e->views) {
    // Counted before the frame is looked up, so a number is the view's place in the list even if
    // an earlier view has no frame. A single window gets 0, two get 1 and 2.
    ++n;
    // The frame around the view's widget (also one not yet in the client area).
    auto* w = dynamic_cast<CViewWidget*>(v->m_pHost);
    CMDIChildWnd* f = nullptr;
    for (QWidget* p = w; p && !f; p = p->parentWidget()) f = qobject_cast<CMDIChildWnd*>(p);
    if (!f) continue;
    f->m_nWindow = count > 1 ? n : 0;
    f->OnUpdateFrameTitle();
  }
}

// The frames are gathered first because deleting one changes the list being walked. A QPointer
// turns null if its frame has already gone, and deleting null does nothing. The document is freed
// with its last view, so pDoc must not be used afterwards.
void CWinApp::CloseDocument(CDocument* pDoc) {
  if (!pDoc || !m_pMainWnd) return;
  std::vector<QPointer<CMDIChildWnd>> frames;
  for (CMDIChildWnd* f : m_pMainWnd->GetChildFrames())
    if (f->GetActiveDocument() == pDoc) frames.emplace_back(f);
  for (auto& f : frames) delete f.data();
}

void CWinApp::CloseAllDocuments() {
  if (!m_pMainWnd) return;
  std::vector<QPointer<CMDIChildWnd>> frames;
  for (CMDIChildWnd* f : m_pMainWnd->GetChildFrames()) frames.emplace_back(f);
  for (auto& f : frames) delete f.data();
}

// False tells the caller not to go on running, which is not always a failure: a successful print
// also returns false and leaves m_nExitCode alone, while failed opening or printing sets it to 1.
bool CWinApp::ProcessShellCommand(const CCommandLineInfo& info) {
  switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
      OnFileNew();
      return true;
    case CCommandLineInfo::FileOpen:
      if (!OpenDocumentFile(info.m_strFileName)) {
        m_nExitCode = 1;
        return false;
      }
      return true;
    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo:
      return PrintFromCommandLine(info);
    case CCommandLineInfo::AppUnregister:
      // No shell entries are registered; the settings go, and nothing is written after.
      AfxGetSettings().RemoveAll();
      AfxGetSettings().SetReadOnly(true);
      // Keeps both the exit and the session-end handler from saving the profile settings again.
      m_bSettingsRemoved = true;
      if (!info.m_bRunEmbedded) AfxMessageBox(ResString(IDP_UNREGISTERED), MB_OK);
      return false;
    case CCommandLineInfo::FileNothing:
      return true;
  }
  return true;
}

// Prints the file on the default or the named printer, without showing anything else; the
// application then ends.
bool CWinApp::PrintFromCommandLine(const CCommandLineInfo& info) {
  const QStringList printers = QPrinterInfo::availablePrinterNames();
  const QString named = QString::fromStdString(info.m_strPrinterName);
  const bool bNamed = info.m_nShellCommand == CCommandLineInfo::FilePrintTo;
  // Plain printing needs only some printer to exist; printing to a named one needs that exact name
  // in the list.
  if (printers.isEmpty() || (bNamed && !printers.contains(named))) {
    AfxMessageBox(ResString(IDP_NO_PRINTER), MB_OK);
    m_nExitCode = 1;
    return false;
  }
  AfxGetPrinter().setPrinterName(bNamed ? named : QPrinterInfo::defaultPrinterName());
  CDocument* pDoc = OpenDocumentFile(info.m_strFileName);
  if (!pDoc) {
    m_nExitCode = 1;
    return false;
  }
  const std::vector<CView*> views = GetViews(pDoc);
  // A document can be open without a view if no frame could be made; that counts as a failed
  // print.
  if (m_pMainWnd && !views.empty()) {
    m_pMainWnd->MDIActivate(FrameOf(views.front()));
    if (!PrintView(views.front(), m_pMainWnd, false)) m_nExitCode = 1;
  } else {
    m_nExitCode = 1;
  }
  return false;
}

void CWinApp::OnFileNew() {
  if (!m_template.pfnNewDocument) return;
  std::unique_ptr<CDocument> pNew = m_template.pfnNewDocument();
  if (!pNew || !pNew->OnNewDocument()) return;
  // The counter rises only once the document has been set up, so a failed attempt uses up no
  // number.
  pNew->SetTitle(FormatC("%s%d", AfxGetAppName(), ++m_nUntitled));
  CreateViewFrame(AddDocument(std::move(pNew)));
}

void CWinApp::OnFileOpen() {
  QFileDialog dlg(m_pMainWnd, QString::fromStdString(ResString(IDS_OPENFILE)));
  dlg.setOption(QFileDialog::DontUseNativeDialog);
  dlg.setFileMode(QFileDialog::ExistingFile);
  dlg.setAcceptMode(QFileDialog::AcceptOpen);
  // The grid files first (the text grids and the rasters), then every file.
  dlg.setNameFilters({QString::fromStdString(ResString(IDS_GRIDFILTER)),
                      QString::fromStdString(ResString(IDS_ALLFILTER))});
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return;
  OpenDocumentFile(dlg.selectedFiles().first().toStdString());
}

void CWinApp::OnFilePrintSetup() { PrinterSetup(m_pMainWnd); }

bool CWinApp::OnOpenRecentFile(UINT nID) {
  const int index = int(nID - ID_FILE_MRU_FILE1);
  // An id below the first one wraps in the unsigned subtraction and becomes negative as an int:
  // one below gives -1.
  if (!m_pRecentFileList || index < 0 || index >= m_pRecentFileList->GetCount()) return false;
  // A copy, because opening a file can reorder the list and the index would then mean another
  // entry.
  const CString path = (*m_pRecentFileList)[index];
  if (OpenDocumentFile(path)) return true;
  // The entry may have moved while the failure was reported; remove it by name.
  const auto& entries = m_pRecentFileList->Entries();
  auto it = std::find(entries.begin(), entries.end(), path);
  if (it != entries.end()) m_pRecentFileList->Remove(int(it - entries.begin()));
  return false;
}
