// Size constraints, border spacing, and the layout of children in their parent's client area: by
// alignment, then by anchors.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <unordered_set>
#include <utility>
#include <vector>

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
// back into it (ClampToInt32), and positions so far that the far edge stays inside it too.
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
    Width = ClampToInt32(std::max<int64_t>(0, AArea.Right - AArea.Left - SpaceLeft - SpaceRight));
  if (Kind == alLeft || Kind == alRight || Kind == alClient)
    Height = ClampToInt32(std::max<int64_t>(0, AArea.Bottom - AArea.Top - SpaceTop - SpaceBottom));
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

// ---- Anchoring -------------------------------------------------------------------------------------
//
// After the aligned children, each anchored child (Align alNone or alCustom) is placed per axis:
// - a side counts when it is in Anchors and its anchor side names a sibling or the parent;
// - a left (top) side starts the control at the other's left (top) edge for asrLeft (asrTop), at its
//   right (bottom) edge for asrRight (asrBottom), plus BorderSpacing.Left (Top) + Around; the
//   parent's edges are those of its client area, 0 and ClientWidth (ClientHeight);
// - a right (bottom) side ends the control at the edge it follows, minus BorderSpacing.Right
//   (Bottom) + Around: with the left (top) side also anchored the control stretches between them,
//   alone it moves and keeps its size;
// - asrCenter on either side centres the control on the other's centre, keeping its size and no
//   spacing; it wins over the axis's other side;
// - then Constraints, as in SetBounds.
// Sums are taken in 64 bits and cut back like the aligned places. The children are placed once each,
// every one after the siblings it follows, so a chain settles in one pass; a cycle (A follows B, B
// follows A) is cut where it closes and the pass ends all the same. A control that moves or resizes
// asks its parent for this layout again when a sibling follows it (RequestParentAlign), and a parent
// that resizes lays out the children that follow it.

// The sibling or parent that AControl's AKind side follows, or none when that side does not count.
TControl* Followed(const TControl& AControl, TAnchorKind AKind) {
  const TAnchorSide& Side = AControl.AnchorSide(AKind);
  TControl* Other = Side.Control();
  if (Other == nullptr || !AControl.Anchors().Contains(AKind)) return nullptr;
  return Side.CanFollow(Other) ? Other : nullptr;
}

bool IsAnchored(const TControl& AControl) {
  if (TakesPartInAlignment(AControl.Align())) return false;
  for (const TAnchorKind Kind : {akLeft, akTop, akRight, akBottom})
    if (Followed(AControl, Kind) != nullptr) return true;
  return false;
}

// Where the edge or centre that AControl's AKind side follows lies on the axis, in the parent's
// client area.
int64_t FollowedPosition(const TControl& AControl, TAnchorKind AKind, bool AHorizontal) {
  const TControl& Other = *Followed(AControl, AKind);
  const bool IsParent = &Other == AControl.Parent();
  const int64_t Near = IsParent ? 0 : AHorizontal ? Other.Left() : Other.Top();
  const int64_t Size = IsParent ? (AHorizontal ? Other.ClientWidth() : Other.ClientHeight())
                                : (AHorizontal ? Other.Width() : Other.Height());
  switch (AControl.AnchorSide(AKind).Side()) {
    case asrTop: return Near;
    case asrBottom: return Near + Size;
    case asrCenter: break;
  }
  return Near + Size / 2;
}

// One axis of an anchored control.
struct TAnchorAxis {
  const TControl& Control;
  bool Horizontal;
  TAnchorKind NearKind, FarKind;  // left and right, or top and bottom
  bool Near, Far;                 // the side counts
  bool NearCentred, FarCentred;
  int64_t NearSpace, FarSpace;

  TAnchorAxis(const TControl& AControl, bool AHorizontal)
      : Control(AControl),
        Horizontal(AHorizontal),
        NearKind(AHorizontal ? akLeft : akTop),
        FarKind(AHorizontal ? akRight : akBottom),
        Near(Followed(AControl, NearKind) != nullptr),
        Far(Followed(AControl, FarKind) != nullptr),
        NearCentred(Near && AControl.AnchorSide(NearKind).Side() == asrCenter),
        FarCentred(Far && AControl.AnchorSide(FarKind).Side() == asrCenter) {
    const TControlBorderSpacing& Spacing = AControl.BorderSpacing();
    NearSpace = int64_t{AHorizontal ? Spacing.Left() : Spacing.Top()} + Spacing.Around();
    FarSpace = int64_t{AHorizontal ? Spacing.Right() : Spacing.Bottom()} + Spacing.Around();
  }

  int64_t At(TAnchorKind AKind) const { return FollowedPosition(Control, AKind, Horizontal); }

  // The size before constraints: between the two sides, or the control's own.
  int32_t Size(int32_t AOwnSize) const {
    if (!Near || !Far || NearCentred || FarCentred) return AOwnSize;
    return ClampToInt32(std::max<int64_t>(0, (At(FarKind) - FarSpace) - (At(NearKind) + NearSpace)));
  }

  // Where the control starts for its final size.
  int32_t Start(int32_t AOwnStart, int32_t ASize) const {
    int64_t Result = AOwnStart;
    if (NearCentred)
      Result = At(NearKind) - ASize / 2;
    else if (FarCentred)
      Result = At(FarKind) - ASize / 2;
    else if (Near)
      Result = At(NearKind) + NearSpace;
    else if (Far)
      Result = At(FarKind) - FarSpace - ASize;
    return Position(Result, ASize);
  }
};

void PlaceAnchored(TControl& AControl) {
  const TAnchorAxis X(AControl, true);
  const TAnchorAxis Y(AControl, false);
  int32_t Width = X.Size(AControl.Width());
  int32_t Height = Y.Size(AControl.Height());
  AControl.Constraints().Constrain(Width, Height);
  AControl.SetBounds(X.Start(AControl.Left(), Width), Y.Start(AControl.Top(), Height), Width, Height);
}

// The anchored ones of AChildren, each after those of them it follows (a sibling outside AChildren
// is left out). A walk down the followed siblings with a stack of its own: a chain as long as the
// children are many needs no deep recursion.
std::vector<TControl*> AnchorOrder(const std::vector<TControl*>& AChildren) {
  std::vector<TControl*> Order;
  const std::unordered_set<const TControl*> Members(AChildren.begin(), AChildren.end());
  std::unordered_set<const TControl*> Seen;
  std::vector<std::pair<TControl*, int>> Path;  // a control and the next of its sides to look at
  for (TControl* First : AChildren) {
    if (!IsAnchored(*First) || !Seen.insert(First).second) continue;
    Path.emplace_back(First, akLeft);
    while (!Path.empty()) {
      auto& [Control, NextSide] = Path.back();
      if (NextSide > akBottom) {
        Order.push_back(Control);
        Path.pop_back();
        continue;
      }
      TControl* Other = Followed(*Control, static_cast<TAnchorKind>(NextSide++));
      if (Other == nullptr || !Members.count(Other) || !IsAnchored(*Other)) continue;
      // One already seen is placed before, or is on the path: there the cycle is cut.
      if (Seen.insert(Other).second) Path.emplace_back(Other, akLeft);
    }
  }
  return Order;
}

}  // namespace

void TControl::SetAlign(TAlign AValue) {
  if (AValue == FAlign) return;
  FAlign = AValue;
  // Leaving the alignment also frees the place this control held.
  if (FParent != nullptr) FParent->AlignControls();
}

void TControl::RequestParentAlign() {
  if (FParent != nullptr && (TakesPartInAlignment(FAlign) || InAnchorLayout()) && !FParent->FAligning)
    FParent->AlignControls();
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
  // One walk for both: a child that arrives while the aligned ones are placed waits for the next
  // layout, also when an anchored one follows it.
  TChildWalk Walk(*this, FControls);
  for (const TAlign Kind : {alTop, alBottom, alLeft, alRight, alClient})
    Walk.Visit([&](TControl& Child) {
      if (Child.Align() == Kind && Child.Visible()) PlaceAligned(Child, Area);
    });
  Walk.Reorder(AnchorOrder(Walk.Held()));
  Walk.Visit(PlaceAnchored);
}

void TWinControl::Loaded() {
  AlignControls();
  TControl::Loaded();
}
