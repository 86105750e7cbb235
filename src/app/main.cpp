// Entry point: the command-line verbs without a window, else the viewer.
#include <QApplication>

#include "CVorlApp.h"

#if __has_include("CliVerbs.h")
#include "CliVerbs.h"
#define VORL_HAVE_CLI_VERBS 1
#endif

namespace {
CVorlApp theApp;
}

int main(int argc, char** argv) {
#ifdef VORL_HAVE_CLI_VERBS
  bool handled = false;
  const int rc = RunCliVerb(argc, argv, &handled);
  if (handled) return rc;
#endif
  QApplication qapp(argc, argv);
  // Qt has taken its own options out of argv.
  std::vector<CString> args(argv + 1, argv + argc);
  theApp.SetArguments(std::move(args));
  return theApp.Run();
}
