// A QGuiApplication for tests that paint (offscreen platform), created once per process.
#pragma once

#include <QGuiApplication>

inline void EnsureGuiApp() {
  if (QCoreApplication::instance()) return;
  static int argc = 1;
  static char name[] = "vorl_platform_tests";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* app = new QGuiApplication(argc, argv);
  (void)app;
}
