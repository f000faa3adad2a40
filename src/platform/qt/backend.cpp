#include "backend.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPalette>
#include <QPointer>
#include <QScreen>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <utility>
#include <vector>

#include "masked_accessible.h"
#include "startup.h"

namespace qtbackend {

namespace {

int& PixelsPerInchSetting() {
  static int Value = 0;  // 0: not decided yet
  return Value;
}

// A window of the layer as assistive technology sees it: the role its control gave it, and its
// children without the decorations.
class TAccessibleWindow : public QAccessibleWidget {
 public:
  explicit TAccessibleWindow(TWidgetBridge* AWindow) : QAccessibleWidget(AWindow) {}

  QAccessible::Role role() const override {
    // No window while it is being destroyed: no role of ours either.
    const auto* Window = dynamic_cast<const TWidgetBridge*>(widget());
    return Window != nullptr ? Window->AccessibleRole() : QAccessibleWidget::role();
  }
  int childCount() const override { return static_cast<int>(ShownChildren().size()); }
  QAccessibleInterface* child(int AIndex) const override {
    const std::vector<QAccessibleInterface*> Shown = ShownChildren();
    return AIndex >= 0 && static_cast<size_t>(AIndex) < Shown.size() ? Shown[static_cast<size_t>(AIndex)]
                                                                     : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* AChild) const override {
    const std::vector<QAccessibleInterface*> Shown = ShownChildren();
    const auto It = std::find(Shown.begin(), Shown.end(), AChild);
    return It == Shown.end() ? -1 : static_cast<int>(It - Shown.begin());
  }

 private:
  std::vector<QAccessibleInterface*> ShownChildren() const {
    std::vector<QAccessibleInterface*> Shown;
    for (int Index = 0; Index < QAccessibleWidget::childCount(); ++Index) {
      QAccessibleInterface* Child = QAccessibleWidget::child(Index);
      if (Child == nullptr) continue;
      const auto* Window = dynamic_cast<const TWidgetBridge*>(Child->object());
      if (Window == nullptr || !Window->Decoration()) Shown.push_back(Child);
    }
    return Shown;
  }
};

QAccessibleInterface* AccessibleWindow(const QString&, QObject* AObject) {
  auto* Window = dynamic_cast<TWidgetBridge*>(AObject);
  return Window != nullptr ? new TAccessibleWindow(Window) : nullptr;
}

}  // namespace

void EnsureApplication() {
  if (QCoreApplication::instance() != nullptr) return;
  // One layer pixel is one device pixel: forms are scaled by the layer from their design density.
  if (qEnvironmentVariableIsEmpty("QT_ENABLE_HIGHDPI_SCALING")) qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  static int ArgumentCount = 1;
  static char Name[] = "Brovik";
  static char* Arguments[] = {Name, nullptr};
  {
    // Qt's start-up messages wait until it stands; a display it cannot open ends the program plainly.
    const TStartupMessages HeldBack;
    new QApplication(ArgumentCount, Arguments);  // lives as long as the process
  }
  QAccessible::installFactory(AccessibleWindow);
  InstallAccessibleMasking();

  // The window was laid out around the Windows interface font; Liberation Sans has the widths of
  // the face that font's captions are measured against, so captions fit their stored bounds.
  QFont Font = QApplication::font();
  Font.setFamilies({QStringLiteral("Liberation Sans"), Font.family()});
  QApplication::setFont(Font);
}

std::string ProgramName() {
  if (QCoreApplication::instance() == nullptr) return "Brovik";
  return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toStdString();
}

int ScreenPixelsPerInch() {
  int& Setting = PixelsPerInchSetting();
  if (Setting == 0) {
    EnsureApplication();
    const QScreen* Primary = QGuiApplication::primaryScreen();
    const double Reported = Primary != nullptr ? Primary->logicalDotsPerInchY() : 96.0;
    // The window system takes any number (QT_FONT_DPI among others); the density of a real screen
    // lies within these bounds, and a window scaled far beyond them holds more pixels than memory.
    Setting = Reported > 0 ? static_cast<int>(std::lround(std::clamp(Reported, 24.0, 1200.0))) : 96;
  }
  return Setting;
}

void SetScreenPixelsPerInch(int AValue) { PixelsPerInchSetting() = AValue > 0 ? AValue : 0; }

namespace {
TExceptionHandler InstalledExceptionHandler = nullptr;

TDragLoop& InstalledDragLoop() {
  static TDragLoop Loop;
  return Loop;
}
}  // namespace

void SetDragLoop(TDragLoop ALoop) { InstalledDragLoop() = std::move(ALoop); }

void SetExceptionHandler(TExceptionHandler AHandler) { InstalledExceptionHandler = AHandler; }

void HandleException(const std::exception& AException) {
  if (InstalledExceptionHandler != nullptr) {
    InstalledExceptionHandler(AException);
    return;
  }
  std::fprintf(stderr, "%s: %s\n", ProgramName().c_str(), AException.what());
  std::fflush(stderr);
}

QSize HeldSize(int32_t AWidth, int32_t AHeight) {
  return QSize(std::clamp<int32_t>(AWidth, 0, QWIDGETSIZE_MAX),
               std::clamp<int32_t>(AHeight, 0, QWIDGETSIZE_MAX));
}

QPoint HeldPosition(int32_t ALeft, int32_t ATop) {
  return QPoint(std::clamp<int32_t>(ALeft, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX),
                std::clamp<int32_t>(ATop, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

QColor ToQColor(TColor AColor) {
  const TColor Rgb = ColorToRGB(AColor);
  return QColor(Red(Rgb), Green(Rgb), Blue(Rgb));
}

TColor FromQRgb(QRgb ARgb) {
  return RGBToColor(static_cast<uint8_t>(qRed(ARgb)), static_cast<uint8_t>(qGreen(ARgb)),
                    static_cast<uint8_t>(qBlue(ARgb)));
}

double DefaultPointSize() {
  EnsureApplication();
  const QFont Font = QApplication::font();
  if (Font.pointSizeF() > 0) return Font.pointSizeF();
  if (Font.pixelSize() > 0) return Font.pixelSize() * 72.0 / 96.0;
  return 9.0;
}

QFont ToQFont(const TFont& AFont) {
  EnsureApplication();
  QFont Result = QApplication::font();
  if (AFont.Name() != "default" && !AFont.Name().empty())
    Result.setFamily(QString::fromStdString(AFont.Name()));
  const int PixelsPerInch = AFont.PixelsPerInch() > 0 ? AFont.PixelsPerInch() : 96;
  // Heights beyond what Qt measures right (up to the 32-bit ends) draw at the largest size.
  const auto Drawable = [](double APixels) {
    return static_cast<int>(std::clamp<double>(std::round(APixels), 1, kLargestPixelSize));
  };
  int PixelSize = 0;
  if (AFont.Height() < 0) {
    PixelSize = Drawable(-double(AFont.Height()));
  } else if (AFont.Height() > 0) {
    // A positive height is the whole cell: shrink the character height until the cell fits.
    PixelSize = Drawable(AFont.Height());
    QFont Probe = Result;
    Probe.setPixelSize(PixelSize);
    const int Cell = QFontMetrics(Probe).height();
    if (Cell > 0) PixelSize = Drawable(double(PixelSize) * PixelSize / Cell);
  } else {
    PixelSize = Drawable(DefaultPointSize() * PixelsPerInch / 72.0);
  }
  Result.setPixelSize(PixelSize);
  Result.setBold(AFont.Style().Contains(fsBold));
  Result.setItalic(AFont.Style().Contains(fsItalic));
  Result.setUnderline(AFont.Style().Contains(fsUnderline));
  Result.setStrikeOut(AFont.Style().Contains(fsStrikeOut));
  if (AFont.Pitch() == fpFixed) Result.setFixedPitch(true);
  return Result;
}

}  // namespace qtbackend

// ---- TCanvasImpl -----------------------------------------------------------------------------------

QPainter* TCanvasImpl::Painter() {
  if (BorrowedPainter != nullptr) return BorrowedPainter;
  if (Bitmap == nullptr) return nullptr;
  if (!OwnedPainter) {
    QImage& Image = Bitmap->Image().Image;
    if (Image.isNull()) return nullptr;
    OwnedPainter = std::make_unique<QPainter>(&Image);
    OwnedPainter->setRenderHint(QPainter::Antialiasing, false);
    Clip = QRect(0, 0, Image.width(), Image.height());
  }
  return OwnedPainter.get();
}

void TCanvasImpl::EndBitmapPainting() { OwnedPainter.reset(); }

void TCanvasImpl::BindPainter(QPainter* APainter, const QRect& AClip) {
  BorrowedPainter = APainter;
  Clip = AClip;
  APainter->setRenderHint(QPainter::Antialiasing, false);
  APainter->setClipRect(AClip, Qt::IntersectClip);
}

void TCanvasImpl::Unbind() {
  BorrowedPainter = nullptr;
  Clip = QRect();
}

// ---- TWidgetBridge ---------------------------------------------------------------------------------

namespace {

// clang-format off
const std::pair<Qt::MouseButton, TMouseButton> MouseButtons[] = {
  {Qt::LeftButton, mbLeft}, {Qt::RightButton, mbRight}, {Qt::MiddleButton, mbMiddle},
  {Qt::BackButton, mbExtra1}, {Qt::ForwardButton, mbExtra2},
};
const std::pair<Qt::MouseButton, TShiftStateEnum> HeldButtons[] = {
  {Qt::LeftButton, ssLeft}, {Qt::RightButton, ssRight}, {Qt::MiddleButton, ssMiddle},
  {Qt::BackButton, ssExtra1}, {Qt::ForwardButton, ssExtra2},
};
const std::pair<Qt::KeyboardModifier, TShiftStateEnum> HeldKeys[] = {
  {Qt::ShiftModifier, ssShift}, {Qt::AltModifier, ssAlt}, {Qt::ControlModifier, ssCtrl},
  {Qt::MetaModifier, ssMeta},
};
// clang-format on

TShiftState ShiftStateOf(Qt::KeyboardModifiers AKeys, Qt::MouseButtons AButtons) {
  TShiftState Shift;
  for (const auto& [Key, State] : HeldKeys)
    if (AKeys.testFlag(Key)) Shift.Include(State);
  for (const auto& [Button, State] : HeldButtons)
    if (AButtons.testFlag(Button)) Shift.Include(State);
  return Shift;
}

// The layer's own drags carry this process's id and the drag's number, so that a window takes
// only a drag this process started.
const QString DragFormat = QStringLiteral("application/x-kestro-control-drag");

QByteArray DragPayload(uint64_t ADragId) {
  return QByteArray::number(QCoreApplication::applicationPid()) + ' ' + QByteArray::number(ADragId);
}

uint64_t DragIdOf(const QMimeData* AData) {
  if (AData == nullptr || !AData->hasFormat(DragFormat)) return 0;
  const QList<QByteArray> Parts = AData->data(DragFormat).split(' ');
  if (Parts.size() != 2 || Parts[0].toLongLong() != QCoreApplication::applicationPid()) return 0;
  bool Ok = false;
  const uint64_t Id = Parts[1].toULongLong(&Ok);
  return Ok ? Id : 0;
}

bool IsMouseInput(QEvent::Type AType) {
  return AType == QEvent::MouseButtonPress || AType == QEvent::MouseButtonRelease ||
         AType == QEvent::MouseButtonDblClick || AType == QEvent::MouseMove;
}

TMessageId MouseMessageOf(QEvent::Type AType) {
  switch (AType) {
    case QEvent::MouseButtonPress: return LM_MOUSEDOWN;
    case QEvent::MouseButtonRelease: return LM_MOUSEUP;
    case QEvent::MouseButtonDblClick: return LM_MOUSEDBLCLK;
    default: return LM_MOUSEMOVE;
  }
}

}  // namespace

TWidgetBridge::TWidgetBridge(TMessageReceiver* AReceiver, bool ATopLevel)
    : QWidget(nullptr, ATopLevel ? Qt::Window : Qt::Widget), FReceiver(AReceiver) {
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_DeleteOnClose, false);
  // Every control hears the mouse moving over it and can be a drop target.
  setMouseTracking(true);
  setAcceptDrops(true);
}

TWidgetBridge::~TWidgetBridge() { FReceiver = nullptr; }

void TWidgetBridge::Deliver(TLMessage& AMessage) {
  if (FReceiver != nullptr) qtbackend::Guarded([&] { FReceiver->WndProc(AMessage); });
}

void TWidgetBridge::SetAccessibleRole(QAccessible::Role ARole, bool ADecoration) {
  FAccessibleRole = ARole;
  FDecoration = ADecoration;
}

void TWidgetBridge::CreateLineEdit() {
  FLineEdit = new QLineEdit(this);
  FLineEdit->setGeometry(rect());
  FLineEdit->setFocusPolicy(Qt::StrongFocus);
  // The window takes the focus as its edit box does and hands it on, so it can be placed in the tab
  // chain with the edit box inside it.
  setFocusPolicy(Qt::StrongFocus);
  setFocusProxy(FLineEdit);
  QObject::connect(FLineEdit, &QLineEdit::textChanged, this, [this](const QString&) {
    TLMessage Changed{LM_CHANGED};
    Deliver(Changed);
  });
  // The edit box takes the mouse for itself; the control hears it too.
  FLineEdit->setMouseTracking(true);
  FLineEdit->installEventFilter(this);
}

bool TWidgetBridge::eventFilter(QObject* AWatched, QEvent* AEvent) {
  if (AWatched == FLineEdit && IsMouseInput(AEvent->type()))
    DeliverMouse(MouseMessageOf(AEvent->type()), *static_cast<QMouseEvent*>(AEvent));
  return QWidget::eventFilter(AWatched, AEvent);
}

bool TWidgetBridge::event(QEvent* AEvent) {
  if (AEvent->type() != QEvent::ToolTip) return QWidget::event(AEvent);
  DeliverHint(*static_cast<QHelpEvent*>(AEvent));
  return true;
}

void TWidgetBridge::paintEvent(QPaintEvent* AEvent) {
  const QRect Exposed = AEvent->rect();
  TLMPaint Paint{{LM_PAINT},
                 Rect(Exposed.left(), Exposed.top(), Exposed.left() + Exposed.width(),
                      Exposed.top() + Exposed.height())};
  Deliver(Paint);
}

void TWidgetBridge::resizeEvent(QResizeEvent* AEvent) {
  QWidget::resizeEvent(AEvent);
  if (FLineEdit != nullptr) FLineEdit->setGeometry(rect());
  TLMSize Size{{LM_SIZE}, width(), height()};
  Deliver(Size);
}

void TWidgetBridge::closeEvent(QCloseEvent* AEvent) {
  QWidget::closeEvent(AEvent);
  if (!AEvent->isAccepted()) return;
  TLMessage Close{LM_CLOSE};
  Deliver(Close);
}

// Mouse input belongs to the control under the mouse: it is taken here and not passed to the parent.
void TWidgetBridge::mousePressEvent(QMouseEvent* AEvent) { DeliverMouse(LM_MOUSEDOWN, *AEvent); }
void TWidgetBridge::mouseReleaseEvent(QMouseEvent* AEvent) { DeliverMouse(LM_MOUSEUP, *AEvent); }
void TWidgetBridge::mouseDoubleClickEvent(QMouseEvent* AEvent) { DeliverMouse(LM_MOUSEDBLCLK, *AEvent); }
void TWidgetBridge::mouseMoveEvent(QMouseEvent* AEvent) { DeliverMouse(LM_MOUSEMOVE, *AEvent); }

void TWidgetBridge::DeliverMouse(TMessageId AId, const QMouseEvent& AEvent) {
  TLMMouse Mouse{{AId}, mbLeft, {}, 0, 0};
  if (AId != LM_MOUSEMOVE) {
    const auto* Known = std::find_if(std::begin(MouseButtons), std::end(MouseButtons),
                                     [&](const auto& Entry) { return Entry.first == AEvent.button(); });
    if (Known == std::end(MouseButtons)) return;  // a button the layer has no name for
    Mouse.Button = Known->second;
  }
  Mouse.Shift = ShiftStateOf(AEvent.modifiers(), AEvent.buttons());
  const QPoint At = AEvent.position().toPoint();
  Mouse.X = At.x();
  Mouse.Y = At.y();
  Deliver(Mouse);
}

void TWidgetBridge::enterEvent(QEnterEvent*) {
  TLMessage Enter{LM_MOUSEENTER};
  Deliver(Enter);
}

void TWidgetBridge::leaveEvent(QEvent*) {
  TLMessage Leave{LM_MOUSELEAVE};
  Deliver(Leave);
}

void TWidgetBridge::wheelEvent(QWheelEvent* AEvent) {
  AEvent->ignore();  // unless the control takes it, the parent gets the turn
  const int Delta = AEvent->angleDelta().y();
  if (Delta == 0) return;  // a sideways turn has no message
  const QPoint At = AEvent->position().toPoint();
  TLMMouseWheel Wheel{
      {LM_MOUSEWHEEL}, ShiftStateOf(AEvent->modifiers(), AEvent->buttons()), Delta, At.x(), At.y()};
  Deliver(Wheel);
  AEvent->setAccepted(Wheel.Handled);
}

void TWidgetBridge::DeliverHint(QHelpEvent& AEvent) {
  const TPoint Near{AEvent.globalPos().x(), AEvent.globalPos().y()};
  TLMShowHint Hint{{LM_SHOWHINT}, AEvent.pos().x(), AEvent.pos().y(), Near, {}, -1};
  Deliver(Hint);
  if (Hint.HintStr.empty()) {
    AEvent.ignore();  // the parent's hint, if any
    return;
  }
  QToolTip::showText(QPoint(Hint.HintPos.X, Hint.HintPos.Y), QString::fromStdString(Hint.HintStr), this,
                     QRect(), Hint.HideTimeout);
  AEvent.accept();
}

void TWidgetBridge::dragEnterEvent(QDragEnterEvent* AEvent) { DeliverDrag(LM_DRAGENTER, *AEvent); }
void TWidgetBridge::dragMoveEvent(QDragMoveEvent* AEvent) { DeliverDrag(LM_DRAGOVER, *AEvent); }
void TWidgetBridge::dropEvent(QDropEvent* AEvent) { DeliverDrag(LM_DRAGDROP, *AEvent); }

void TWidgetBridge::dragLeaveEvent(QDragLeaveEvent*) {
  if (FDragId == 0) return;
  TLMDrag Leave{{LM_DRAGLEAVE}, FDragId, FDragPos.x(), FDragPos.y()};
  FDragId = 0;
  Deliver(Leave);
}

void TWidgetBridge::DeliverDrag(TMessageId AId, QDropEvent& AEvent) {
  AEvent.ignore();
  const uint64_t DragId = DragIdOf(AEvent.mimeData());
  if (DragId == 0) return;  // not a drag of the layer's controls
  FDragPos = AEvent.position().toPoint();
  FDragId = AId == LM_DRAGDROP ? 0 : DragId;
  TLMDrag Drag{{AId}, DragId, FDragPos.x(), FDragPos.y()};
  Deliver(Drag);
  if (Drag.Accept) {
    AEvent.acceptProposedAction();
  } else if (AId == LM_DRAGENTER) {
    // Refused here, but this window follows the drag: another position may take it.
    AEvent.setDropAction(Qt::IgnoreAction);
    AEvent.accept();
  }
}

void TWidgetBridge::ExecDrag(uint64_t ADragId) {
  auto* Data = new QMimeData;
  Data->setData(DragFormat, DragPayload(ADragId));
  QPointer<QDrag> Drag = new QDrag(this);
  Drag->setMimeData(Data);
  // A copy: a loop may put another in its place while it runs.
  if (const qtbackend::TDragLoop Loop = qtbackend::InstalledDragLoop(); Loop)
    Loop(*Drag);
  else
    Drag->exec(Qt::MoveAction);
  if (Drag) Drag->deleteLater();
}
