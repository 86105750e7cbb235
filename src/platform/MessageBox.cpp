// The message box seam: a modal box, a line on stderr, or the hook a test put in place.
#include "platform/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <cstdio>

#include "res/Resource.h"
#include "res/SettingsKeys.h"

namespace {

MessageBoxHook& Hook() {
  static MessageBoxHook hook;
  return hook;
}

}  // namespace

void AfxSetMessageBoxHook(MessageBoxHook hook) { Hook() = std::move(hook); }

int AfxMessageBox(const CString& text, UINT nType) {
  if (Hook()) return Hook()(text, nType);
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
    QMessageBox box(QMessageBox::Warning, QString::fromUtf8(AfxGetAppName()),
                    QString::fromStdString(text), QMessageBox::Ok);
    if ((nType & 0xF0) == MB_ICONINFORMATION) box.setIcon(QMessageBox::Information);
    box.exec();
    return IDOK;
  }
  std::fprintf(stderr, "%s: %s\n", AfxGetAppName(), text.c_str());
  return IDOK;
}

const char* AfxGetAppName() { return SettingsKeys::kAppName; }
