// Command-line verbs that run without a window: --info, --export, --help, --version.
#pragma once

// Runs the verb named by argv[1] and returns the exit code; *handled is false (and nothing is
// done) when argv[1] is none of these verbs.
int RunCliVerb(int argc, char** argv, bool* handled);
