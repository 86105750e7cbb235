/*
 * Turns the argument list into one CCommandLineInfo in a single pass from left to right. The two
 * long options are matched first, then the shell switches, and what is left fills the file name
 * and, after "pt", the printer fields. Among switches that set the shell command, the last one
 * wins.
 */
#include "platform/CommandLine.h"

#include <strings.h>

#include "platform/Parallel.h"

namespace {
bool EqualNoCase(const CString& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// Whatever fails here is treated as a plain argument, so "-P" becomes a file name while "-DDE" is
// a switch.
bool IsSwitchName(const CString& s) {
  return s == "p" || s == "pt" || EqualNoCase(s, "Unregister") || EqualNoCase(s, "Unregserver") ||
         EqualNoCase(s, "dde") || EqualNoCase(s, "Embedding") || EqualNoCase(s, "Automation");
}
}  // namespace

bool IsCommandLineSwitch(const CString& arg) {
  if (arg.size() < 2 || (arg[0] != '-' && arg[0] != '/')) return false;
  return IsSwitchName(arg.substr(1));
}

CCommandLineInfo ParseCommandLine(const std::vector<CString>& args) {
  CCommandLineInfo info;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const CString& arg = args[i];
    if (arg == "--threads") {
      int n = 0;
      if (i + 1 < args.size() && ParseThreadCount(args[i + 1], &n))
        info.m_nThreads = n;
      else
        info.m_bBadThreads = true;
      // The value is skipped even when invalid, so in "--threads abc" the "abc" does not become
      // the file name.
      ++i;
      continue;
    }
    if (arg == "--full") {
      info.m_bFullRaster = true;
      continue;
    }
    if (IsCommandLineSwitch(arg)) {
      const CString name = arg.substr(1);
      if (name == "pt") {
        info.m_nShellCommand = CCommandLineInfo::FilePrintTo;
      } else if (name == "p") {
        info.m_nShellCommand = CCommandLineInfo::FilePrint;
      } else if (EqualNoCase(name, "Unregister") || EqualNoCase(name, "Unregserver")) {
        info.m_nShellCommand = CCommandLineInfo::AppUnregister;
      } else if (EqualNoCase(name, "Embedding")) {
        info.m_bRunEmbedded = true;
      } else if (EqualNoCase(name, "Automation")) {
        info.m_bRunAutomated = true;
      }
      // "dde": no shell conversation is offered; nothing to do.
      continue;
    }
    if (info.m_strFileName.empty()) {
      info.m_strFileName = arg;
    } else if (info.m_nShellCommand == CCommandLineInfo::FilePrintTo) {
      // Only arguments after the switch count: in "a.txt lp -pt" the "lp" is dropped, because the
      // command was not yet FilePrintTo.
      if (info.m_strPrinterName.empty())
        info.m_strPrinterName = arg;
      else if (info.m_strDriverName.empty())
        info.m_strDriverName = arg;
      else if (info.m_strPortName.empty())
        info.m_strPortName = arg;
    }
  }
  // A file name alone asks to open it.
  if (info.m_nShellCommand == CCommandLineInfo::FileNew && !info.m_strFileName.empty())
    info.m_nShellCommand = CCommandLineInfo::FileOpen;
  return info;
}
