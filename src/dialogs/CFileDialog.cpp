/*
 * Runs a modal chooser for saving and settles the path it yields. DoModal takes the answer from
 * the installed hook if there is one, otherwise from a Qt dialog built for that call. Both routes
 * end in Accept, which stores the filter index and completes the extension. A cancelled run
 * returns before Accept, so the path and index of an earlier run stay.
 */
#include "dialogs/CFileDialog.h"

#include <QFileDialog>
#include <QStringList>
#include <cctype>

#include "platform/SettingsStore.h"
#include "res/Resource.h"

namespace {
// One hook shared by all dialogs, constructed on first use.
CFileDialog::Hook& TheHook() {
  static CFileDialog::Hook hook;
  return hook;
}

CString Lower(CString s) {
  // std::tolower is undefined for negative values other than EOF, hence the cast for bytes above
  // 127.
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The extension of the last part of a path, in lower case; empty without one.
CString ExtensionOf(const CString& path) {
  const std::size_t slash = path.rfind('/');
  const std::size_t dot = path.rfind('.');
  // A dot before the last slash belongs to a folder: "/a.b/c" has no extension.
  if (dot == CString::npos || (slash != CString::npos && dot < slash)) return {};
  return Lower(path.substr(dot + 1));
}
}  // namespace

CFileDialog::CFileDialog(CString title, CString fileName, std::vector<Filter> filters,
                         QWidget* pParentWnd)
    : m_strTitle(std::move(title)),
      m_strFileName(std::move(fileName)),
      m_filters(std::move(filters)),
      m_pParentWnd(pParentWnd) {}

void CFileDialog::SetHook(Hook hook) { TheHook() = std::move(hook); }

void CFileDialog::Accept(const CString& name, int filterIndex) {
  // An index outside 1 to the filter count, such as 0, falls back to the first filter.
  m_nFilterIndex = (filterIndex >= 1 && filterIndex <= int(m_filters.size())) ? filterIndex : 1;
  m_strPath = name;
  const CString ext = ExtensionOf(name);
  // Any filter's extension counts, not just the chosen one's: with png and bmp filters and bmp
  // chosen, "a.PNG" stays, while "a.txt" becomes "a.txt.bmp".
  for (const Filter& f : m_filters)
    if (!ext.empty() && ext == Lower(f.strExt)) return;
  if (!m_filters.empty()) m_strPath += "." + m_filters[std::size_t(m_nFilterIndex - 1)].strExt;
}

int CFileDialog::DoModal() {
  if (TheHook()) {
    CString name = m_strFileName;
    int index = m_nFilterIndex;
    const int result = TheHook()(*this, &name, &index);
    if (result != IDOK) return IDCANCEL;
    Accept(name, index);
    return IDOK;
  }
  QFileDialog dlg(m_pParentWnd, QString::fromStdString(m_strTitle));
  dlg.setOption(QFileDialog::DontUseNativeDialog);
  dlg.setFileMode(QFileDialog::AnyFile);
  dlg.setAcceptMode(QFileDialog::AcceptSave);
  QStringList captions;
  for (const Filter& f : m_filters) captions << QString::fromStdString(f.strCaption);
  dlg.setNameFilters(captions);
  if (!m_filters.empty()) dlg.setDefaultSuffix(QString::fromStdString(m_filters.front().strExt));
  // The proposed name's extension picks the filter shown first.
  const CString ext = ExtensionOf(m_strFileName);
  for (std::size_t i = 0; i < m_filters.size(); ++i)
    if (ext == Lower(m_filters[i].strExt)) dlg.selectNameFilter(captions[qsizetype(i)]);
  // The default suffix follows the filter, so that a bare name gets the chosen type.
  QObject::connect(&dlg, &QFileDialog::filterSelected, &dlg, [&dlg, this, captions](const QString& c) {
    const qsizetype i = captions.indexOf(c);
    if (i >= 0) dlg.setDefaultSuffix(QString::fromStdString(m_filters[std::size_t(i)].strExt));
  });
  dlg.selectFile(QString::fromStdString(m_strFileName));
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return IDCANCEL;
  // A caption that is not found gives -1 + 1 = 0, which Accept turns into 1.
  Accept(dlg.selectedFiles().first().toStdString(), int(captions.indexOf(dlg.selectedNameFilter())) + 1);
  return IDOK;
}
