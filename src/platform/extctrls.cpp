#include "extctrls.h"

#include <cstdint>

// ---- TCustomLabeledEdit ----------------------------------------------------------------------------

TCustomLabeledEdit::TCustomLabeledEdit(TComponent* AOwner) : TCustomEdit(AOwner) {
  FEditLabel = new TBoundLabel(this);
}

TCustomLabeledEdit::~TCustomLabeledEdit() { BeginDestroy(); }

void TCustomLabeledEdit::SetLabelPosition(TLabelPosition AValue) {
  if (AValue == FLabelPosition) return;
  FLabelPosition = AValue;
  DoPositionLabel();
}

void TCustomLabeledEdit::SetLabelSpacing(int32_t AValue) {
  if (AValue == FLabelSpacing) return;
  FLabelSpacing = AValue;
  DoPositionLabel();
}

void TCustomLabeledEdit::SetParent(TWinControl* AParent) {
  TCustomEdit::SetParent(AParent);
  // A handler run by the move may have destroyed AParent: the label joins the parent the edit has.
  if (FEditLabel != nullptr) {
    FEditLabel->SetParent(Parent());
    DoPositionLabel();
  }
}

void TCustomLabeledEdit::SetVisible(bool AValue) {
  TCustomEdit::SetVisible(AValue);
  if (FEditLabel != nullptr) FEditLabel->SetVisible(AValue);
}

void TCustomLabeledEdit::BoundsChanged() { DoPositionLabel(); }

void TCustomLabeledEdit::DoPositionLabel() {
  if (FEditLabel == nullptr || IsDestroying() || FEditLabel->IsDestroying()) return;
  TBoundLabel& Label = *FEditLabel;
  int64_t X = Label.Left();
  int64_t Y = Label.Top();
  const int64_t Spacing = FLabelSpacing;
  switch (FLabelPosition) {
    case lpAbove:
      X = Left();
      Y = int64_t{Top()} - Label.Height() - Spacing;
      break;
    case lpBelow:
      X = Left();
      Y = int64_t{Top()} + Height() + Spacing;
      break;
    case lpLeft:
      X = int64_t{Left()} - Label.Width() - Spacing;
      Y = Top() + (int64_t{Height()} - Label.Height()) / 2;
      break;
    case lpRight:
      X = int64_t{Left()} + Width() + Spacing;
      Y = Top() + (int64_t{Height()} - Label.Height()) / 2;
      break;
  }
  // SetBounds ignores an unchanged position, which ends the label's report back to us. A position
  // beyond the 32-bit range (an edit at its end, a huge spacing) stops at that end.
  Label.SetBounds(ClampToInt32(X), ClampToInt32(Y), Label.Width(), Label.Height());
}

// ---- TBevel ----------------------------------------------------------------------------------------

TBevel::TBevel(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetInitialBounds(0, 0, 50, 50);
  // A frame or a line only sets other controls apart: nothing for a screen reader to stop at.
  SetAccessibleRole(arDecoration);
}

void TBevel::SetShape(TBevelShape AValue) {
  if (AValue == FShape) return;
  FShape = AValue;
  Invalidate();
}

void TBevel::SetStyle(TBevelStyle AValue) {
  if (AValue == FStyle) return;
  FStyle = AValue;
  Invalidate();
}

void TBevel::Paint() {
  TCanvas& Target = Canvas();
  const TColor Shadow = FStyle == bsLowered ? clBtnShadow : clBtnHighlight;
  const TColor Light = FStyle == bsLowered ? clBtnHighlight : clBtnShadow;
  const int32_t W = Width();
  const int32_t H = Height();
  const auto Line = [&Target](TColor AColor, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
    Target.Brush().SetStyle(bsSolid);
    Target.Brush().SetColor(AColor);
    Target.FillRect(X1, Y1, X2, Y2);
  };
  const auto Frame = [&Line](TColor AColor, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
    Line(AColor, X1, Y1, X2, Y1 + 1);
    Line(AColor, X1, Y2 - 1, X2, Y2);
    Line(AColor, X1, Y1, X1 + 1, Y2);
    Line(AColor, X2 - 1, Y1, X2, Y2);
  };
  switch (FShape) {
    case bsFrame:
      // Two outlines, one pixel apart: an engraved groove.
      Frame(Light, 1, 1, W, H);
      Frame(Shadow, 0, 0, W - 1, H - 1);
      break;
    case bsBox:
      Line(Shadow, 0, 0, W, 1);
      Line(Shadow, 0, 0, 1, H);
      Line(Light, 0, H - 1, W, H);
      Line(Light, W - 1, 0, W, H);
      break;
    case bsTopLine:
      Line(Shadow, 0, 0, W, 1);
      Line(Light, 0, 1, W, 2);
      break;
    case bsBottomLine:
      Line(Shadow, 0, H - 2, W, H - 1);
      Line(Light, 0, H - 1, W, H);
      break;
    case bsLeftLine:
      Line(Shadow, 0, 0, 1, H);
      Line(Light, 1, 0, 2, H);
      break;
    case bsRightLine:
      Line(Shadow, W - 2, 0, W - 1, H);
      Line(Light, W - 1, 0, W, H);
      break;
    case bsSpacer: break;
  }
  TGraphicControl::Paint();
}
