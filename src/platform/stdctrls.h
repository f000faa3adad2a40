// Labels and edits.
#pragma once

#include <string>

#include "controls.h"

// A line of text painted in the label's font and colour. AutoSize is off by default here: a label
// keeps the bounds it is given.
class TLabel : public TGraphicControl {
 public:
  explicit TLabel(TComponent* AOwner);

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment AValue);
  TTextLayout Layout() const { return FLayout; }
  void SetLayout(TTextLayout AValue);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool AValue);

 protected:
  void Paint() override;
  void RealSetText(const std::string& AValue) override;
  void CalculatePreferredSize(int32_t& PreferredWidth, int32_t& PreferredHeight,
                              bool WithThemeSpace) override;

 private:
  TAlignment FAlignment = taLeftJustify;
  TTextLayout FLayout = tlTop;
  bool FWordWrap = false;
};

class TCustomLabeledEdit;

// The label of a labelled edit; it follows its edit.
class TBoundLabel : public TLabel {
 public:
  explicit TBoundLabel(TCustomLabeledEdit* AEdit);

 protected:
  void BoundsChanged() override;
  // The caption also names the edit for assistive technology.
  void RealSetText(const std::string& AValue) override;

 private:
  TCustomLabeledEdit* FEdit;
};

enum TEchoMode { emNormal, emNone, emPassword };

// A one-line text entry. OnChange follows every change of the text once the control is loaded
// (typing, deleting, paste, cut, undo, assignment of a different text); none while it is loading or
// being destroyed, and none for an assignment of the text it already holds.
class TCustomEdit : public TWinControl {
 public:
  explicit TCustomEdit(TComponent* AOwner);
  ~TCustomEdit() override;

  TEchoMode EchoMode() const { return FEchoMode; }
  void SetEchoMode(TEchoMode AValue);
  // The character shown in place of each character of the text; '\0' shows the text itself.
  char PasswordChar() const { return FPasswordChar; }
  void SetPasswordChar(char AValue);
  int32_t MaxLength() const { return FMaxLength; }
  void SetMaxLength(int32_t AValue);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool AValue);
  // What the entry shows on the screen ("***" for a masked text of three characters).
  std::string DisplayText() const;
  // Names the entry's text field too (a labelled edit's caption).
  void SetAccessibleName(const std::string& AValue) override;

  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent AValue) { FOnChange = std::move(AValue); }

 protected:
  // Raises OnChange unless the control is loading or being destroyed.
  virtual void Change();
  void WndProc(TLMessage& AMessage) override;
  std::string RealGetText() const override;
  void RealSetText(const std::string& AValue) override;
  void CalculatePreferredSize(int32_t& PreferredWidth, int32_t& PreferredHeight,
                              bool WithThemeSpace) override;

 private:
  void ApplyEchoMode();

  TEchoMode FEchoMode = emNormal;
  char FPasswordChar = '\0';
  int32_t FMaxLength = 0;
  bool FReadOnly = false;
  TNotifyEvent FOnChange;
};

class TEdit : public TCustomEdit {
 public:
  using TCustomEdit::TCustomEdit;
};
