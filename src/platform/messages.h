// Window messages: what the back end reports about a control's window, as plain records. The back
// end builds one record per window event and hands it to the control's single entry, WndProc, which
// turns it into the control's virtual operation and its event. The back end so knows nothing of
// controls and forms, and calls no handler by name.
#pragma once

#include <cstdint>
#include <string>

#include "classes.h"
#include "graphics.h"

enum TMessageId : uint32_t {
  LM_PAINT,        // TLMPaint: draw the exposed part of the window now
  LM_SIZE,         // TLMSize: the window has a new size
  LM_CLOSE,        // TLMessage: the window was closed
  LM_MOUSEDOWN,    // TLMMouse: a mouse button went down
  LM_MOUSEUP,      // TLMMouse: a mouse button went up
  LM_MOUSEDBLCLK,  // TLMMouse: a button went down the second time of a double click
  LM_MOUSEMOVE,    // TLMMouse: the mouse moved over the window (Button unused)
  LM_MOUSEENTER,   // TLMessage: the mouse came over the window
  LM_MOUSELEAVE,   // TLMessage: the mouse left the window
  LM_MOUSEWHEEL,   // TLMMouseWheel: the wheel turned over the window
  LM_SHOWHINT,     // TLMShowHint: the mouse rested over the window: which hint to show
  LM_DRAGENTER,    // TLMDrag: a drag of the layer came over the window
  LM_DRAGOVER,     // TLMDrag: ... moved over it
  LM_DRAGDROP,     // TLMDrag: ... was dropped on it
  LM_DRAGLEAVE,    // TLMDrag: ... left it
  LM_CHANGED,      // TLMessage: the text of an edit changed
};

struct TLMessage {
  TMessageId Msg;
};

// Exposed: the part of the window to draw, in its own coordinates. The window system hands out only
// what shows inside the top-level window, so its size follows that window, never the control's.
struct TLMPaint : TLMessage {
  TRect Exposed;
};

struct TLMSize : TLMessage {
  int32_t Width = 0;
  int32_t Height = 0;
};

enum TMouseButton { mbLeft, mbRight, mbMiddle, mbExtra1, mbExtra2 };

// Positions are in the window's client coordinates.
struct TLMMouse : TLMessage {
  TMouseButton Button = mbLeft;
  TShiftState Shift;
  int32_t X = 0;
  int32_t Y = 0;
};

// WheelDelta: 120 per notch, positive away from the user. The receiver sets Handled when it used
// the turn; otherwise the parent's window gets it.
struct TLMMouseWheel : TLMessage {
  TShiftState Shift;
  int32_t WheelDelta = 0;
  int32_t X = 0;
  int32_t Y = 0;
  bool Handled = false;
};

// The receiver fills in the hint; an empty HintStr shows none here (the parent's window may).
struct TLMShowHint : TLMessage {
  int32_t X = 0;
  int32_t Y = 0;
  TPoint HintPos;  // screen position of the hint; the back end proposes one near the mouse
  std::string HintStr;
  int32_t HideTimeout = -1;  // milliseconds the hint stays; below 0 the platform decides
};

// DragId names the drag the back end carries (the one the layer started); the receiver sets Accept
// when it takes the drag at this position, or took the drop.
struct TLMDrag : TLMessage {
  uint64_t DragId = 0;
  int32_t X = 0;
  int32_t Y = 0;
  bool Accept = false;
};

// What a window reports to: the control that owns it.
class TMessageReceiver {
 public:
  virtual void WndProc(TLMessage& AMessage) = 0;

 protected:
  ~TMessageReceiver() = default;
};
