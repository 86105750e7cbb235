// The command line of the viewer: one file name and the switches of the shell.
#pragma once

#include <string>
#include <vector>

#include "res/Types.h"

struct CCommandLineInfo {
  enum Shell { FileNew, FileOpen, FilePrint, FilePrintTo, FileNothing, AppUnregister };
  Shell m_nShellCommand = FileNew;
  CString m_strFileName;  // as given; the caller makes it a full path
  CString m_strPrinterName;
  CString m_strDriverName;
  CString m_strPortName;
  bool m_bRunEmbedded = false;   // "Embedding"
  bool m_bRunAutomated = false;  // "Automation"
  int m_nThreads = -1;           // "--threads N": threads for loading and drawing; -1 when not given
  bool m_bBadThreads = false;    // "--threads" without a valid count
  bool m_bFullRaster = false;    // "--full": a large raster read whole instead of reduced
};

// True when the argument is a switch: "-" or "/" followed by one of the switch names (p, pt
// exactly; Unregister, Unregserver, dde, Embedding, Automation in any case). "/" also starts
// absolute paths, so "/home/x.txt" is a file name.
bool IsCommandLineSwitch(const CString& arg);

// Parses the arguments after the program name. The first non-switch argument is the file
// name; with "pt" the next three are printer, driver and port; further ones are ignored.
// "dde", "Embedding" and "Automation" are accepted and change nothing but their flags.
// "--threads N" takes the next argument as the thread count (see ParseThreadCount); "--full"
// sets m_bFullRaster.
CCommandLineInfo ParseCommandLine(const std::vector<CString>& args);
