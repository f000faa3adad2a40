// Which control each anchored side follows: the links between a side and the control it names, kept
// valid when either is re-parented or destroyed. The layout itself is in layout.cpp.
#include <algorithm>
#include <string>
#include <vector>

#include "controls.h"

namespace {

std::string Shown(const TControl& AControl) {
  return AControl.Name().empty() ? AControl.ClassName() : AControl.Name();
}

}  // namespace

// ---- TAnchorSide -----------------------------------------------------------------------------------

bool TAnchorSide::CanFollow(const TControl* AControl) const {
  // True only for the owner's parent or a control with that same parent, and false for the owner
  // itself or when the owner has no parent.
  const TWinControl* Parent = FOwner->Parent();
  if (AControl == FOwner || Parent == nullptr) return false;
  return AControl == Parent || AControl->Parent() == Parent;
}

void TAnchorSide::SetControl(TControl* AValue) {
  if (AValue == FControl) return;
  // The checks run in order, so the message names the first rule broken. Null skips the parent
  // checks and just unlinks.
  if (AValue == FOwner) throw Exception(Shown(*FOwner) + " cannot follow itself");
  if (AValue != nullptr && FOwner->Parent() == nullptr)
    throw Exception(Shown(*FOwner) + " has no parent, so it can follow no control");
  if (AValue != nullptr && !CanFollow(AValue))
    throw Exception(Shown(*AValue) + " is neither a sibling nor the parent of " + Shown(*FOwner));
  // The old link is dropped before the new one is added to the target's FFollowers, so a side
  // stays listed with only the control it follows.
  Drop();
  FControl = AValue;
  if (AValue != nullptr) AValue->FFollowers.push_back(this);
  FOwner->RequestParentAlign();
}

void TAnchorSide::SetSide(TAnchorSideReference AValue) {
  if (AValue == FSide) return;
  FSide = AValue;
  FOwner->RequestParentAlign();
}

// Removes every entry for this side from the followed control's list, then clears the link. An
// unlinked side is left alone.
void TAnchorSide::Drop() {
  if (FControl == nullptr) return;
  std::vector<TAnchorSide*>& Followers = FControl->FFollowers;
  Followers.erase(std::remove(Followers.begin(), Followers.end(), this), Followers.end());
  FControl = nullptr;
}

// ---- TControl --------------------------------------------------------------------------------------

void TControl::SetAnchors(TAnchors AValue) {
  if (AValue == FAnchors) return;
  FAnchors = AValue;
  RequestParentAlign();
}

// True when an enabled anchor (its kind is in FAnchors) names a control, or when a sibling follows
// this control. Followers with another parent, such as children following this control as their
// parent, do not count.
bool TControl::InAnchorLayout() const {
  for (const TAnchorSide& Side : FAnchorSides)
    if (Side.FControl != nullptr && FAnchors.Contains(Side.FKind)) return true;
  return std::any_of(FFollowers.begin(), FFollowers.end(),
                     [this](const TAnchorSide* Side) { return Side->FOwner->FParent == FParent; });
}

// Drops this control's own links to controls that are no longer its sibling or parent, and other
// controls' links to it. The follower list is copied first because Drop erases from FFollowers
// while the loop runs.
void TControl::DropUnsuitableAnchors() {
  for (TAnchorSide& Side : FAnchorSides)
    if (Side.FControl != nullptr && !Side.CanFollow(Side.FControl)) Side.Drop();
  for (TAnchorSide* Side : std::vector<TAnchorSide*>(FFollowers))
    if (!Side->CanFollow(this)) Side->Drop();
}

// Unlinks in both directions, so afterwards no side points to this control and this control
// follows nothing. The follower list is copied because each Drop shrinks it.
void TControl::ReleaseAnchors() {
  for (TAnchorSide& Side : FAnchorSides) Side.Drop();
  for (TAnchorSide* Side : std::vector<TAnchorSide*>(FFollowers)) Side->Drop();
}
