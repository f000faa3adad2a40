#include "backend.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPalette>
#include <QScreen>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace qtbackend {

namespace {

int& PixelsPerInchSetting() {
  static int Value = 0;  // 0: not decided yet
  return Value;
}

int PixelsPerInchFromEnvironment() {
  const char* Text = std::getenv("BROVIK_SCREEN_PPI");
  if (Text == nullptr) return 0;
  const long Value = std::strtol(Text, nullptr, 10);
  return Value >= 24 && Value <= 1200 ? static_cast<int>(Value) : 0;
}

}  // namespace

void EnsureApplication() {
  if (QCoreApplication::instance() != nullptr) return;
  // One layer pixel is one device pixel: forms are scaled by the layer from their design density.
  if (qEnvironmentVariableIsEmpty("QT_ENABLE_HIGHDPI_SCALING")) qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  static int ArgumentCount = 1;
  static char Name[] = "Brovik";
  static char* Arguments[] = {Name, nullptr};
  new QApplication(ArgumentCount, Arguments);  // lives as long as the process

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
  if (Setting == 0) Setting = PixelsPerInchFromEnvironment();
  if (Setting == 0) {
    EnsureApplication();
    const QScreen* Primary = QGuiApplication::primaryScreen();
    Setting = Primary != nullptr ? static_cast<int>(std::lround(Primary->logicalDotsPerInchY())) : 96;
    if (Setting <= 0) Setting = 96;
  }
  return Setting;
}

void SetScreenPixelsPerInch(int AValue) { PixelsPerInchSetting() = AValue > 0 ? AValue : 0; }

namespace {
TExceptionHandler InstalledExceptionHandler = nullptr;
}  // namespace

void SetExceptionHandler(TExceptionHandler AHandler) { InstalledExceptionHandler = AHandler; }

void HandleException(const std::exception& AException) {
  if (InstalledExceptionHandler != nullptr) {
    InstalledExceptionHandler(AException);
    return;
  }
  std::fprintf(stderr, "%s: %s\n", ProgramName().c_str(), AException.what());
  std::fflush(stderr);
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
  int PixelSize = 0;
  if (AFont.Height() < 0) {
    PixelSize = -AFont.Height();
  } else if (AFont.Height() > 0) {
    // A positive height is the whole cell: shrink the character height until the cell fits.
    PixelSize = AFont.Height();
    QFont Probe = Result;
    Probe.setPixelSize(PixelSize);
    const int Cell = QFontMetrics(Probe).height();
    if (Cell > 0)
      PixelSize = std::max(1, static_cast<int>(std::lround(double(PixelSize) * PixelSize / Cell)));
  } else {
    PixelSize = static_cast<int>(std::lround(DefaultPointSize() * PixelsPerInch / 72.0));
  }
  Result.setPixelSize(std::max(1, PixelSize));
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

TWidgetBridge::TWidgetBridge(TMessageReceiver* AReceiver, bool ATopLevel)
    : QWidget(nullptr, ATopLevel ? Qt::Window : Qt::Widget), FReceiver(AReceiver) {
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_DeleteOnClose, false);
}

TWidgetBridge::~TWidgetBridge() { FReceiver = nullptr; }

void TWidgetBridge::Deliver(TLMessage& AMessage) {
  if (FReceiver != nullptr) qtbackend::Guarded([&] { FReceiver->WndProc(AMessage); });
}

void TWidgetBridge::CreateLineEdit() {
  FLineEdit = new QLineEdit(this);
  FLineEdit->setGeometry(rect());
  FLineEdit->setFocusPolicy(Qt::StrongFocus);
  setFocusProxy(FLineEdit);
  QObject::connect(FLineEdit, &QLineEdit::textChanged, this, [this](const QString&) {
    TLMessage Changed{LM_CHANGED};
    Deliver(Changed);
  });
}

void TWidgetBridge::paintEvent(QPaintEvent*) {
  TLMessage Paint{LM_PAINT};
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

void TWidgetBridge::mouseReleaseEvent(QMouseEvent* AEvent) {
  QWidget::mouseReleaseEvent(AEvent);
  if (AEvent->button() != Qt::LeftButton) return;
  const QPoint At = AEvent->position().toPoint();
  TLMMouse Up{{LM_MOUSEUP}, mbLeft, At.x(), At.y()};
  Deliver(Up);
}
