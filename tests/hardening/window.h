// The real setup window, built from its stored description in process (offscreen), and what its
// picture shows in the QR control's place.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "MainFormU.h"

// The entries in the order the QR text joins them.
enum TEntry { eIp, eProject, eUser, ePassword };
constexpr std::array<TEntry, 4> kJoinOrder{eIp, eProject, eUser, ePassword};
constexpr std::array<const char*, 4> kEntryNames{"ip", "project", "user", "password"};

// Sets the application up as the program does (once per process).
void PrepareApplication();

class TWindow {
 public:
  explicit TWindow(int32_t APixelsPerInch);

  TMainForm& Form() const { return *FForm; }
  TLabeledEdit& Entry(TEntry AEntry) const;
  TBarcodeQR& Qr() const { return *FForm->BarcodeQR1; }

  // ip|project|user|password as the entries hold them now.
  std::string JoinedEntries() const;
  bool AllFilled() const;

  // Paints the whole window and looks at the QR control's place: hidden, the symbol of the
  // control's text (pixel for pixel, and read back as that text), or the encoder's message.
  // "" when it is right, else what is wrong (sizes and positions only, never a text of the window).
  std::string CheckPicture() const;

 private:
  std::unique_ptr<TMainForm> FForm;
};

// The encoder's message for a text longer than the largest symbol holds.
inline constexpr const char* kTooLongMessage = "Input too long for selected error correction level";
