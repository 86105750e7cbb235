// The application object: start-up of the viewer and the About command.
#pragma once

#include "doc/DocLoader.h"
#include "platform/CWinApp.h"

class CVorlApp : public CWinApp {
 public:
  CVorlApp() = default;
  ~CVorlApp() override = default;

  bool InitInstance() override;
  bool OnCmdMsg(UINT nID, CCmdUI* pCmdUI) override;
  void OnAppAbout();

  // How the files of this run are loaded ("--full" on the command line reads large rasters
  // whole).
  LoadOptions m_loadOptions;
};
