/*
 * Keeps named binary resources, wraps a Qt top-level window as TForm, and holds the global
 * Application and Screen. A form built from a description first finds the resource named after its
 * class, then reads it while in the loading state. It rescales to the screen's pixel density, ends
 * loading on itself and every created component, calls Loaded, fixes the tab order and window
 * flags, and finally runs OnCreate. Application takes the first form created as its main form; Run
 * shows that form, enters the Qt event loop and destroys the components once the loop ends. Screen
 * answers from Qt's primary screen and creates its fonts lazily.
 */
#include "forms.h"

#include <QApplication>
#include <QBuffer>
#include <QFontInfo>
#include <QIcon>
#include <QImageReader>
#include <QPainter>
#include <QScreen>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>

#include "extctrls.h"
#include "formreader.h"
#include "qt/backend.h"

// When true, a form class other than TForm that has no resource raises EResNotFound instead of
// going straight to OnCreate.
bool RequireDerivedFormResource = false;
TApplication Application;
TScreen Screen;

// ---- Resources -------------------------------------------------------------------------------------

namespace {

// The table is a function-local static, so it is built on first use and can be filled from other
// static initialisers in any order.
std::map<std::string, std::string>& Resources() {
  static std::map<std::string, std::string> Table;
  return Table;
}

// The argument order is value, target density, source density; for example, ScaleValue(5, 144, 96)
// gives round(7.5) = 8, and -5 gives -8.
int32_t ScaleValue(int32_t AValue, int32_t AToPPI, int32_t AFromPPI) {
  // Halves away from zero; a value scaled past the 32-bit range stops at its end.
  const double Scaled = std::round(double(AValue) * AToPPI / AFromPPI);
  return static_cast<int32_t>(std::clamp<double>(Scaled, INT32_MIN, INT32_MAX));
}

// Bounds, size limits and border spacing at the new density. The limits come first, so that the
// old ones do not hold the new bounds back.
void ScaleGeometry(TControl& AControl, int32_t AFromPPI, int32_t AToPPI) {
  const auto S = [&](int32_t V) { return ScaleValue(V, AToPPI, AFromPPI); };
  TSizeConstraints& Limits = AControl.Constraints();
  Limits.SetMinWidth(S(Limits.MinWidth()));
  Limits.SetMinHeight(S(Limits.MinHeight()));
  Limits.SetMaxWidth(S(Limits.MaxWidth()));
  Limits.SetMaxHeight(S(Limits.MaxHeight()));
  TControlBorderSpacing& Spacing = AControl.BorderSpacing();
  Spacing.SetLeft(S(Spacing.Left()));
  Spacing.SetTop(S(Spacing.Top()));
  Spacing.SetRight(S(Spacing.Right()));
  Spacing.SetBottom(S(Spacing.Bottom()));
  Spacing.SetAround(S(Spacing.Around()));
  AControl.SetBounds(S(AControl.Left()), S(AControl.Top()), S(AControl.Width()), S(AControl.Height()));
}

void ScaleControl(TControl& AControl, int32_t AFromPPI, int32_t AToPPI) {
  const auto S = [&](int32_t V) { return ScaleValue(V, AToPPI, AFromPPI); };
  ScaleGeometry(AControl, AFromPPI, AToPPI);
  // Only a control with its own font and a nonzero height has its font scaled; controls that
  // follow their parent's font are left alone.
  if (!AControl.ParentFont() && AControl.Font().Height() != 0)
    AControl.Font().SetHeight(S(AControl.Font().Height()));
  // Container children are scaled recursively, so the whole control tree under the form is
  // covered.
  if (auto* Container = dynamic_cast<TWinControl*>(&AControl))
    Container->ForEachChild([&](TControl& Child) { ScaleControl(Child, AFromPPI, AToPPI); });
}

// The "MAINICON" resource as the icon of every window of the application.
void ApplyApplicationIcon() {
  const std::string_view Data = FindResource("MAINICON");
  if (Data.empty()) return;
  // QByteArray copies the bytes, and QImageReader then decodes them through the read-only buffer.
  QByteArray Bytes(Data.data(), qsizetype(Data.size()));
  QBuffer Buffer(&Bytes);
  Buffer.open(QIODevice::ReadOnly);
  QImageReader Reader(&Buffer);
  QIcon Icon;
  // At least one read is attempted even when imageCount reports no count; each decoded frame adds
  // a pixmap, so a multi-size icon gives Qt several sizes.
  for (int Index = 0; Index < std::max(1, Reader.imageCount()); ++Index) {
    if (Index > 0 && !Reader.jumpToImage(Index)) break;
    const QImage Image = Reader.read();
    if (!Image.isNull()) Icon.addPixmap(QPixmap::fromImage(Image));
  }
  if (!Icon.isNull()) QApplication::setWindowIcon(Icon);
}

}  // namespace

void RegisterResource(const std::string& AName, const uint8_t* AData, std::size_t ASize) {
  // The bytes are copied, so the caller's buffer need not outlive the call; registering a name
  // again replaces its data.
  Resources()[AName] = std::string(reinterpret_cast<const char*>(AData), ASize);
}

void RegisterResource(const std::string& AName, std::string_view AData) {
  Resources()[AName] = std::string(AData);
}

std::string_view FindResource(const std::string& AName) {
  const auto& Table = Resources();
  const auto It = Table.find(AName);
  // The view points into the table's string and stays valid until the same name is registered
  // again.
  return It == Table.end() ? std::string_view() : std::string_view(It->second);
}

// ---- TForm -----------------------------------------------------------------------------------------

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner, TWidgetKind::Form) {
  // A form created before Initialize still gets the application icon; the form starts hidden at
  // 320 by 240.
  if (QApplication::windowIcon().isNull()) ApplyApplicationIcon();
  TControl::SetVisible(false);
  SetInitialBounds(0, 0, 320, 240);
  ApplyWindowFlags();
}

TForm::~TForm() {
  // OnDestroy is skipped for a form still loading, and an exception from it is reported rather
  // than allowed to leave the destructor, where it would terminate the program.
  if (FOnDestroy && !IsLoading()) {
    try {
      FOnDestroy(this);
    } catch (const std::exception& E) {
      Application.HandleException(E);
    }
  }
  BeginDestroy();
  DestroyComponents();
}

void TForm::SetBorderStyle(TFormBorderStyle AValue) {
  // An unchanged value returns early because ApplyWindowFlags calls setWindowFlags, which in Qt
  // hides the window until it is shown again.
  if (AValue == FBorderStyle) return;
  FBorderStyle = AValue;
  ApplyWindowFlags();
}

void TForm::SetBorderIcons(TBorderIcons AValue) {
  if (AValue == FBorderIcons) return;
  FBorderIcons = AValue;
  ApplyWindowFlags();
}

void TForm::SetPosition(TPosition AValue) { FPosition = AValue; }

void TForm::ApplyWindowFlags() {
  QWidget* Window = Handle();
  if (Window == nullptr) return;
  const bool WasVisible = Window->isVisible();
  // The flags are rebuilt from scratch with CustomizeWindowHint, so only the listed buttons
  // appear; for example, bsDialog with all three icons gets only the close button.
  Qt::WindowFlags Flags = Qt::Window;
  if (FBorderStyle == bsNone) {
    Flags |= Qt::FramelessWindowHint;
  } else {
    Flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (FBorderIcons.Contains(biSystemMenu)) Flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (FBorderIcons.Contains(biMinimize) && FBorderStyle != bsDialog) Flags |= Qt::WindowMinimizeButtonHint;
    const bool Sizeable = FBorderStyle == bsSizeable || FBorderStyle == bsSizeToolWin;
    if (FBorderIcons.Contains(biMaximize) && Sizeable) Flags |= Qt::WindowMaximizeButtonHint;
    if (FBorderStyle == bsToolWindow || FBorderStyle == bsSizeToolWin) Flags |= Qt::Tool;
  }
  Window->setWindowFlags(Flags);
  const bool Sizeable = FBorderStyle == bsSizeable || FBorderStyle == bsSizeToolWin;
  if (Sizeable) {
    Window->setMinimumSize(0, 0);
    Window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  } else {
    // A window that is not sizeable is pinned to its current width and height.
    Window->setFixedSize(qtbackend::HeldSize(Width(), Height()));
  }
  // The window is shown again because setWindowFlags hid it.
  if (WasVisible) Window->show();
}

void TForm::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  QWidget* Window = Handle();
  // Negative sizes become 0 before the size constraints apply.
  AWidth = std::max(0, AWidth);
  AHeight = std::max(0, AHeight);
  Constraints().Constrain(AWidth, AHeight);
  // A fixed-size window must be allowed the new size before it can take it.
  if (Window != nullptr && FBorderStyle != bsSizeable && FBorderStyle != bsSizeToolWin)
    Window->setFixedSize(qtbackend::HeldSize(AWidth, AHeight));
  TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  // Only a hidden form with poDesigned is moved here; the other positions are settled by
  // PlaceOnScreen when the form is shown.
  if (Window != nullptr && FPosition == poDesigned && !Window->isVisible())
    Window->move(qtbackend::HeldPosition(Left(), Top()));
}

void TForm::RealSetText(const std::string& AValue) {
  TWinControl::RealSetText(AValue);
  // The caption also becomes the Qt window title.
  Handle()->setWindowTitle(QString::fromStdString(AValue));
}

TColor TForm::GetDefaultColor(TDefaultColorType ADefaultColorType) {
  return ColorToRGB(ADefaultColorType == dctBrush ? clForm : clWindowText);
}

void TForm::PaintHandle(const TRect& /*AExposed*/) {
  QPainter Painter(Handle());
  // clDefault paints with the clForm colour from GetDefaultColor.
  const TColor Background = Color() == clDefault ? GetDefaultColor(dctBrush) : Color();
  Painter.fillRect(QRect(QPoint(0, 0), qtbackend::HeldSize(Width(), Height())),
                   qtbackend::ToQColor(Background));
}

void TForm::PlaceOnScreen() {
  QWidget* Window = Handle();
  const QScreen* Target = QGuiApplication::primaryScreen();
  if (Target == nullptr) return;
  // Only poWorkAreaCenter excludes the desktop's reserved areas; the other centred positions use
  // the whole primary screen.
  const QRect Area = FPosition == poWorkAreaCenter ? Target->availableGeometry() : Target->geometry();
  switch (FPosition) {
    case poScreenCenter:
    case poDesktopCenter:
    case poWorkAreaCenter:
    case poMainFormCenter:
    case poOwnerFormCenter: {
      const int X = Area.left() + (Area.width() - Width()) / 2;
      // Example: a 640 by 480 form on a 1920 by 1080 screen at the origin gets X = 640 and Y =
      // 300.
      const int Y = Area.top() + (Area.height() - Height()) / 2;
      // The base SetBounds records the new position without TForm's fixed-size handling, since the
      // size does not change.
      TWinControl::SetBounds(X, Y, Width(), Height());
      Window->move(qtbackend::HeldPosition(X, Y));
      break;
    }
    default: Window->move(qtbackend::HeldPosition(Left(), Top())); break;
  }
}

void TForm::SetVisible(bool AValue) {
  if (AValue == Visible()) return;
  QWidget* Window = Handle();
  if (AValue) {
    // The position is settled before show so the window appears where it belongs.
    PlaceOnScreen();
    TWinControl::SetVisible(true);
    Window->show();
    Window->raise();
    Window->activateWindow();
    // The first control in tab order takes the keyboard focus.
    for (TWinControl* Candidate : TabOrderList())
      if (Candidate->CanFocus()) {
        Candidate->SetFocus();
        break;
      }
  } else {
    TWinControl::SetVisible(false);
    Window->hide();
  }
}

void TForm::Close() {
  if (Handle() != nullptr) Handle()->close();
}

void TForm::DoCreate() {
  if (FOnCreate) FOnCreate(this);
}

void TForm::ScaleForPPI(int32_t AFromPPI, int32_t AToPPI) {
  // Non-positive or equal densities do nothing, which also keeps ScaleValue from dividing by zero.
  if (AFromPPI <= 0 || AToPPI <= 0 || AFromPPI == AToPPI) return;
  ScaleGeometry(*this, AFromPPI, AToPPI);
  // The form's own font is scaled whenever its height is nonzero, without the ParentFont test used
  // for its children.
  if (Font().Height() != 0) Font().SetHeight(ScaleValue(Font().Height(), AToPPI, AFromPPI));
  ForEachChild([&](TControl& Child) { ScaleControl(Child, AFromPPI, AToPPI); });
  // Labels follow their edits once every control has its new size.
  for (int I = 0; I < ComponentCount(); ++I)
    if (auto* Edit = dynamic_cast<TCustomLabeledEdit*>(Components(I))) Edit->DoPositionLabel();
  // Recording the new density means a later call scales from this one rather than from the
  // original.
  FDesignTimePPI = AToPPI;
}

void TForm::InitFromResource() {
  const std::string Class = ClassName();
  const std::string_view Text = FindResource(Class);
  if (Text.empty()) {
    // A plain TForm never needs a resource; it simply runs OnCreate.
    if (RequireDerivedFormResource && Class != "TForm")
      throw EResNotFound("Form resource " + Class + " not found");
    DoCreate();
    return;
  }
  InitFromDescription(Text, Class);
}

void TForm::InitFromDescription(std::string_view AText, const std::string& ASourceName) {
  SetLoading(true);
  const std::vector<TComponent*> Created = ReadDescription(*this, AText, ASourceName);
  const int32_t ScreenPPI = Screen.PixelsPerInch();
  // Scaling happens only when both the application and the form allow it; for example, a form
  // designed at 96 on a 144 screen grows by 1.5 times.
  if (Application.Scaled() && FScaled && FDesignTimePPI != ScreenPPI) ScaleForPPI(FDesignTimePPI, ScreenPPI);
  SetLoading(false);
  // Loading ends on every component before any Loaded runs, so each Loaded sees the whole form out
  // of the loading state; the form's Loaded comes first, then the others in creation order.
  for (TComponent* Component : Created) Component->SetLoading(false);
  Loaded();
  for (TComponent* Component : Created) Component->Loaded();
  UpdateTabOrder();
  ApplyWindowFlags();
  // OnCreate runs last, after the tab order and window flags are final.
  DoCreate();
}

// ---- TApplication ----------------------------------------------------------------------------------

namespace {

[[noreturn]] void ReportUncaughtException() {
  try {
    // Rethrowing the active exception lets the catch clauses below tell a std::exception apart
    // from anything else.
    if (std::exception_ptr Current = std::current_exception()) std::rethrow_exception(Current);
    std::fprintf(stderr, "%s: terminated\n", qtbackend::ProgramName().c_str());
  } catch (const std::exception& E) {
    Application.HandleException(E);
  } catch (...) {
    std::fprintf(stderr, "%s: unknown exception\n", qtbackend::ProgramName().c_str());
  }
  std::fflush(stderr);
  // std::_Exit ends the process without running static destructors or atexit handlers.
  std::_Exit(1);
}

}  // namespace

TApplication::TApplication() : TComponent(nullptr) {
  // Exceptions the Qt back end catches are reported the same way as any other exception.
  qtbackend::SetExceptionHandler([](const std::exception& E) { Application.HandleException(E); });
}

TApplication::~TApplication() {
  BeginDestroy();
  // Components are destroyed only while a Qt application still exists; otherwise the Qt objects
  // they would release are already gone.
  if (QCoreApplication::instance() != nullptr) DestroyComponents();
}

void TApplication::Initialize() {
  std::set_terminate(ReportUncaughtException);
  qtbackend::EnsureApplication();
  ApplyApplicationIcon();
}

void TApplication::FormCreated(TForm* AForm) {
  qtbackend::EnsureApplication();
  // The first form created becomes the main form, and the icon is applied if none is set yet.
  if (FMainForm == nullptr) {
    FMainForm = AForm;
    if (QApplication::windowIcon().isNull()) ApplyApplicationIcon();
  }
}

void TApplication::FormFailed(TForm* AForm) {
  // If the main form fails, the pointer is cleared so the next form created can take its place.
  if (FMainForm == AForm) FMainForm = nullptr;
}

void TApplication::Run() {
  qtbackend::EnsureApplication();
  // Run does nothing when there is no main form or when Terminate was already called.
  if (FMainForm == nullptr || FTerminated) return;
  FMainForm->Show();
  QApplication::setQuitOnLastWindowClosed(true);
  QApplication::exec();
  // The windows go with the loop, while the back end still stands.
  DestroyComponents();
  // The pointer is cleared because DestroyComponents has just destroyed the main form.
  FMainForm = nullptr;
}

void TApplication::ProcessMessages() {
  qtbackend::EnsureApplication();
  QApplication::sendPostedEvents();
  QApplication::processEvents(QEventLoop::AllEvents);
}

void TApplication::Terminate() {
  FTerminated = true;
  // The flag is set even without a Qt application, so a later Run still returns at once.
  if (QCoreApplication::instance() != nullptr) QCoreApplication::quit();
}

void TApplication::HandleException(const std::exception& AException) {
  std::fprintf(stderr, "%s: %s\n", qtbackend::ProgramName().c_str(), AException.what());
  std::fflush(stderr);
}

std::vector<TSize> TApplication::IconSizes() const {
  std::vector<TSize> Sizes;
  // The list is empty when no Qt application exists.
  if (QCoreApplication::instance() == nullptr) return Sizes;
  for (const QSize& S : QApplication::windowIcon().availableSizes())
    Sizes.push_back(Size(S.width(), S.height()));
  return Sizes;
}

// ---- TScreen ---------------------------------------------------------------------------------------

TScreen::TScreen() = default;
TScreen::~TScreen() = default;

int32_t TScreen::PixelsPerInch() const { return qtbackend::ScreenPixelsPerInch(); }

void TScreen::SetPixelsPerInch(int32_t AValue) {
  qtbackend::SetScreenPixelsPerInch(AValue);
  // The cached fonts are dropped so that each is rebuilt on its next access.
  FMenuFont.reset();
  FSystemFont.reset();
}

int32_t TScreen::Width() const {
  qtbackend::EnsureApplication();
  const QScreen* Primary = QGuiApplication::primaryScreen();
  // A missing primary screen gives a width of 0.
  return Primary != nullptr ? Primary->geometry().width() : 0;
}

int32_t TScreen::Height() const {
  qtbackend::EnsureApplication();
  const QScreen* Primary = QGuiApplication::primaryScreen();
  return Primary != nullptr ? Primary->geometry().height() : 0;
}

namespace {

// A font with the face the system really uses for AClassName's widgets, at the default size.
std::unique_ptr<TFont> SystemFontOf(const char* AClassName) {
  qtbackend::EnsureApplication();
  auto Font = std::make_unique<TFont>();
  // QFontInfo reports the family actually resolved for the widget class; only the name is copied,
  // so the size stays TFont's default.
  const QFontInfo Info(QApplication::font(AClassName));
  Font->SetName(Info.family().toStdString());
  return Font;
}

}  // namespace

TFont& TScreen::MenuFont() {
  if (!FMenuFont) FMenuFont = SystemFontOf("QMenu");
  return *FMenuFont;
}

TFont& TScreen::SystemFont() {
  if (!FSystemFont) FSystemFont = SystemFontOf("QWidget");
  return *FSystemFont;
}
