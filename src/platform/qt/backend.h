// Inside the layer only: the Qt side of controls, canvases, fonts and bitmaps.
#pragma once

#include <string>

#include <QFont>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QWidget>

#include <exception>
#include <memory>
#include <stdexcept>

#include "graphics.h"
#include "messages.h"

namespace qtbackend {

// Starts Qt's application object on first use (the layer scales forms itself, so Qt's own
// high-DPI scaling is switched off).
void EnsureApplication();
// The program's file name without its extension, for messages.
std::string ProgramName();
// The screen's vertical density as the layer uses it.
int ScreenPixelsPerInch();
void SetScreenPixelsPerInch(int AValue);
// Where an exception that escaped a callback goes (the application installs its handler; until then
// the message goes to the standard error stream).
using TExceptionHandler = void (*)(const std::exception& AException);
void SetExceptionHandler(TExceptionHandler AHandler);
void HandleException(const std::exception& AException);
// Runs a callback from the back end; an exception goes to the exception handler instead of
// unwinding through Qt.
template <class F>
void Guarded(F&& ACallback) {
  try {
    ACallback();
  } catch (const std::exception& E) {
    HandleException(E);
  } catch (...) {
    HandleException(std::runtime_error("unknown exception"));
  }
}

QColor ToQColor(TColor AColor);
TColor FromQRgb(QRgb ARgb);
// The Qt font a TFont selects (face, pixel size at the font's density, style).
QFont ToQFont(const TFont& AFont);
// Point size of the platform's default font.
double DefaultPointSize();

}  // namespace qtbackend

struct TFontResource {
  QFont Font;
};

struct TBitmapImage {
  QImage Image;
};

// The canvas's binding: a painter owned for a bitmap, or borrowed while a control paints.
struct TCanvasImpl {
  TBitmap* Bitmap = nullptr;  // bound bitmap (painter opened on demand)
  std::unique_ptr<QPainter> OwnedPainter;
  QPainter* BorrowedPainter = nullptr;  // while a control paints
  QRect Clip;                           // drawing area in canvas coordinates
  QPoint PenPos;

  QPainter* Painter();  // nullptr when bound to nothing
  void EndBitmapPainting();
  void BindPainter(QPainter* APainter, const QRect& AClip);
  void Unbind();
};

// The Qt window of a control: turns each Qt event into a message record and hands it to the
// control's WndProc.
class TWidgetBridge : public QWidget {
 public:
  TWidgetBridge(TMessageReceiver* AReceiver, bool ATopLevel);
  ~TWidgetBridge() override;

  TMessageReceiver* Receiver() const { return FReceiver; }
  // The control is going: no further messages.
  void Detach() { FReceiver = nullptr; }
  // The edit box inside an edit control (none for other controls).
  QLineEdit* LineEdit() const { return FLineEdit; }
  void CreateLineEdit();
  // The widget that takes the keyboard focus for this control.
  QWidget* FocusWidget() { return FLineEdit != nullptr ? static_cast<QWidget*>(FLineEdit) : this; }

 protected:
  void paintEvent(QPaintEvent* AEvent) override;
  void resizeEvent(QResizeEvent* AEvent) override;
  void closeEvent(QCloseEvent* AEvent) override;
  void mouseReleaseEvent(QMouseEvent* AEvent) override;

 private:
  void Deliver(TLMessage& AMessage);

  TMessageReceiver* FReceiver;
  QLineEdit* FLineEdit = nullptr;
};
