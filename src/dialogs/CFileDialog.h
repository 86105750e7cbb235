// The common file chooser for saving: a file name, a list of filters, the one chosen.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "res/Resource.h"
#include "res/Types.h"

class QWidget;

class CFileDialog {
 public:
  // A filter: its caption ("PNG 画像 (*.png)") and the extension it stands for ("png").
  struct Filter {
    CString strCaption;
    CString strExt;
  };
  // title: the dialog's caption; fileName: the name proposed at first (a path names the folder
  // too). The chooser asks before a file is replaced.
  CFileDialog(CString title, CString fileName, std::vector<Filter> filters,
              QWidget* pParentWnd = nullptr);
  // IDOK with a file chosen, or IDCANCEL.
  int DoModal();
  // The chosen file; a name without one of the filters' extensions gets the chosen filter's.
  CString GetPathName() const { return m_strPath; }
  // 1 for the first filter.
  int GetFilterIndex() const { return m_nFilterIndex; }
  const std::vector<Filter>& GetFilters() const { return m_filters; }
  const CString& GetFileName() const { return m_strFileName; }

  // Replaces the chooser (tests): given the dialog, returns IDOK or IDCANCEL and sets the name
  // typed and the filter chosen (from 1). An empty hook restores the chooser.
  using Hook = std::function<int(const CFileDialog& dlg, CString* name, int* filterIndex)>;
  static void SetHook(Hook hook);

 private:
  void Accept(const CString& name, int filterIndex);

  CString m_strTitle;
  CString m_strFileName;
  std::vector<Filter> m_filters;
  QWidget* m_pParentWnd;
  CString m_strPath;
  int m_nFilterIndex = 1;
};
