#include "app/CVorlApp.h"

#include <QApplication>
#include <iostream>

#include "app/AppIcons.h"
#include "app/CAboutDlg.h"
#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "doc/CVorlDoc.h"
#include "doc/DocLoader.h"
#include "platform/Parallel.h"
#include "res/Menus.h"
#include "res/Resource.h"
#include "res/SettingsKeys.h"
#include "view/CVorlView.h"

namespace K = SettingsKeys;

bool CVorlApp::InitInstance() {
  // 1. The platform's own style draws the dialog controls; Qt's standard dialogs and the
  //    interface font are made Japanese.
  AfxInitJapaneseInterface();
  // 2. Settings under "Local AppWizard-Generated Applications/Vorl".
  SetRegistryKey(K::kRegistryKey);
  // 3. The recent-file list of 5 and the preview page count.
  LoadStdProfileSettings(5, {K::kRecentFileList, K::kRecentFileEntry, K::kSettings, K::kPreviewPages});
  // 4. The one document type.
  CMultiDocTemplate tmpl;
  tmpl.nIDResource = IDR_VORLTYPE;
  tmpl.pfnOpenDocument = [this](const CString& path) -> std::unique_ptr<CDocument> {
    return LoadVorlDocument(path, m_loadOptions, nullptr);
  };
  tmpl.pfnNewDocument = []() -> std::unique_ptr<CDocument> { return std::make_unique<CVorlDoc>(); };
  tmpl.pfnCreateFrame = []() -> CMDIChildWnd* { return new CChildFrame; };
  tmpl.pfnCreateView = []() -> std::unique_ptr<CView> { return std::make_unique<CVorlView>(); };
  AddDocTemplate(std::move(tmpl));
  if (qobject_cast<QApplication*>(QCoreApplication::instance()))
    QApplication::setWindowIcon(LoadIconResource(IDR_MAINFRAME));
  // 5. The main frame from resource IDR_MAINFRAME.
  auto* pMainFrame = new CMainFrame;
  pMainFrame->SetDocumentMenuID(IDR_VORLTYPE);
  if (!pMainFrame->LoadFrame(IDR_MAINFRAME)) {
    delete pMainFrame;
    m_nExitCode = 1;
    return false;
  }
  // 6. It is the main window and takes dropped files (set up by the frame).
  m_pMainWnd = pMainFrame;
  // 7. The command line; no file asks for nothing, not for an empty document.
  CCommandLineInfo cmdInfo;
  ParseCommandLine(cmdInfo);
  if (cmdInfo.m_bBadThreads) {
    std::cerr << "--threads: a count from 0 to " << kMaxParallelThreads << " expected\n";
    m_nExitCode = 2;
    return false;
  }
  if (cmdInfo.m_nThreads >= 0) SetParallelThreads(cmdInfo.m_nThreads);
  m_loadOptions.bFullRaster = cmdInfo.m_bFullRaster;
  if (cmdInfo.m_nShellCommand == CCommandLineInfo::FileNew)
    cmdInfo.m_nShellCommand = CCommandLineInfo::FileNothing;
  // 8.
  if (!ProcessShellCommand(cmdInfo)) return false;
  // 9.
  pMainFrame->show();
  pMainFrame->repaint();
  return true;
}

bool CVorlApp::OnCmdMsg(UINT nID, CCmdUI* pCmdUI) {
  if (nID == ID_APP_ABOUT) {
    if (!pCmdUI) OnAppAbout();
    return true;
  }
  return CWinApp::OnCmdMsg(nID, pCmdUI);
}

void CVorlApp::OnAppAbout() {
  CAboutDlg aboutDlg(m_pMainWnd);
  aboutDlg.DoModal();
}
