/*
 * Builds the real main form in process and checks what it paints where its QR control lies. The
 * constructor prepares the application, sets the screen's pixels per inch, creates the form from
 * its resource, shows it and processes messages. CheckPicture paints the whole form into a bitmap
 * and picks one check from the control's state: hidden means blank, an encoder message means error
 * text, and otherwise a symbol must match its matrix and read back as the entries joined in
 * kJoinOrder.
 */
#include "window.h"

#include <algorithm>

#include "forms.h"
#include "picture.h"

void PrepareApplication() {
  // A function-local static runs the lambda once per process, so later windows skip the setup.
  static const bool prepared = [] {
    RequireDerivedFormResource = true;
    Application.SetScaled(true);
    Application.Initialize();
    return true;
  }();
  (void)prepared;
}

TWindow::TWindow(int32_t APixelsPerInch) {
  PrepareApplication();
  Screen.SetPixelsPerInch(APixelsPerInch);
  FForm = std::make_unique<TMainForm>(nullptr);
  FForm->InitFromResource();
  FForm->Show();
  Application.ProcessMessages();
}

TLabeledEdit& TWindow::Entry(TEntry AEntry) const {
  switch (AEntry) {
    case eIp: return *FForm->txtPublicIpAddress;
    case eProject: return *FForm->txtProjectName;
    case eUser: return *FForm->txtSqlUsername;
    // ePassword falls out of the switch to the final return, as would any value outside the three
    // cases above.
    case ePassword: break;
  }
  return *FForm->txtSqlPassword;
}

std::string TWindow::JoinedEntries() const {
  return Entry(eIp).Text() + "|" + Entry(eProject).Text() + "|" + Entry(eUser).Text() + "|" +
         Entry(ePassword).Text();
}

bool TWindow::AllFilled() const {
  return std::all_of(kJoinOrder.begin(), kJoinOrder.end(),
                     [this](TEntry e) { return !Entry(e).Text().empty(); });
}

namespace {

// Where two byte strings first differ, in words that show neither.
std::string Difference(const std::string& ARead, const std::string& AExpected) {
  // With both ranges given, mismatch stops at the shorter string, so a read that is a prefix of
  // the expected text reports its own length.
  const auto [a, b] = std::mismatch(ARead.begin(), ARead.end(), AExpected.begin(), AExpected.end());
  return "reads back as " + std::to_string(ARead.size()) + " bytes, expected " +
         std::to_string(AExpected.size()) + ", first difference at byte " + std::to_string(a - ARead.begin());
}

}  // namespace

std::string TWindow::CheckPicture() const {
  // Pending messages are handled first so that repaints from the last edit are in the picture.
  Application.ProcessMessages();
  TBitmap picture;
  PaintControlToBitmap(*FForm, picture);
  const TRect area = Qr().BoundsRect();
  if (!Qr().Visible()) {
    const std::string fault = CheckBlank(picture, area);
    return fault.empty() ? "" : "hidden QR control: " + fault;
  }
  if (!Qr().ErrorString().empty()) {
    if (Qr().ErrorString() != kTooLongMessage) return "unexpected encoder message: " + Qr().ErrorString();
    const std::string fault = CheckErrorText(picture, area);
    return fault.empty() ? "" : "error message: " + fault;
  }
  const bc_symbol* symbol = Qr().Symbol();
  if (symbol == nullptr) return "a visible control without a symbol";
  if (const std::string fault = CheckSymbol(picture, area, *symbol); !fault.empty())
    return "symbol: " + fault;
  const std::string expected = JoinedEntries();
  auto read = ReadQrCode(picture, area);
  // The reader needs about three pixels a module; what is painted is the matrix pixel for pixel
  // (checked above), so a symbol of smaller modules is read from its matrix drawn larger.
  const int32_t moduleSize = std::min(area.Width(), area.Height()) / symbol->width;
  if (!read && moduleSize < 3) read = ReadQrCode(*symbol, 4);
  if (!read)
    return "the painted symbol (" + std::to_string(symbol->width) + " modules of " +
           std::to_string(moduleSize) + " pixels) does not read back";
  if (*read != expected) return "the painted symbol " + Difference(*read, expected);
  return "";
}
