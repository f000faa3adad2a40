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
#include <cstdlib>

#include "startup.h"
#include "stdctrls.h"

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
  {
    // Qt's start-up messages wait until it stands; a display it cannot open ends the program plainly.
    const TStartupMessages HeldBack;
    new QApplication(ArgumentCount, Arguments);  // lives as long as the process
  }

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

TWidgetBridge::TWidgetBridge(TControl* AControl, bool ATopLevel)
    : QWidget(nullptr, ATopLevel ? Qt::Window : Qt::Widget), FControl(AControl) {
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_DeleteOnClose, false);
}

TWidgetBridge::~TWidgetBridge() { FControl = nullptr; }

void TWidgetBridge::CreateLineEdit() {
  FLineEdit = new QLineEdit(this);
  FLineEdit->setGeometry(rect());
  FLineEdit->setFocusPolicy(Qt::StrongFocus);
  setFocusProxy(FLineEdit);
}

void TWidgetBridge::paintEvent(QPaintEvent*) {
  if (FControl == nullptr || FControl->IsDestroying()) return;
  qtbackend::Guarded([this] { FControl->PaintHandle(); });
}

void TWidgetBridge::resizeEvent(QResizeEvent* AEvent) {
  QWidget::resizeEvent(AEvent);
  if (FLineEdit != nullptr) FLineEdit->setGeometry(rect());
  if (FControl == nullptr || FControl->IsDestroying() || !FControl->FTopLevel) return;
  // The window system resized a top-level window: take over its size.
  if (width() != FControl->Width() || height() != FControl->Height()) {
    const int NewWidth = width();
    const int NewHeight = height();
    qtbackend::Guarded([&] { FControl->SetBounds(FControl->Left(), FControl->Top(), NewWidth, NewHeight); });
  }
}

void TWidgetBridge::closeEvent(QCloseEvent* AEvent) {
  QWidget::closeEvent(AEvent);
  if (FControl == nullptr || FControl->IsDestroying()) return;
  if (AEvent->isAccepted()) qtbackend::Guarded([this] { FControl->FVisible = false; });
}

void TWidgetBridge::mouseReleaseEvent(QMouseEvent* AEvent) {
  QWidget::mouseReleaseEvent(AEvent);
  if (FControl == nullptr || FControl->IsDestroying()) return;
  if (AEvent->button() == Qt::LeftButton && rect().contains(AEvent->position().toPoint()) &&
      FControl->OnClick())
    qtbackend::Guarded([this] { FControl->OnClick()(FControl); });
}
