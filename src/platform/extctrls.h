// Labelled edits and bevels.
#pragma once

#include "stdctrls.h"

enum TLabelPosition { lpAbove, lpBelow, lpLeft, lpRight };

// An edit with a label bound to it: the label stands at LabelPosition, LabelSpacing pixels away
// from the edit, left edges aligned (above and below), and moves with the edit.
class TCustomLabeledEdit : public TCustomEdit {
 public:
  explicit TCustomLabeledEdit(TComponent* AOwner);
  ~TCustomLabeledEdit() override;

  TBoundLabel& EditLabel() { return *FEditLabel; }
  TLabelPosition LabelPosition() const { return FLabelPosition; }
  void SetLabelPosition(TLabelPosition AValue);
  int32_t LabelSpacing() const { return FLabelSpacing; }
  void SetLabelSpacing(int32_t AValue);

  void SetParent(TWinControl* AParent) override;
  void SetVisible(bool AValue) override;

  // Places the label next to the edit.
  void DoPositionLabel();

 protected:
  void BoundsChanged() override;

 private:
  TBoundLabel* FEditLabel = nullptr;
  TLabelPosition FLabelPosition = lpAbove;
  int32_t FLabelSpacing = 3;
};

class TLabeledEdit : public TCustomLabeledEdit {
 public:
  using TCustomLabeledEdit::TCustomLabeledEdit;
};

enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
enum TBevelStyle { bsLowered, bsRaised };

// A three-dimensional frame or line in the shadow and highlight colours.
class TBevel : public TGraphicControl {
 public:
  explicit TBevel(TComponent* AOwner);

  TBevelShape Shape() const { return FShape; }
  void SetShape(TBevelShape AValue);
  TBevelStyle Style() const { return FStyle; }
  void SetStyle(TBevelStyle AValue);

 protected:
  void Paint() override;

 private:
  TBevelShape FShape = bsBox;
  TBevelStyle FStyle = bsLowered;
};
