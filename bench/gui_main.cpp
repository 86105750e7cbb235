// The main of the benchmarks that draw: a Qt GUI application on the offscreen platform (unless
// one is given), the settings store read-only (a view's initial update only reads it), then the
// benchmarks named on the command line.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "platform/SettingsStore.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  AfxGetSettings().SetReadOnly(true);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
