/*
 * Runs the command-line verbs and gives each an exit code. RunCliVerb looks only at argv[1] and
 * hands --info and --export to functions that parse the remaining arguments themselves. Text
 * results go to standard output and complaints to standard error. A malformed command line yields
 * EXPORT_USAGE, while a file that --info cannot load yields EXPORT_FAILED.
 */
#include "app/CliVerbs.h"

#include <cstdio>
#include <iostream>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app/CAboutDlg.h"
#include "doc/CVorlDoc.h"
#include "doc/DocLoader.h"
#include "doc/GdalGrid.h"
#include "platform/Parallel.h"
#include "platform/Text.h"
#include "res/Resource.h"
#include "res/Strings.h"
#include "view/Export.h"
#include "view/ExportOptions.h"

namespace {

// The text is written by hand and not derived from the parsers: an option added to RunInfo or
// ParseExportArgs has to be added here too.
const char kUsage[] =
    "usage:\n"
    "  vorl [FILE]                    open FILE (or nothing)\n"
    "  vorl /p FILE                   print FILE on the default printer and end\n"
    "  vorl /pt FILE PRINTER DRIVER PORT\n"
    "  vorl /Unregister               remove the stored settings\n"
    "  vorl [--full] FILE             --full: a raster beyond 4096x4096 cells read whole\n"
    "  vorl --info [--threads N] [--full] FILE\n"
    "                                 print rows=R cols=C min=MIN max=MAX, and for a raster\n"
    "                                 driver=NAME missing=N pixel=WxH crs=\"NAME\"\n"
    "  vorl --export OUT [options] FILE\n"
    "                                 draw FILE into OUT (.png, .svg, .pdf or .trace)\n"
    "  vorl --help | --version\n"
    "\n"
    "export options:\n"
    "  --full                  a large raster read whole instead of reduced\n"
    "  --size WxH              client area in pixels (default 800x600)\n"
    "  --paper WxH             printable area in mm (default 210x297); a printed page\n"
    "  --angles X,Y,Z          rotation angles in degrees\n"
    "  --zoom F  --zscale F  --yscale F\n"
    "  --range C0,R0,C1,R1     visible columns and rows\n"
    "  --zrange MIN,MAX        value bounds of the drawn mesh\n"
    "  --contour MIN,MAX,PITCH contour levels\n"
    "  --contour-type 0|1      one colour / coloured by level\n"
    "  --fill N                0 outline, 1 background, 2 full colour, 3 flat shading\n"
    "  --border 0|1  --layer N (1 box, 2 title, 4 legend)\n"
    "  --title TEXT  --axes X,Y,Z\n"
    "  --fore C  --back C  --contour-color C   colours as 0xBBGGRR\n"
    "  --threads N             threads for loading and drawing (default: VORL_THREADS,\n"
    "                          else all of the machine's; 1 works sequentially)\n";

// The fields --info adds for a grid read through GDAL.
std::string RasterInfoFields(const CVorlDoc& doc) {
  const CVorlDoc::RasterSource& src = doc.m_raster;
  std::string s = FormatC(" driver=%s missing=%llu", src.strDriver.c_str(),
                          static_cast<unsigned long long>(doc.m_nMissing));
  // Fifteen digits keep short decimals short: 0.1 prints as 0.1, where seventeen digits would give
  // 0.10000000000000001.
  if (src.bHasPixelSize) s += FormatC(" pixel=%.15gx%.15g", src.dPixelX, src.dPixelY);
  if (!src.strCrs.empty()) s += " crs=\"" + src.strCrs + "\"";
  if (src.bReduced)
    s += FormatC(" (reduced from %lldx%lld)", static_cast<long long>(src.nFullCols),
                 static_cast<long long>(src.nFullRows));
  return s;
}

// Options and the file may come in either order, as the file is only loaded after the whole
// command line has been read.
int RunInfo(int argc, char** argv) {
  GdalPreload();  // the raster reader starts while the arguments are read and the text loads
  LoadOptions load;
  std::vector<std::string> files;
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--full") {
      load.bFullRaster = true;
    } else if (a == "--threads" && i + 1 < argc) {
      int n = 0;
      if (!ParseThreadCount(argv[i + 1], &n)) {
        std::cerr << "--threads: malformed value '" << argv[i + 1] << "'\n";
        return EXPORT_USAGE;
      }
      // The count is in force before the load begins; if the option is repeated, the last count
      // wins.
      SetParallelThreads(n);
      ++i;
    } else {
      // Whatever matches no option counts as a file name, also a final --threads with no count
      // after it, so "a.txt --threads" is refused below as two files.
      files.push_back(a);
    }
  }
  if (files.size() != 1) {
    std::cerr << "--info: exactly one FILE expected\n";
    return EXPORT_USAGE;
  }
  LoadStatus status = LoadStatus::ok;
  std::string reason;
  std::unique_ptr<CVorlDoc> pDoc = LoadVorlDocument(files[0], load, &status, &reason);
  if (!pDoc) {
    std::cerr << OpenFailureText(status, reason) << '\n';
    return EXPORT_FAILED;
  }
  // Seventeen significant digits let a double be read back to exactly the same value. A document
  // without data gets zero counts and no min or max, as there are no values to take them from.
  if (pDoc->m_pData && pDoc->m_nRows > 0 && pDoc->m_nCols > 0)
    std::cout << FormatC("rows=%d cols=%d min=%.17g max=%.17g", pDoc->m_nRows, pDoc->m_nCols,
                         pDoc->m_dMin, pDoc->m_dMax);
  else
    std::cout << "rows=0 cols=0";
  // The driver name marks a grid that came from the raster reader; for other documents the line
  // ends here.
  if (!pDoc->m_raster.strDriver.empty()) std::cout << RasterInfoFields(*pDoc);
  std::cout << '\n';
  // Output is buffered, so a full disk or a closed pipe may only show at the flush; its result
  // decides the exit code.
  return std::cout.flush() ? EXPORT_OK : EXPORT_FAILED;
}

int RunExportVerb(int argc, char** argv) {
  // Skips the program name and the verb. This needs argc of at least 2, which RunCliVerb has
  // checked.
  std::vector<std::string> args(argv + 2, argv + argc);
  ExportOptions opts;
  std::string error;
  if (!ParseExportArgs(args, &opts, &error)) {
    std::cerr << error << '\n';
    return EXPORT_USAGE;
  }
  // Without the option the thread count is left as it is.
  if (opts.threads) SetParallelThreads(*opts.threads);
  // Only exhausted memory is turned into an exit code here; other exceptions pass on to the
  // caller.
  try {
    return RunExport(opts, std::cerr);
  } catch (const std::bad_alloc&) {
    // Memory ran out outside the drawing pass (which reports it itself): the output, written
    // only as a whole, is left as it was.
    std::cerr << "--export: out of memory\n";
    return EXPORT_FAILED;
  }
}

}  // namespace

// The caller must test *handled before using the result: 0 is also returned when no verb was
// found, and the viewer is then to start.
int RunCliVerb(int argc, char** argv, bool* handled) {
  *handled = false;
  if (argc < 2 || !argv[1]) return 0;
  const std::string verb = argv[1];
  if (verb == "--help") {
    *handled = true;
    std::cout << kUsage;
    return EXPORT_OK;
  }
  if (verb == "--version") {
    *handled = true;
    std::cout << kVersionLine << '\n';
    return EXPORT_OK;
  }
  if (verb == "--info") {
    *handled = true;
    return RunInfo(argc, argv);
  }
  if (verb == "--export") {
    *handled = true;
    return RunExportVerb(argc, argv);
  }
  // An ordinary file name or a viewer option ends up here, with *handled still false.
  return 0;
}
