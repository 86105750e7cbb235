// The document of the framework: title, path and modified flag; its data is read by Serialize.
#pragma once

#include "platform/CmdTarget.h"
#include "res/Types.h"

class CArchive;

class CDocument : public CCmdTarget {
 public:
  ~CDocument() override = default;
  virtual BOOL OnNewDocument() { m_bModified = FALSE; return TRUE; }
  virtual void Serialize(CArchive& ar) = 0;
  const CString& GetTitle() const { return m_strTitle; }
  void SetTitle(const CString& title) { m_strTitle = title; }
  // What the document's windows show as their title; the title unless a document says more.
  virtual CString GetFrameTitle() const { return m_strTitle; }
  const CString& GetPathName() const { return m_strPathName; }
  void SetPathName(const CString& path) { m_strPathName = path; }
  BOOL IsModified() const { return m_bModified; }
  void SetModifiedFlag(BOOL b = TRUE) { m_bModified = b; }

 private:
  CString m_strTitle;
  CString m_strPathName;
  BOOL m_bModified = FALSE;
};
