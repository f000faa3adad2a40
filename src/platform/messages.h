// Window messages: what the back end reports about a control's window, as plain records. The back
// end builds one record per window event and hands it to the control's single entry, WndProc, which
// turns it into the control's virtual operation and its event. The back end so knows nothing of
// controls and forms, and calls no handler by name.
#pragma once

#include <cstdint>

#include "graphics.h"

enum TMessageId : uint32_t {
  LM_PAINT,    // TLMessage: draw the window now
  LM_SIZE,     // TLMSize: the window has a new size
  LM_CLOSE,    // TLMessage: the window was closed
  LM_MOUSEUP,  // TLMMouse: a mouse button went up
  LM_CHANGED,  // TLMessage: the text of an edit changed
};

struct TLMessage {
  TMessageId Msg;
};

struct TLMSize : TLMessage {
  int32_t Width = 0;
  int32_t Height = 0;
};

enum TMouseButton { mbLeft, mbRight, mbMiddle, mbExtra1, mbExtra2 };

// Positions are in the window's client coordinates.
struct TLMMouse : TLMessage {
  TMouseButton Button = mbLeft;
  int32_t X = 0;
  int32_t Y = 0;
};

// What a window reports to: the control that owns it.
class TMessageReceiver {
 public:
  virtual void WndProc(TLMessage& AMessage) = 0;

 protected:
  ~TMessageReceiver() = default;
};
