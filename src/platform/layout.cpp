// Size constraints, border spacing and the alignment of children in their parent's client area.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "controls.h"

// ---- TSizeConstraints ------------------------------------------------------------------------------

void TSizeConstraints::SetLimits(int32_t& AMin, int32_t& AMax, int32_t AValue, bool ASettingMin) {
  AValue = std::max(0, AValue);
  int32_t& Target = ASettingMin ? AMin : AMax;
  if (AValue == Target) return;
  Target = AValue;
  // Keep the minimum at or below a set maximum by moving the other limit.
  if (AMax > 0 && AMin > AMax) (ASettingMin ? AMax : AMin) = AValue;
  if (FOnChange) FOnChange(this);
}

void TSizeConstraints::SetMinWidth(int32_t AValue) { SetLimits(FMinWidth, FMaxWidth, AValue, true); }
void TSizeConstraints::SetMinHeight(int32_t AValue) { SetLimits(FMinHeight, FMaxHeight, AValue, true); }
void TSizeConstraints::SetMaxWidth(int32_t AValue) { SetLimits(FMinWidth, FMaxWidth, AValue, false); }
void TSizeConstraints::SetMaxHeight(int32_t AValue) { SetLimits(FMinHeight, FMaxHeight, AValue, false); }

void TSizeConstraints::Constrain(int32_t& AWidth, int32_t& AHeight) const {
  if (FMaxWidth > 0) AWidth = std::min(AWidth, FMaxWidth);
  if (FMaxHeight > 0) AHeight = std::min(AHeight, FMaxHeight);
  AWidth = std::max(AWidth, FMinWidth);
  AHeight = std::max(AHeight, FMinHeight);
}

// ---- TControlBorderSpacing -------------------------------------------------------------------------

void TControlBorderSpacing::SetSpace(int32_t& ASpace, int32_t AValue) {
  AValue = std::max(0, AValue);
  if (AValue == ASpace) return;
  ASpace = AValue;
  if (FOnChange) FOnChange(this);
}

// ---- Alignment -------------------------------------------------------------------------------------

namespace {

bool TakesPartInAlignment(TAlign AAlign) { return AAlign != alNone && AAlign != alCustom; }

// Sums of spacings and sizes can pass the 32-bit range; the layout works in 64 bits and cuts sizes
// back into it, and positions so far that the far edge stays inside it too.
int32_t Clamped(int64_t AValue) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(AValue, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int32_t Position(int64_t AValue, int32_t ASize) {
  return static_cast<int32_t>(std::clamp<int64_t>(AValue, std::numeric_limits<int32_t>::min(),
                                                  int64_t{std::numeric_limits<int32_t>::max()} - ASize));
}

struct TArea {
  int64_t Left, Top, Right, Bottom;
};

// Places one aligned control in what is left of the client area and takes its place off the area.
void PlaceAligned(TControl& AControl, TArea& AArea) {
  const TControlBorderSpacing& Spacing = AControl.BorderSpacing();
  const int64_t SpaceLeft = int64_t{Spacing.Left()} + Spacing.Around();
  const int64_t SpaceTop = int64_t{Spacing.Top()} + Spacing.Around();
  const int64_t SpaceRight = int64_t{Spacing.Right()} + Spacing.Around();
  const int64_t SpaceBottom = int64_t{Spacing.Bottom()} + Spacing.Around();
  const TAlign Kind = AControl.Align();
  // The stretched sides take what the area leaves; the others keep the control's own size.
  int32_t Width = AControl.Width();
  int32_t Height = AControl.Height();
  if (Kind == alTop || Kind == alBottom || Kind == alClient)
    Width = Clamped(std::max<int64_t>(0, AArea.Right - AArea.Left - SpaceLeft - SpaceRight));
  if (Kind == alLeft || Kind == alRight || Kind == alClient)
    Height = Clamped(std::max<int64_t>(0, AArea.Bottom - AArea.Top - SpaceTop - SpaceBottom));
  AControl.Constraints().Constrain(Width, Height);
  const int64_t X = Kind == alRight ? AArea.Right - SpaceRight - Width : AArea.Left + SpaceLeft;
  const int64_t Y = Kind == alBottom ? AArea.Bottom - SpaceBottom - Height : AArea.Top + SpaceTop;
  AControl.SetBounds(Position(X, Width), Position(Y, Height), Width, Height);
  switch (Kind) {
    case alTop: AArea.Top = Y + Height + SpaceBottom; break;
    case alBottom: AArea.Bottom = Y - SpaceTop; break;
    case alLeft: AArea.Left = X + Width + SpaceRight; break;
    case alRight: AArea.Right = X - SpaceLeft; break;
    default: break;
  }
}

}  // namespace

void TControl::SetAlign(TAlign AValue) {
  if (AValue == FAlign) return;
  FAlign = AValue;
  // Leaving the alignment also frees the place this control held.
  if (FParent != nullptr) FParent->AlignControls();
}

void TControl::RequestParentAlign() {
  if (FParent != nullptr && TakesPartInAlignment(FAlign) && !FParent->FAligning) FParent->AlignControls();
}

void TWinControl::AlignControls() {
  if (FAligning || IsLoading() || IsDestroying()) return;
  FAligning = true;
  struct TDone {
    bool& Aligning;
    ~TDone() { Aligning = false; }
  } Done{FAligning};
  const TRect Client = ClientRect();
  TArea Area{Client.Left, Client.Top, Client.Right, Client.Bottom};
  for (const TAlign Kind : {alTop, alBottom, alLeft, alRight, alClient})
    for (TControl* Child : std::vector<TControl*>(FControls))
      if (Child->Align() == Kind && Child->Visible()) PlaceAligned(*Child, Area);
}

void TWinControl::Loaded() {
  AlignControls();
  TControl::Loaded();
}
