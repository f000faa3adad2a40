// Shared by the control's and the window's tests: what a barcode control must show in place of a
// symbol it cannot encode, painted here without the control's own code.
#pragma once

#include <string>

#include "controls.h"
#include "graphics.h"

// "Error: ", a line break and AMessage, centred both ways and wrapped between words in the control's
// font, on the control's colour, in a picture of the control's size.
inline void PaintExpectedMessage(TControl& AControl, const std::string& AMessage, TBitmap& APicture) {
  const TRect area = Rect(0, 0, AControl.Width(), AControl.Height());
  APicture.SetSize(area.Right, area.Bottom);
  TCanvas& canvas = APicture.Canvas();
  canvas.Brush().SetColor(ColorToRGB(AControl.Color()));
  canvas.FillRect(area);
  TTextStyle style = canvas.TextStyle();
  style.Alignment = taCenter;
  style.Layout = tlCenter;
  style.SingleLine = false;
  style.Wordbreak = true;
  canvas.Font().Assign(AControl.Font());
  canvas.TextRect(area, 0, 0, "Error: \r\n" + AMessage, style);
}
