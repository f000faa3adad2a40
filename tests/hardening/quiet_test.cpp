// The password (and every other entry) never leaves the window except inside the QR Code: a session
// run in a process of its own, with the windowing library's debug logging switched on, writes none of
// the entries to its standard output or error.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "child_process.h"
#include "forms.h"
#include "picture.h"
#include "quiet_session.h"
#include "testing.h"
#include "window.h"

namespace {

int Fail(const std::string& AStep, const std::string& AFault) {
  // Sizes and positions only: the session's own output is what is being searched.
  std::fprintf(stderr, "quiet session: %s: %s\n", AStep.c_str(), AFault.c_str());
  return 1;
}

}  // namespace

int RunQuietSession() {
  std::fprintf(stdout, "%s\n", kQuietStart);
  std::fprintf(stderr, "%s\n", kQuietStart);
  std::fflush(nullptr);
  {
    TWindow window(192);
    // Typed in tab order, key by key.
    for (TEntry entry : {eIp, eUser, ePassword, eProject})
      SimulateTyping(window.Entry(entry), kQuietEntries[entry]);
    if (!window.Qr().Visible() || window.Qr().Text() != window.JoinedEntries())
      return Fail("typing", "QR text or visibility wrong");
    if (const std::string fault = window.CheckPicture(); !fault.empty()) return Fail("typed", fault);

    // Edited: the last character of the password deleted and typed again, a "|" pasted into it,
    // the masked entry asked to copy and cut.
    TLabeledEdit& password = window.Entry(ePassword);
    SimulateKey(password, tkBackspace);
    SimulateTyping(password, kQuietEntries[ePassword].substr(kQuietEntries[ePassword].size() - 3));
    SetClipboardText("|");
    SimulateKey(password, tkHome);
    SimulateKey(password, tkPaste);
    SimulateKey(password, tkSelectAll);
    SimulateKey(password, tkCopy);
    SimulateKey(password, tkCut);
    SimulateKey(password, tkEnd);
    if (const std::string fault = window.CheckPicture(); !fault.empty()) return Fail("edited", fault);

    // Too long for any symbol: the control shows the encoder's message.
    SetClipboardText(std::string(3000, 'k'));
    SimulateKey(window.Entry(eProject), tkPaste);
    if (window.Qr().ErrorString().empty()) return Fail("overflow", "no encoder message");
    if (const std::string fault = window.CheckPicture(); !fault.empty()) return Fail("overflow", fault);
    SimulateKey(window.Entry(eProject), tkUndo);

    // Emptied and filled again by assignment; the password cleared hides the symbol.
    password.SetText("");
    if (window.Qr().Visible()) return Fail("cleared", "the QR control stays visible");
    if (const std::string fault = window.CheckPicture(); !fault.empty()) return Fail("cleared", fault);
    password.SetText(kQuietEntries[ePassword]);
    if (const std::string fault = window.CheckPicture(); !fault.empty()) return Fail("assigned", fault);
    SimulateKey(password, tkTab);
    Application.ProcessMessages();
  }
  Application.ProcessMessages();
  std::fprintf(stdout, "%s\n", kQuietDone);
  std::fprintf(stderr, "%s\n", kQuietDone);
  return 0;
}

namespace {

TEST(QuietOutput, NoEntryTextReachesStdoutOrStderrEvenWithDebugLogging) {
  const TChildResult result =
      RunChild({"/proc/self/exe"},
               {"BROVIK_QUIET_SESSION=1", "QT_QPA_PLATFORM=offscreen", "QT_LOGGING_RULES=*.debug=true"}, 120);
  ASSERT_TRUE(result.Exited) << "the session " << Describe(result);
  // Its own failure lines hold no entry text, so they may be shown.
  ASSERT_EQ(result.ExitCode, 0) << result.Stderr.substr(result.Stderr.rfind("quiet session:"));
  for (const std::string* stream : {&result.Stdout, &result.Stderr}) {
    EXPECT_NE(stream->find(kQuietStart), std::string::npos);
    EXPECT_NE(stream->find(kQuietDone), std::string::npos);
  }
  // The debug logging really was on: the session said more than its own two lines.
  EXPECT_GT(result.Stderr.size(), 2 * (std::string(kQuietStart).size() + std::string(kQuietDone).size() + 2));
  for (TEntry entry : kJoinOrder)
    for (const std::string* stream : {&result.Stdout, &result.Stderr})
      EXPECT_EQ(stream->find(kQuietEntries[entry]), std::string::npos)
          << "the " << kEntryNames[entry] << " entry's text is in the session's "
          << (stream == &result.Stdout ? "stdout" : "stderr");
}

// ---- Through the program ------------------------------------------------------------------------------

std::string ReadFile(const std::filesystem::path& APath) {
  std::ifstream in(APath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The QR Code on a screenshot in binary PGM (as ImageMagick writes "pgm:"), or nothing.
std::optional<std::string> ReadScreen(const std::filesystem::path& APath) {
  const std::string file = ReadFile(APath);
  size_t at = 0;
  // Header: "P5", width, height, maximum value, each after blanks or comments, then one blank.
  auto field = [&]() -> long {
    for (;;) {
      while (at < file.size() && std::isspace(static_cast<unsigned char>(file[at]))) ++at;
      if (at < file.size() && file[at] == '#') {
        at = file.find('\n', at);
        continue;
      }
      break;
    }
    const size_t start = at;
    while (at < file.size() && std::isalnum(static_cast<unsigned char>(file[at]))) ++at;
    const std::string word = file.substr(start, at - start);
    return word == "P5" ? 0 : std::strtol(word.c_str(), nullptr, 10);
  };
  if (file.compare(0, 2, "P5") != 0) return std::nullopt;
  field();
  const long width = field(), height = field(), maximum = field();
  ++at;
  if (width <= 0 || height <= 0 || maximum != 255 || file.size() < at + size_t(width) * height)
    return std::nullopt;
  return ReadQrCode(reinterpret_cast<const uint8_t*>(file.data() + at), int32_t(width), int32_t(height));
}

// Printable ASCII (typed with xdotool without keys of their own); a "|" and a "#" in the password.
const std::array<std::string, 4> kProgramEntries{"203.0.113.58", "Kestro-Quiet-Proj-2024",
                                                 "quiet_sa_operator", "Qx9#Pw-Sakret|77"};

TEST(QuietProgram, SessionWithTheProgramWritesNoEntryTextToStdoutOrStderr) {
#ifndef X_WINDOW_TOOL
  GTEST_SKIP() << "the window tests' x_window helper is not built";
#else
  char pattern[] = "/tmp/hardening-session-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::filesystem::path work(pattern);
  const TChildResult session =
      RunChild({QUIET_SESSION_SCRIPT, BROVIK_PROGRAM, X_WINDOW_TOOL, work.string(), kProgramEntries[eIp],
                kProgramEntries[eUser], kProgramEntries[ePassword], kProgramEntries[eProject]},
               {}, 150);
  // The script's own messages hold no entry text.
  EXPECT_TRUE(session.Exited && session.ExitCode == 0) << "the session " << Describe(session) << "\n"
                                                       << session.Stderr;

  const std::string expected = kProgramEntries[eIp] + "|" + kProgramEntries[eProject] + "|" +
                               kProgramEntries[eUser] + "|" + kProgramEntries[ePassword];
  // The screens show that the keys arrived: the symbol of what was typed, and again after the edits.
  EXPECT_EQ(ReadScreen(work / "typed.pgm"), expected) << "the screen after typing";
  EXPECT_EQ(ReadScreen(work / "overflow.pgm"), std::nullopt) << "the screen with a project name too long";
  EXPECT_EQ(ReadScreen(work / "final.pgm"), expected) << "the screen after the edits";
  EXPECT_EQ(ReadFile(work / "status"), "0\n") << "exit status after the close";

  const std::string out = ReadFile(work / "stdout"), err = ReadFile(work / "stderr");
  // The debug logging was on and was captured.
  EXPECT_NE(err.find("qt."), std::string::npos);
  for (TEntry entry : kJoinOrder) {
    EXPECT_EQ(out.find(kProgramEntries[entry]), std::string::npos)
        << "the " << kEntryNames[entry] << " entry is in stdout";
    EXPECT_EQ(err.find(kProgramEntries[entry]), std::string::npos)
        << "the " << kEntryNames[entry] << " entry is in stderr";
  }
  std::filesystem::remove_all(work);
#endif
}

}  // namespace
