// Hooks for tests that drive controls the way a user does (offscreen).
#pragma once

#include <string>
#include <vector>

#include "controls.h"

class TCustomEdit;
class TForm;

enum TTestKey {
  tkBackspace,
  tkDelete,
  tkLeft,
  tkRight,
  tkHome,
  tkEnd,
  tkTab,
  tkBackTab,  // Shift+Tab
  tkSelectAll,
  tkCut,
  tkCopy,
  tkPaste,
  tkUndo,
  tkKeypadDelete
};

// Gives AControl the keyboard focus and types AText (UTF-8) as key presses, one per character.
void SimulateTyping(TWinControl& AControl, const std::string& AText);
// One key press (or the keyboard shortcut of the editing command) on AControl, with the keys of
// AShift held as well.
void SimulateKey(TWinControl& AControl, TTestKey AKey, TShiftState AShift = {});
// Puts AText on the clipboard (for tkPaste).
void SetClipboardText(const std::string& AText);
// Makes AText the window system's selection (what the middle button pastes); false where the window
// system has none (offscreen).
bool SetSelectionText(const std::string& AText);
// An input method that gives AControl the keyboard focus and hands it AText (UTF-8) as typed.
void SimulateInputMethodCommit(TWinControl& AControl, const std::string& AText);
// Opens AControl's context menu and picks the command captioned ACaption (without its accelerator
// mark and shortcut); false when the menu has no such command enabled.
bool SimulateContextMenuCommand(TWinControl& AControl, const std::string& ACaption);

// The mouse on AControl at (AX, AY), client coordinates: a left click (with AShift, one that extends
// the selection), a double click, or a drag with the left button held from AX to AToX.
void SimulateClick(TWinControl& AControl, int32_t AX, int32_t AY, bool AShift = false);
void SimulateDoubleClick(TWinControl& AControl, int32_t AX, int32_t AY);
// A click of the middle button, which pastes the window system's selection.
void SimulateMiddleClick(TWinControl& AControl, int32_t AX, int32_t AY);
void SimulateDrag(TWinControl& AControl, int32_t AX, int32_t AToX, int32_t AY);
// AText dragged in from elsewhere and dropped on AControl at (AX, AY).
void SimulateDrop(TWinControl& AControl, int32_t AX, int32_t AY, const std::string& AText);
// The password mode AEdit is in is left to Qt's line edit alone, one mask per UTF-16 unit: the
// reference that a masked entry is compared with.
void UseQtPasswordMode(TCustomEdit& AEdit);
// How long a double click stays recent, so that a press near it is a triple click, in
// milliseconds; gives back the time it was.
int32_t SetDoubleClickInterval(int32_t AMilliseconds);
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
  std::string Role;  // as the back end names it ("StaticText", "Graphic")
  std::string Name;
  std::string Description;
  std::string Value;
  std::string Text;                   // all that its text interface gives
  const TControl* Control = nullptr;  // whose window it is or lies in (none: no control's)
};
// The readings of each window of AControl (an edit: its frame, then its text field).
std::vector<TAccessibleReading> ReadAccessibly(TControl& AControl);
// Every node of the tree assistive technology walks from AControl's window down, depth first.
std::vector<TAccessibleReading> ReadAccessibleTree(TControl& AControl);
// The cursor shape a control's window shows (crDefault when it shows its parent's).
TCursor HandleCursor(const TControl& AControl);

// Mouse input as the window system sends it to a control's window, at X, Y of its client area.
enum TTestMouse { tmDown, tmUp, tmDoubleClick, tmMove, tmEnter, tmLeave };
// AShift holds the keys and buttons already down; a press adds AButton to them, a release takes it
// out.
void SimulateMouse(TControl& AControl, TTestMouse AKind, TMouseButton AButton, TShiftState AShift, int32_t X,
                   int32_t Y);
// Turns the wheel by ADelta (120 a notch, positive away from the user) over X, Y; true when the
// control or one of its parents took the turn.
bool SimulateWheel(TControl& AControl, TShiftState AShift, int32_t ADelta, int32_t X, int32_t Y);
// The mouse rests at X, Y over the control: the text of the tool tip that shows (empty: none).
std::string SimulateHint(TControl& AControl, int32_t X, int32_t Y);
// The next drag the layer starts meets ATarget instead of the window system's drag loop: it enters
// and moves over ATarget at X, Y and is dropped there when the target accepts it, else it leaves.
void SimulateDragTo(TControl& ATarget, int32_t X, int32_t Y);
