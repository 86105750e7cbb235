// Entry point: the command-line verbs without a window, else the viewer.
#include <QApplication>

#include "app/CVorlApp.h"
#include "app/CliVerbs.h"
#include "doc/GdalGrid.h"

namespace {
CVorlApp theApp;
}

int main(int argc, char** argv) {
  bool handled = false;
  const int rc = RunCliVerb(argc, argv, &handled);
  if (handled) return rc;
  GdalPreload();  // the raster reader starts beside the window, ready for the first file
  QApplication qapp(argc, argv);
  // Qt has taken its own options out of argv.
  std::vector<CString> args(argv + 1, argv + argc);
  theApp.SetArguments(std::move(args));
  return theApp.Run();
}
