// The application object of the framework: start and end, the document template, documents
// and their views, the open, recent-file and printing services, the command line.
#pragma once

#include <QFont>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "platform/CDocument.h"
#include "platform/CView.h"
#include "platform/CmdTarget.h"
#include "platform/CommandLine.h"
#include "platform/RecentFileList.h"

class CMDIFrameWnd;
class CMDIChildWnd;

// Joins a document class, a child frame class and a view class under one resource number.
struct CMultiDocTemplate {
  UINT nIDResource = 0;  // menu shown while one of its documents is active
  // Opens a file as a document (path and title set); null when it cannot.
  std::function<std::unique_ptr<CDocument>(const CString& path)> pfnOpenDocument;
  // A new, empty document; null when the type offers none.
  std::function<std::unique_ptr<CDocument>()> pfnNewDocument;
  std::function<CMDIChildWnd*()> pfnCreateFrame;
  std::function<std::unique_ptr<CView>()> pfnCreateView;
};

class CWinApp : public CCmdTarget {
 public:
  CWinApp();
  ~CWinApp() override;
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  // Start-up; false ends the application at once.
  virtual bool InitInstance() { return true; }
  // The end: documents closed, main window destroyed, standard settings written. Returns the
  // exit code.
  virtual int ExitInstance();
  // InitInstance, the message loop while it returned true, then ExitInstance.
  int Run();

  // Arguments after the program name.
  void SetArguments(std::vector<CString> args) { m_args = std::move(args); }
  const std::vector<CString>& GetArguments() const { return m_args; }

  bool OnCmdMsg(UINT nID, CCmdUI* pCmdUI) override;

  // Settings.
  void SetRegistryKey(const char* key);
  // Section and entry names of the standard settings.
  struct StdProfileKeys {
    const char* pszRecentFileSection;  // its entries named by pszRecentFileEntry ("File%d")
    const char* pszRecentFileEntry;
    const char* pszSettingsSection;
    const char* pszPreviewPages;
  };
  // Reads the recent-file list of nMaxMRU entries and the preview page count.
  void LoadStdProfileSettings(int nMaxMRU, const StdProfileKeys& keys);
  // Writes them back; the page count only when it is not 0.
  void SaveStdProfileSettings();
  CRecentFileList* GetRecentFileList() const { return m_pRecentFileList.get(); }
  int m_nNumPreviewPages = 0;

  // Documents.
  void AddDocTemplate(CMultiDocTemplate tmpl) { m_template = std::move(tmpl); }
  // Opens the file, or activates its window when it is open already; null when it fails (the
  // failure has been reported).
  CDocument* OpenDocumentFile(const CString& path);
  // Another child frame with a new view of the document.
  CView* CreateNewWindow(CDocument* pDoc);
  void CloseDocument(CDocument* pDoc);
  void CloseAllDocuments();
  std::vector<CDocument*> GetDocuments() const;
  std::vector<CView*> GetViews(const CDocument* pDoc) const;

  void ParseCommandLine(CCommandLineInfo& info) const { info = ::ParseCommandLine(m_args); }
  // Carries out the command line's request; false ends the application.
  bool ProcessShellCommand(const CCommandLineInfo& info);

  // Framework commands.
  void OnFileNew();
  void OnFileOpen();
  void OnFilePrintSetup();
  bool OnOpenRecentFile(UINT nID);

  CMDIFrameWnd* m_pMainWnd = nullptr;
  int m_nExitCode = 0;
  bool m_bSettingsRemoved = false;

 private:
  struct DocEntry {
    std::unique_ptr<CDocument> pDoc;
    std::vector<CView*> views;
  };
  DocEntry* FindEntry(const CDocument* pDoc);
  CDocument* AddDocument(std::unique_ptr<CDocument> pDoc);
  CView* CreateViewFrame(CDocument* pDoc);
  void OnViewDestroyed(CView* pView);
  void UpdateFrameCounts(CDocument* pDoc);
  CMDIChildWnd* FrameOf(const CView* pView) const;
  bool PrintFromCommandLine(const CCommandLineInfo& info);

  std::vector<CString> m_args;
  CMultiDocTemplate m_template;
  std::vector<std::unique_ptr<DocEntry>> m_docs;
  std::unique_ptr<CRecentFileList> m_pRecentFileList;
  int m_nUntitled = 0;
  StdProfileKeys m_keys{};
  bool m_bHasSettings = false;  // LoadStdProfileSettings ran
};

// The one application object.
CWinApp* AfxGetApp();

// The interface in Japanese throughout: Qt's own Japanese translations for its standard dialogs
// (open, colour, print, page set-up, preview), and, when the system's interface font lacks the
// Japanese glyphs, one Japanese sans face for the whole interface so that no text falls back to
// a face of another design. Once per process; nothing without a widget application. The
// picture and the dialogs with fonts of their own keep them.
void AfxInitJapaneseInterface();

// The Japanese sans face the interface uses when the given font lacks the glyphs; empty when
// the font has them or no such face is installed.
QString InterfaceFontFamily(const QFont& font);
