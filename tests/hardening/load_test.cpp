// A window description whose QR control sizes itself loads: the program shows the window and the
// control keeps the size its auto-size pass gave it, however the margin makes the fitted picture
// outgrow (or fall short of) the area it was fitted to.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "child_process.h"
#include "forms.h"
#include "load_session.h"
#include "window.h"

int RunLoadSession(const char* ADescription) {
  PrepareApplication();
  RegisterResource("TMainForm", ADescription);
  try {
    Application.CreateForm(MainForm);
  } catch (const std::exception& E) {
    std::fprintf(stderr, "load session: %s\n", E.what());
    return 1;
  }
  MainForm->Show();
  Application.ProcessMessages();
  const TBarcodeQR& qr = *MainForm->BarcodeQR1;
  std::printf("BarcodeQR1 %dx%d modules %d\n", qr.Width(), qr.Height(),
              qr.Symbol() != nullptr ? qr.Symbol()->width : 0);
  delete MainForm;
  MainForm = nullptr;
  return 0;
}

namespace {

struct TAutoSizedControl {
  const char* Name;
  const char* Bounds;  // in place of the stored Height, Top and Width
  const char* Margin;
  const char* Loaded;  // what the session reports
};

void PrintTo(const TAutoSizedControl& ACase, std::ostream* AOut) { *AOut << ACase.Name; }

class AutoSizedQrControl : public ::testing::TestWithParam<TAutoSizedControl> {};

TEST_P(AutoSizedQrControl, LoadsAndKeepsTheSizeOfOnePass) {
  const TAutoSizedControl& c = GetParam();
  std::string description(FindResource("TMainForm"));
  const std::string stored =
      "Height = 448\n    Top = 494\n    Width = 448\n    ParentColor = False\n"
      "    Text = 'TBarcodeQR'\n";
  const size_t at = description.find(stored);
  ASSERT_NE(at, std::string::npos) << "MainFormU.form no longer holds the QR control's block";
  description.replace(at, stored.size(),
                      std::string(c.Bounds) + "\n    ParentColor = False\n    Text = 'hello'\n    Margin = " +
                          c.Margin + "\n    AutoSize = True\n");
  // At the design density the stored bounds are taken unscaled.
  const TChildResult result = RunChild({"/proc/self/exe"},
                                       {std::string(kLoadDescriptionVariable) + "=" + description,
                                        "QT_QPA_PLATFORM=offscreen", "QT_FONT_DPI=192"},
                                       60);
  ASSERT_TRUE(result.Exited) << "the program " << Describe(result) << "\n" << result.Stderr;
  EXPECT_EQ(result.ExitCode, 0) << result.Stderr;
  EXPECT_EQ(result.Stderr.find("Sanitizer"), std::string::npos) << result.Stderr;
  EXPECT_EQ(result.Stdout, std::string(c.Loaded) + "\n");
}

// "hello" is a 21-module symbol; a pass fits 200 / 21 = 9 pixels a module, 20,000,000 / 21 = 952,380.
INSTANTIATE_TEST_SUITE_P(Margins, AutoSizedQrControl,
                         ::testing::Values(TAutoSizedControl{"MarginAboveHalfTheModules",
                                                             "Height = 200\n    Top = 494\n    Width = 200",
                                                             "12", "BarcodeQR1 213x213 modules 21"},
                                           TAutoSizedControl{
                                               "NegativeMarginOnAWideControl",
                                               "Height = 20000000\n    Top = 494\n    Width = 20000000", "-1",
                                               "BarcodeQR1 19999978x19999978 modules 21"}),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

}  // namespace
