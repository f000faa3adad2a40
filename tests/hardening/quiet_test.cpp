// The password (and every other entry) never leaves the window except inside the QR Code: a session
// run in a process of its own, with the windowing library's debug logging switched on, writes none of
// the entries to its standard output or error.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "child_process.h"
#include "forms.h"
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
        for (TEntry entry : {eIp, eUser, ePassword, eProject}) SimulateTyping(window.Entry(entry), kQuietEntries[entry]);
        if (!window.Qr().Visible() || window.Qr().Text() != window.JoinedEntries()) return Fail("typing", "QR text or visibility wrong");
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
    const TChildResult result = RunChild(
        {"/proc/self/exe"},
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

}  // namespace
