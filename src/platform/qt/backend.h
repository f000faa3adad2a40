// Inside the layer only: the Qt side of controls, canvases, fonts and bitmaps.
#pragma once

#include <string>

#include <QAccessible>
#include <QDrag>
#include <QFont>
#include <QHelpEvent>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QWidget>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>

#include "graphics.h"
#include "messages.h"

namespace qtbackend {

// Qt's font metrics wrap once a face's ascent passes 2^14 pixels; an ascent stays below twice the
// pixel size, so text up to this size is measured and drawn right.
inline constexpr int kLargestPixelSize = 8192;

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

// Runs a drag until it ends. The window system's own loop (QDrag::exec) runs unless a test has put
// one of its own in place (an empty loop restores the window system's).
using TDragLoop = std::function<void(QDrag& ADrag)>;
void SetDragLoop(TDragLoop ALoop);

// What a window holds of a control's bounds: Qt caps a window's size at QWIDGETSIZE_MAX, and a
// position is kept at most as many pixels from the parent's origin, so that no edge leaves Qt's int
// range. A control that lies outside its parent still does.
QSize HeldSize(int32_t AWidth, int32_t AHeight);
QPoint HeldPosition(int32_t ALeft, int32_t ATop);

QColor ToQColor(TColor AColor);
TColor FromQRgb(QRgb ARgb);
// The Qt font a TFont selects (face, pixel size at the font's density, style). Its pixel size is at
// most kLargestPixelSize.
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
  // Drags this window's control; returns when the drag has ended. Windows of the layer that the
  // drag meets report it with ADragId.
  void ExecDrag(uint64_t ADragId);
  // What assistive technology is told this window is (until set, what Qt makes of a plain window);
  // a decoration is left out of the tree it walks.
  void SetAccessibleRole(QAccessible::Role ARole, bool ADecoration);
  QAccessible::Role AccessibleRole() const { return FAccessibleRole; }
  bool Decoration() const { return FDecoration; }

 protected:
  bool event(QEvent* AEvent) override;
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
  void paintEvent(QPaintEvent* AEvent) override;
  void resizeEvent(QResizeEvent* AEvent) override;
  void closeEvent(QCloseEvent* AEvent) override;
  void mousePressEvent(QMouseEvent* AEvent) override;
  void mouseReleaseEvent(QMouseEvent* AEvent) override;
  void mouseDoubleClickEvent(QMouseEvent* AEvent) override;
  void mouseMoveEvent(QMouseEvent* AEvent) override;
  void enterEvent(QEnterEvent* AEvent) override;
  void leaveEvent(QEvent* AEvent) override;
  void wheelEvent(QWheelEvent* AEvent) override;
  void dragEnterEvent(QDragEnterEvent* AEvent) override;
  void dragMoveEvent(QDragMoveEvent* AEvent) override;
  void dragLeaveEvent(QDragLeaveEvent* AEvent) override;
  void dropEvent(QDropEvent* AEvent) override;

 private:
  void Deliver(TLMessage& AMessage);
  void DeliverMouse(TMessageId AId, const QMouseEvent& AEvent);
  void DeliverHint(QHelpEvent& AEvent);
  void DeliverDrag(TMessageId AId, QDropEvent& AEvent);

  TMessageReceiver* FReceiver;
  QLineEdit* FLineEdit = nullptr;
  uint64_t FDragId = 0;  // the drag of the layer over this window, if any
  QPoint FDragPos;       // where it was last
  QAccessible::Role FAccessibleRole = QAccessible::Client;
  bool FDecoration = false;
};
