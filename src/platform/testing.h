// Hooks for tests that drive controls the way a user does (offscreen).
#pragma once

#include <string>
#include <vector>

#include "controls.h"

class TForm;

enum TTestKey {
  tkBackspace,
  tkDelete,
  tkLeft,
  tkRight,
  tkHome,
  tkEnd,
  tkTab,
  tkSelectAll,
  tkCut,
  tkCopy,
  tkPaste,
  tkUndo
};

// Gives AControl the keyboard focus and types AText (UTF-8) as key presses, one per character.
void SimulateTyping(TWinControl& AControl, const std::string& AText);
// One key press (or the keyboard shortcut of the editing command) on AControl.
void SimulateKey(TWinControl& AControl, TTestKey AKey);
// Puts AText on the clipboard (for tkPaste).
void SetClipboardText(const std::string& AText);

// The mouse on AControl at (AX, AY), client coordinates: a left click (with AShift, one that extends
// the selection), a double click, or a drag with the left button held from AX to AToX.
void SimulateClick(TWinControl& AControl, int32_t AX, int32_t AY, bool AShift = false);
void SimulateDoubleClick(TWinControl& AControl, int32_t AX, int32_t AY);
void SimulateDrag(TWinControl& AControl, int32_t AX, int32_t AToX, int32_t AY);
// AText dragged in from elsewhere and dropped on AControl at (AX, AY).
void SimulateDrop(TWinControl& AControl, int32_t AX, int32_t AY, const std::string& AText);
// Text cursors stay on instead of blinking, so a picture of a focused entry does not depend on time.
void KeepCursorsSteady();

// What the window system is told about a form's frame.
bool FormIsResizable(TForm& AForm);
bool FormHasMaximizeButton(TForm& AForm);
bool FormHasMinimizeButton(TForm& AForm);
// The control that holds the keyboard focus, or none.
TWinControl* FocusedControl();

// What assistive technology reads from one window of a control.
struct TAccessibleReading {
  std::string Name;
  std::string Value;
  std::string Text;  // all that its text interface gives
};
// The readings of each window of AControl (an edit: its frame, then its text field).
std::vector<TAccessibleReading> ReadAccessibly(TControl& AControl);
