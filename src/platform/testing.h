// Hooks for tests that drive controls the way a user does (offscreen).
#pragma once

#include <string>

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

// What the window system is told about a form's frame.
bool FormIsResizable(TForm& AForm);
bool FormHasMaximizeButton(TForm& AForm);
bool FormHasMinimizeButton(TForm& AForm);
// The control that holds the keyboard focus, or none.
TWinControl* FocusedControl();
// The cursor shape a control's window shows (crDefault when it shows its parent's).
TCursor HandleCursor(const TControl& AControl);
