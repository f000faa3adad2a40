// The hardening suite. Run with BROVIK_QUIET_SESSION=1 it is instead the window session whose
// standard output and error quiet_test.cpp inspects from outside; with BROVIK_LOAD_DESCRIPTION set,
// the start-up of load_test.cpp.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "load_session.h"
#include "quiet_session.h"

int main(int argc, char** argv) {
  if (const char* session = std::getenv("BROVIK_QUIET_SESSION");
      session != nullptr && std::string(session) == "1")
    return RunQuietSession();
  if (const char* description = std::getenv(kLoadDescriptionVariable); description != nullptr)
    return RunLoadSession(description);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
