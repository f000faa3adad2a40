// Runs a program to its end with its standard output and error captured.
#pragma once

#include <string>
#include <vector>

struct TChildResult {
  bool Started = false;
  bool TimedOut = false;
  bool Exited = false;  // ended through exit (else Signal tells which signal ended it)
  int ExitCode = -1;
  int Signal = 0;
  std::string Stdout;
  std::string Stderr;
};

// AArguments[0] is the program. AEnvironment entries ("NAME=value") are added to this process's own.
// A program still running after ATimeoutSeconds is killed.
TChildResult RunChild(const std::vector<std::string>& AArguments,
                      const std::vector<std::string>& AEnvironment, int ATimeoutSeconds);

// How the child ended, in words, for failure messages.
std::string Describe(const TChildResult& AResult);
