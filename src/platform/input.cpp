// Mouse and hint messages of a control: clicks, buttons, movement, the wheel and the tool tip.
#include <cstdlib>

#include "controls.h"

// Turns one mouse record into the control's virtual operation. A left button down arms FClicked
// for a click on release. Each down stores the origin against which moves measure the drag
// distance.
void TControl::MouseMessage(const TLMMouse& AMessage) {
  switch (AMessage.Msg) {
    case LM_MOUSEDOWN:
      if (AMessage.Button == mbLeft) FClicked = true;
      FMouseDownPos = Point(AMessage.X, AMessage.Y);
      MouseDown(AMessage.Button, AMessage.Shift, AMessage.X, AMessage.Y);
      break;
    // The double click reaches MouseDown with ssDouble added, after DblClick for the left button;
    // FMouseDownPos keeps the earlier down.
    case LM_MOUSEDBLCLK: {
      if (AMessage.Button == mbLeft) DblClick();
      TShiftState Shift = AMessage.Shift;
      Shift.Include(ssDouble);
      MouseDown(AMessage.Button, Shift, AMessage.X, AMessage.Y);
      break;
    }
    case LM_MOUSEMOVE: {
      MouseMove(AMessage.Shift, AMessage.X, AMessage.Y);
      // Each axis is tested alone: with FDragThreshold 4 and a down at (10,10), a move to (14,10)
      // stays near and one to (15,10) is far.
      const bool Far = std::abs(AMessage.X - FMouseDownPos.X) > FDragThreshold ||
                       std::abs(AMessage.Y - FMouseDownPos.Y) > FDragThreshold;
      if (FDragPending && AMessage.Shift.Contains(ssLeft) && Far) {
        // Cleared before RunDrag, so later moves start no second drag until the flag is set again.
        FDragPending = false;
        RunDrag();
      }
      break;
    }
    case LM_MOUSEUP: MouseReleased(AMessage); break;
    default: break;
  }
}

void TControl::MouseReleased(const TLMMouse& AMessage) {
  // A release of any button ends a pending drag.
  FDragPending = false;
  const bool Inside = AMessage.X >= 0 && AMessage.Y >= 0 && AMessage.X < FWidth && AMessage.Y < FHeight;
  // A click needs the left button down and up on this control, with the release inside 0..FWidth-1
  // by 0..FHeight-1. A release outside cancels it, and Click runs before MouseUp.
  const bool Clicked = AMessage.Button == mbLeft && FClicked && Inside;
  if (AMessage.Button == mbLeft) FClicked = false;
  if (Clicked) Click();
  MouseUp(AMessage.Button, AMessage.Shift, AMessage.X, AMessage.Y);
}

void TControl::Click() {
  if (FOnClick) FOnClick(this);
}

void TControl::DblClick() {
  if (FOnDblClick) FOnDblClick(this);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (FOnMouseDown) FOnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  if (FOnMouseMove) FOnMouseMove(this, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (FOnMouseUp) FOnMouseUp(this, Button, Shift, X, Y);
}

void TControl::MouseEnter() {
  if (FOnMouseEnter) FOnMouseEnter(this);
}

void TControl::MouseLeave() {
  if (FOnMouseLeave) FOnMouseLeave(this);
}

// OnMouseWheel sees the turn first. Only if it leaves Handled false does a negative delta go to
// the down handler and any other to the up one, whose Handled is returned.
bool TControl::DoMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos) {
  bool Handled = false;
  if (FOnMouseWheel) FOnMouseWheel(this, Shift, WheelDelta, MousePos, Handled);
  if (Handled) return true;
  return WheelDelta < 0 ? DoMouseWheelDown(Shift, MousePos) : DoMouseWheelUp(Shift, MousePos);
}

bool TControl::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
  bool Handled = false;
  if (FOnMouseWheelDown) FOnMouseWheelDown(this, Shift, MousePos, Handled);
  return Handled;
}

bool TControl::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
  bool Handled = false;
  if (FOnMouseWheelUp) FOnMouseWheelUp(this, Shift, MousePos, Handled);
  return Handled;
}

void TControl::HintMessage(TLMShowHint& AMessage) {
  // Without a hint the message stays as it came, so the parent's window may show its own.
  if (FHint.empty()) return;
  THintInfo Info;
  Info.HintControl = this;
  Info.CursorPos = Point(AMessage.X, AMessage.Y);
  Info.HintPos = AMessage.HintPos;
  // Only the text before the first '|' shows: "Save|Writes the file" gives "Save". A hint without
  // '|' is taken whole, since find returns npos.
  Info.HintStr = FHint.substr(0, FHint.find('|'));
  Info.HideTimeout = AMessage.HideTimeout;
  // OnShowHint may change position, text and timeout; all three are copied back for the window to
  // use.
  DoOnShowHint(&Info);
  AMessage.HintPos = Info.HintPos;
  AMessage.HintStr = Info.HintStr;
  AMessage.HideTimeout = Info.HideTimeout;
}

void TControl::DoOnShowHint(PHintInfo HintInfo) {
  if (FOnShowHint) FOnShowHint(this, HintInfo);
}
