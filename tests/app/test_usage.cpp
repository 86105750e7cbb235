// The usage --help prints and the manual page name the same options; --version prints the
// version line of the About box.
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "app/CAboutDlg.h"
#include "app/CliVerbs.h"

namespace {

// What a verb writes to standard output.
std::string VerbOutput(const char* verb) {
  char program[] = "vorl";
  std::string arg = verb;
  char* argv[] = {program, arg.data(), nullptr};
  std::ostringstream out;
  std::streambuf* old = std::cout.rdbuf(out.rdbuf());
  bool handled = false;
  const int rc = RunCliVerb(2, argv, &handled);
  std::cout.rdbuf(old);
  EXPECT_TRUE(handled) << verb;
  EXPECT_EQ(rc, 0) << verb;
  return out.str();
}

// The long options ("--name") a text names.
std::set<std::string> LongOptions(const std::string& text) {
  static const std::regex option("--[a-z][a-z-]*[a-z]");
  std::set<std::string> names;
  for (std::sregex_iterator it(text.begin(), text.end(), option), end; it != end; ++it)
    names.insert(it->str());
  return names;
}

TEST(Usage, HelpAndManualPageNameTheSameOptions) {
  std::ifstream in(VORL_SOURCE_DIR "/share/man/man1/vorl.1");
  ASSERT_TRUE(in) << "manual page not found";
  std::stringstream page;
  page << in.rdbuf();
  // The page writes a hyphen as \-.
  const std::string text = std::regex_replace(page.str(), std::regex(R"(\\-)"), "-");
  const std::set<std::string> help = LongOptions(VerbOutput("--help"));
  EXPECT_FALSE(help.empty());
  EXPECT_EQ(help, LongOptions(text));
}

TEST(Usage, VersionIsTheAboutBoxLine) {
  EXPECT_EQ(VerbOutput("--version"), std::string(kVersionLine) + "\n");
}

}  // namespace
