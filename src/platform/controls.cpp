#include "controls.h"

#include <QApplication>
#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "qt/backend.h"

namespace {

// clang-format off
struct TCursorEntry {
  const char* Name;
  TCursor Cursor;
  Qt::CursorShape Shape;
};
const TCursorEntry CursorTable[] = {
  {"crNone", crNone, Qt::BlankCursor},             {"crArrow", crArrow, Qt::ArrowCursor},
  {"crCross", crCross, Qt::CrossCursor},           {"crIBeam", crIBeam, Qt::IBeamCursor},
  {"crSizeNESW", crSizeNESW, Qt::SizeBDiagCursor}, {"crSizeNS", crSizeNS, Qt::SizeVerCursor},
  {"crSizeNWSE", crSizeNWSE, Qt::SizeFDiagCursor}, {"crSizeWE", crSizeWE, Qt::SizeHorCursor},
  {"crUpArrow", crUpArrow, Qt::UpArrowCursor},     {"crHourGlass", crHourGlass, Qt::WaitCursor},
  {"crDrag", crDrag, Qt::DragMoveCursor},          {"crNoDrop", crNoDrop, Qt::ForbiddenCursor},
  {"crHSplit", crHSplit, Qt::SplitHCursor},        {"crVSplit", crVSplit, Qt::SplitVCursor},
  {"crMultiDrag", crMultiDrag, Qt::DragCopyCursor}, {"crSQLWait", crSQLWait, Qt::WaitCursor},
  {"crNo", crNo, Qt::ForbiddenCursor},             {"crAppStart", crAppStart, Qt::BusyCursor},
  {"crHelp", crHelp, Qt::WhatsThisCursor},         {"crHandPoint", crHandPoint, Qt::PointingHandCursor},
  {"crSizeAll", crSizeAll, Qt::SizeAllCursor},     {"crSize", crSizeAll, Qt::SizeAllCursor},
};
// clang-format on

// clang-format off
struct TAccessibleRoleEntry {
  TAccessibleRole Role;
  QAccessible::Role Shown;
};
const TAccessibleRoleEntry AccessibleRoleTable[] = {
  {arDefault, QAccessible::Client}, {arStaticText, QAccessible::StaticText},
  {arGraphic, QAccessible::Graphic}, {arDecoration, QAccessible::NoRole},
};
// clang-format on

const TCursorEntry* FindCursor(TCursor ACursor) {
  const auto It = std::find_if(std::begin(CursorTable), std::end(CursorTable),
                               [ACursor](const TCursorEntry& E) { return E.Cursor == ACursor; });
  return It == std::end(CursorTable) ? nullptr : &*It;
}

// The part of ARect inside (0, 0, AWidth, AHeight), as Qt's rectangle; empty when they do not meet.
// Cut on our side: Qt's own intersection overflows for edges near the ends of the integer range.
QRect PartInside(const TRect& ARect, int32_t AWidth, int32_t AHeight) {
  const int32_t Left = std::clamp(ARect.Left, 0, AWidth);
  const int32_t Top = std::clamp(ARect.Top, 0, AHeight);
  const int32_t Right = std::clamp(ARect.Right, Left, AWidth);
  const int32_t Bottom = std::clamp(ARect.Bottom, Top, AHeight);
  return QRect(Left, Top, Right - Left, Bottom - Top);
}

}  // namespace

bool IdentToCursor(const std::string& AIdent, TCursor& ACursor) {
  if (AIdent == "crDefault") {
    ACursor = crDefault;
    return true;
  }
  for (const TCursorEntry& Entry : CursorTable)
    if (AIdent == Entry.Name) {
      ACursor = Entry.Cursor;
      return true;
    }
  return false;
}

const char* CursorToIdent(TCursor ACursor) {
  const TCursorEntry* Entry = FindCursor(ACursor);
  return Entry != nullptr ? Entry->Name : nullptr;
}

// The cursor the control's window shows, read back from Qt (a test hook of testing.h).
TCursor HandleCursor(const TControl& AControl) {
  const QWidget* Window = AControl.Handle();
  if (Window == nullptr || !Window->testAttribute(Qt::WA_SetCursor)) return crDefault;
  for (const TCursorEntry& Entry : CursorTable)
    if (Entry.Shape == Window->cursor().shape()) return Entry.Cursor;
  return crDefault;
}

// ---- TControl --------------------------------------------------------------------------------------

TControl::TControl(TComponent* AOwner) : TControl(AOwner, TWidgetKind::Plain) {}

TControl::TControl(TComponent* AOwner, TWidgetKind AKind) : TComponent(AOwner) { InitControl(AKind); }

void TControl::InitControl(TWidgetKind AKind) {
  qtbackend::EnsureApplication();
  FTopLevel = AKind == TWidgetKind::Form;
  FHandle = std::make_unique<TWidgetBridge>(this, FTopLevel);
  if (AKind == TWidgetKind::Edit) FHandle->CreateLineEdit();
  FHandle->resize(0, 0);
  FConstraints.SetOnChange([this](TObject*) { ConstraintsChanged(); });
  FBorderSpacing.SetOnChange([this](TObject*) { RequestParentAlign(); });
  FFont = std::make_unique<TFont>();
  FFont->SetOnChange([this](TObject* Sender) {
    ApplyFontToHandle();
    FontChanged(Sender);
    if (auto* Container = dynamic_cast<TWinControl*>(this))
      Container->ForEachChild([](TControl& Child) { Child.ParentFontChanged(); });
  });
  ApplyFontToHandle();
}

TControl::~TControl() {
  BeginDestroy();
  LeaveDrag();
  ReleaseAnchors();
  if (FHandle) FHandle->Detach();
  if (FParent != nullptr) FParent->RemoveControl(this);
  FParent = nullptr;
  FHandle.reset();
}

void TControl::SetLeft(int32_t AValue) { SetBounds(AValue, FTop, FWidth, FHeight); }
void TControl::SetTop(int32_t AValue) { SetBounds(FLeft, AValue, FWidth, FHeight); }
void TControl::SetWidth(int32_t AValue) { SetBounds(FLeft, FTop, AValue, FHeight); }
void TControl::SetHeight(int32_t AValue) { SetBounds(FLeft, FTop, FWidth, AValue); }

void TControl::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  AWidth = std::max(0, AWidth);
  AHeight = std::max(0, AHeight);
  FConstraints.Constrain(AWidth, AHeight);
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
  const bool Resized = AWidth != FWidth || AHeight != FHeight;
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  SyncHandleGeometry();
  BoundsChanged();
  if (auto* Container = dynamic_cast<TWinControl*>(this); Container != nullptr && Resized)
    Container->AlignControls();
  RequestParentAlign();
  CheckResize();
}

void TControl::ConstraintsChanged() {
  // A new limit cuts the bounds at once; one taken back frees what the layout or auto-size held back,
  // so both run again, as after a change of bounds.
  SetBounds(FLeft, FTop, FWidth, FHeight);
  AdjustSize();
  RequestParentAlign();
}

TRect TControl::BoundsRect() const {
  return Rect(FLeft, FTop, ClampToInt32(int64_t{FLeft} + FWidth), ClampToInt32(int64_t{FTop} + FHeight));
}

void TControl::SetInitialBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  if (IsLoading() || (Owner() != nullptr && Owner()->IsLoading())) return;
  SetBounds(ALeft, ATop, AWidth, AHeight);
}

// The control keeps its bounds as set; its window gets what Qt can hold of them.
void TControl::SyncHandleGeometry() {
  if (!FHandle) return;
  const QSize Size = qtbackend::HeldSize(FWidth, FHeight);
  if (FTopLevel)
    FHandle->resize(Size);
  else
    FHandle->setGeometry(QRect(qtbackend::HeldPosition(FLeft, FTop), Size));
}

void TControl::SyncHandleVisibility() {
  if (!FHandle) return;
  if (FTopLevel) return;  // top-level windows are shown by their form
  FHandle->setVisible(FVisible && FParent != nullptr);
}

void TControl::SetColor(TColor AValue) {
  if (AValue == FColor) return;
  FColor = AValue;
  FParentColor = false;
  Invalidate();
  if (auto* Container = dynamic_cast<TWinControl*>(this))
    for (TControl* Child : Container->FControls)
      if (Child->FParentColor) {
        Child->FColor = AValue;
        Child->Invalidate();
      }
}

void TControl::SetParentColor(bool AValue) {
  if (AValue == FParentColor) return;
  FParentColor = AValue;
  if (AValue && FParent != nullptr) {
    FColor = FParent->FColor;
    Invalidate();
  }
}

TColor TControl::GetDefaultColor(TDefaultColorType ADefaultColorType) {
  if (ADefaultColorType == dctBrush && FParentColor && FParent != nullptr)
    return FParent->FColor == clDefault ? FParent->GetDefaultColor(dctBrush) : ColorToRGB(FParent->FColor);
  return ColorToRGB(ADefaultColorType == dctBrush ? clWindow : clWindowText);
}

void TControl::SetParentFont(bool AValue) {
  if (AValue == FParentFont) return;
  FParentFont = AValue;
  if (AValue) ParentFontChanged();
}

void TControl::ParentFontChanged() {
  if (!FParentFont || FParent == nullptr) return;
  FUpdatingParentFont = true;
  try {
    FFont->Assign(FParent->Font());
  } catch (...) {
    FUpdatingParentFont = false;
    throw;
  }
  FUpdatingParentFont = false;
}

void TControl::ApplyFontToHandle() {
  if (FHandle) FHandle->setFont(qtbackend::ToQFont(*FFont));
}

void TControl::FontChanged(TObject*) {
  if (!FUpdatingParentFont) FParentFont = false;
  Invalidate();
  InvalidatePreferredSize();
  AdjustSize();
}

void TControl::SetVisible(bool AValue) {
  if (AValue == FVisible) return;
  FVisible = AValue;
  SyncHandleVisibility();
  RequestParentAlign();
  if (AValue) CheckResize();
}

bool TControl::IsVisible() const {
  for (const TControl* Control = this; Control != nullptr; Control = Control->FParent)
    if (!Control->FVisible) return false;
  return true;
}

void TControl::SetEnabled(bool AValue) {
  if (AValue == FEnabled) return;
  FEnabled = AValue;
  if (FHandle) FHandle->setEnabled(AValue);
}

void TControl::SetParent(TWinControl* AParent) {
  if (AParent == FParent) return;
  if (AParent == this) throw Exception("A control cannot be its own parent");
  // The move is complete, window included, before a layout runs a handler: one that destroys the
  // old parent would otherwise take this control's window along with its own.
  TWinControl* const OldParent = FParent;
  if (OldParent != nullptr) OldParent->TakeOutControl(this);
  FParent = AParent;
  if (AParent != nullptr) AParent->InsertControl(this);
  DropUnsuitableAnchors();
  if (FHandle) {
    FHandle->setParent(AParent != nullptr ? AParent->Handle() : nullptr);
    SyncHandleGeometry();
    SyncHandleVisibility();
  }
  if (AParent != nullptr && FParentColor) FColor = AParent->FColor;
  // From here on handlers may run, and may move or destroy the parents: each step asks for the
  // parent anew.
  if (OldParent != nullptr && FAlign != alNone && FAlign != alCustom) OldParent->AlignControls();
  RequestParentAlign();
  ParentFontChanged();
  CheckResize();
}

void TControl::SetCursor(TCursor AValue) {
  if (AValue == FCursor) return;
  FCursor = AValue;
  ApplyCursorToHandle();
}

void TControl::ApplyCursorToHandle() {
  if (!FHandle) return;
  // An unknown value shows the default cursor, as crDefault does.
  const TCursorEntry* Entry = FindCursor(FCursor);
  if (Entry != nullptr)
    FHandle->setCursor(Entry->Shape);
  else
    FHandle->unsetCursor();
  // An edit box has a cursor of its own, which the control's replaces.
  if (QLineEdit* Edit = FHandle->LineEdit(); Edit != nullptr)
    Edit->setCursor(Entry != nullptr ? Entry->Shape : Qt::IBeamCursor);
}

void TControl::SetAccessibleRole(TAccessibleRole AValue) {
  if (!FHandle) return;
  for (const TAccessibleRoleEntry& Entry : AccessibleRoleTable)
    if (Entry.Role == AValue) FHandle->SetAccessibleRole(Entry.Shown, AValue == arDecoration);
}

void TControl::SetAccessibleName(const std::string& AValue) {
  if (FHandle) FHandle->setAccessibleName(QString::fromStdString(AValue));
}

void TControl::Invalidate() {
  if (FHandle) FHandle->update();
}

void TControl::Repaint() {
  if (FHandle) FHandle->repaint();
}

void TControl::RealSetText(const std::string& AValue) {
  if (AValue == FCaption) return;
  FCaption = AValue;
  Invalidate();
  InvalidatePreferredSize();
  AdjustSize();
}

void TControl::SetAutoSize(bool AValue) {
  if (AValue == FAutoSize) return;
  FAutoSize = AValue;
  InvalidatePreferredSize();
  AdjustSize();
}

void TControl::InvalidatePreferredSize() { FPreferredSizeValid = false; }

void TControl::GetPreferredSize(int32_t& PreferredWidth, int32_t& PreferredHeight, bool,
                                bool WithThemeSpace) {
  PreferredWidth = 0;
  PreferredHeight = 0;
  CalculatePreferredSize(PreferredWidth, PreferredHeight, WithThemeSpace);
  FPreferredSizeValid = true;
}

// Auto-sizing is not re-entrant. The size a pass sets reports a resize, and a control may answer
// that with a request of its own (a barcode regenerates and asks for its preferred size again).
// That nested request is not run: the size the running pass sets stands, and the next change of
// state asks again. A preferred size that depends on the size itself (a picture fitted to the
// control with a quiet zone around it) so moves one step per change instead of without end.
void TControl::AdjustSize() {
  if (FAutoSizing || !FAutoSize || AutoSizeDelayed() || IsDestroying()) return;
  FAutoSizing = true;
  struct TPassDone {
    bool& AutoSizing;
    ~TPassDone() { AutoSizing = false; }
  } Done{FAutoSizing};
  int32_t PreferredWidth = 0;
  int32_t PreferredHeight = 0;
  GetPreferredSize(PreferredWidth, PreferredHeight);
  SetBounds(FLeft, FTop, PreferredWidth > 0 ? PreferredWidth : FWidth,
            PreferredHeight > 0 ? PreferredHeight : FHeight);
}

void TControl::CalculatePreferredSize(int32_t&, int32_t&, bool) {}

void TControl::DisableAutoSizing() { ++FAutoSizingLock; }

void TControl::EnableAutoSizing() {
  if (FAutoSizingLock <= 0) return;
  if (--FAutoSizingLock > 0) return;
  // Auto-sizes and reports held back by the lock are due now, here and below.
  AdjustSize();
  CheckResize();
  if (auto* Container = dynamic_cast<TWinControl*>(this)) {
    const TWinControl::TChildWalk Walk(*Container, Container->FControls);
    Walk.Visit([](TControl& Child) { Child.AdjustSize(); });
    Walk.Visit([](TControl& Child) { Child.CheckResize(); });
  }
}

bool TControl::AutoSizeDelayed() const {
  if (IsLoading() || FAutoSizingLock > 0 || !FVisible) return true;
  if (FParent == nullptr && !FTopLevel) return true;
  for (const TControl* Up = FParent; Up != nullptr; Up = Up->FParent)
    if (Up->IsLoading() || Up->FAutoSizingLock > 0) return true;
  return false;
}

void TControl::CheckResize() {
  if (IsDestroying() || AutoSizeDelayed()) return;
  const int32_t NewClientWidth = ClientWidth();
  const int32_t NewClientHeight = ClientHeight();
  if (FResizeReported && FLastResizeWidth == FWidth && FLastResizeHeight == FHeight &&
      FLastResizeClientWidth == NewClientWidth && FLastResizeClientHeight == NewClientHeight)
    return;
  FResizeReported = true;
  FLastResizeWidth = FWidth;
  FLastResizeHeight = FHeight;
  FLastResizeClientWidth = NewClientWidth;
  FLastResizeClientHeight = NewClientHeight;
  DoOnResize();
}

void TControl::DoOnResize() {
  if (FOnResize) FOnResize(this);
}

void TControl::Loaded() {
  TComponent::Loaded();
  AdjustSize();
  CheckResize();
}

void TControl::WndProc(TLMessage& AMessage) {
  if (IsDestroying()) return;
  switch (AMessage.Msg) {
    case LM_PAINT: PaintHandle(static_cast<TLMPaint&>(AMessage).Exposed); break;
    case LM_SIZE: WindowResized(static_cast<TLMSize&>(AMessage)); break;
    case LM_CLOSE: FVisible = false; break;
    case LM_MOUSEDOWN:
    case LM_MOUSEUP:
    case LM_MOUSEDBLCLK:
    case LM_MOUSEMOVE: MouseMessage(static_cast<TLMMouse&>(AMessage)); break;
    case LM_MOUSEENTER: MouseEnter(); break;
    case LM_MOUSELEAVE: MouseLeave(); break;
    case LM_MOUSEWHEEL: {
      auto& Wheel = static_cast<TLMMouseWheel&>(AMessage);
      Wheel.Handled = DoMouseWheel(Wheel.Shift, Wheel.WheelDelta, Point(Wheel.X, Wheel.Y));
      break;
    }
    case LM_SHOWHINT: HintMessage(static_cast<TLMShowHint&>(AMessage)); break;
    case LM_DRAGENTER:
    case LM_DRAGOVER:
    case LM_DRAGDROP:
    case LM_DRAGLEAVE: DragMessage(static_cast<TLMDrag&>(AMessage)); break;
    case LM_CHANGED: break;
  }
}

void TControl::WindowResized(const TLMSize& AMessage) {
  // Only a top-level window is resized by the window system; take over its size, unless it is what
  // the window holds of the control's own.
  const QSize Held = qtbackend::HeldSize(FWidth, FHeight);
  if (!FTopLevel || (AMessage.Width == Held.width() && AMessage.Height == Held.height())) return;
  SetBounds(FLeft, FTop, AMessage.Width, AMessage.Height);
}

void TControl::PaintHandle(const TRect& /*AExposed*/) {}

// ---- TWinControl -----------------------------------------------------------------------------------

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::TWinControl(TComponent* AOwner, TWidgetKind AKind) : TControl(AOwner, AKind) {}

TWinControl::~TWinControl() {
  BeginDestroy();
  DestroyComponents();
  // Children owned elsewhere lose their parent; their windows must not die with ours.
  for (TControl* Child : std::vector<TControl*>(FControls)) {
    Child->FParent = nullptr;
    Child->DropUnsuitableAnchors();
    if (Child->FHandle) {
      Child->FHandle->hide();
      Child->FHandle->setParent(nullptr);
    }
  }
  FControls.clear();
}

void TWinControl::InsertControl(TControl* AControl) { FControls.push_back(AControl); }

bool TWinControl::TakeOutControl(TControl* AControl) {
  auto It = std::find(FControls.begin(), FControls.end(), AControl);
  if (It == FControls.end()) return false;
  FControls.erase(It);
  for (TChildWalk* Walk : FWalks)
    std::replace(Walk->FChildren.begin(), Walk->FChildren.end(), AControl, static_cast<TControl*>(nullptr));
  return true;
}

void TWinControl::RemoveControl(TControl* AControl) {
  // The others take over the place an aligned control held.
  if (TakeOutControl(AControl) && AControl->Align() != alNone && AControl->Align() != alCustom)
    AlignControls();
}

void TWinControl::ForEachChild(const std::function<void(TControl&)>& AVisit) {
  TChildWalk(*this, FControls).Visit(AVisit);
}

TWinControl::TChildWalk::TChildWalk(TWinControl& AParent, std::vector<TControl*> AChildren)
    : FParent(AParent), FChildren(std::move(AChildren)) {
  FParent.FWalks.push_back(this);
}

TWinControl::TChildWalk::~TChildWalk() {
  std::vector<TChildWalk*>& Walks = FParent.FWalks;
  Walks.erase(std::find(Walks.begin(), Walks.end(), this));
}

void TWinControl::TChildWalk::Visit(const std::function<void(TControl&)>& AVisit) const {
  // Read each entry at its turn: a handler run by an earlier visit may have cleared it. A child
  // whose destructor runs is passed by too, before it leaves.
  for (size_t I = 0; I < FChildren.size(); ++I)
    if (TControl* Child = FChildren[I]; Child != nullptr && !Child->IsDestroying()) AVisit(*Child);
}

std::vector<TControl*> TWinControl::TChildWalk::Held() const {
  std::vector<TControl*> Result;
  std::copy_if(FChildren.begin(), FChildren.end(), std::back_inserter(Result),
               [](const TControl* Child) { return Child != nullptr; });
  return Result;
}

void TWinControl::SetTabOrder(int32_t AValue) {
  if (AValue == FTabOrder) return;
  FTabOrder = AValue;
  if (FParent != nullptr && !IsLoading()) FParent->UpdateTabOrder();
}

void TWinControl::SetTabStop(bool AValue) {
  FTabStop = AValue;
  if (Handle() && Handle()->LineEdit() == nullptr)
    Handle()->setFocusPolicy(AValue ? Qt::StrongFocus : Qt::NoFocus);
}

bool TWinControl::CanFocus() const {
  return Handle() != nullptr && Handle()->FocusWidget()->focusPolicy() != Qt::NoFocus && IsVisible() &&
         Enabled();
}

void TWinControl::SetFocus() {
  if (Handle() != nullptr) Handle()->FocusWidget()->setFocus(Qt::OtherFocusReason);
}

bool TWinControl::Focused() const { return Handle() != nullptr && Handle()->FocusWidget()->hasFocus(); }

std::vector<TWinControl*> TWinControl::TabOrderList() const {
  std::vector<TWinControl*> Focusable;
  for (TControl* Child : FControls)
    if (auto* Win = dynamic_cast<TWinControl*>(Child))
      if (Win->Handle()->FocusWidget()->focusPolicy() != Qt::NoFocus) Focusable.push_back(Win);
  // Controls without a tab order keep their creation order behind the numbered ones.
  std::stable_sort(Focusable.begin(), Focusable.end(), [](TWinControl* A, TWinControl* B) {
    const auto Key = [](TWinControl* C) { return C->FTabOrder < 0 ? INT32_MAX : C->FTabOrder; };
    return Key(A) < Key(B);
  });
  return Focusable;
}

void TWinControl::UpdateTabOrder() {
  // Qt's chain holds the controls' windows, and Tab stops at a window whose focus goes on to its
  // edit box. Ordering only the edit boxes leaves each window behind at its place of creation, a
  // second stop for the same edit; the windows are ordered instead, each taking its edit box along.
  const std::vector<TWinControl*> Focusable = TabOrderList();
  for (size_t I = 1; I < Focusable.size(); ++I)
    QWidget::setTabOrder(Focusable[I - 1]->Handle(), Focusable[I]->Handle());
}

// ---- TGraphicControl -------------------------------------------------------------------------------

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner) {}

TGraphicControl::~TGraphicControl() = default;

void TGraphicControl::Paint() {
  if (FOnPaint) FOnPaint(this);
}

void TGraphicControl::PaintHandle(const TRect& AExposed) {
  QPainter Painter(Handle());
  FCanvas.Font().Assign(Font());
  FCanvas.Brush().SetColor(Color() == clDefault ? GetDefaultColor(dctBrush) : Color());
  FCanvas.Brush().SetStyle(bsSolid);
  // The canvas's clip tells Paint how much is being painted: never more than the exposed part of
  // what the window holds of the control.
  const QSize Held = qtbackend::HeldSize(Width(), Height());
  FCanvas.Impl().BindPainter(&Painter, PartInside(AExposed, Held.width(), Held.height()));
  struct TUnbind {
    TCanvasImpl& Impl;
    ~TUnbind() { Impl.Unbind(); }
  } Unbind{FCanvas.Impl()};
  Paint();
}

// ---- Painting into a bitmap ------------------------------------------------------------------------

namespace {

// The bitmap at the control's size, all white, ready to be painted on; none when there is nothing to
// paint.
QImage* ClearedImage(TControl& AControl, TBitmap& ABitmap) {
  ABitmap.SetSize(AControl.Width(), AControl.Height());
  if (ABitmap.Empty() || AControl.Handle() == nullptr) return nullptr;
  ABitmap.Canvas().Impl().EndBitmapPainting();
  QImage& Image = ABitmap.Image().Image;
  Image.fill(Qt::white);
  QApplication::sendPostedEvents();
  return &Image;
}

// AParts: the control's parts to paint, in its coordinates (an empty region: all of it).
void RenderControl(TControl& AControl, QImage& AImage, const QRegion& AParts) {
  // The parts' corner lands where it lies in the control: the bitmap keeps the control's coordinates.
  AControl.Handle()->render(&AImage, AParts.boundingRect().topLeft(), AParts,
                            QWidget::DrawWindowBackground | QWidget::DrawChildren);
}

}  // namespace

void PaintControlToBitmap(TControl& AControl, TBitmap& ABitmap) {
  if (QImage* Image = ClearedImage(AControl, ABitmap)) RenderControl(AControl, *Image, QRegion());
}

void PaintControlToBitmap(TControl& AControl, TBitmap& ABitmap, const TRect& AExposed) {
  QImage* Image = ClearedImage(AControl, ABitmap);
  const QRect Exposed = PartInside(AExposed, AControl.Width(), AControl.Height());
  if (Image != nullptr && !Exposed.isEmpty()) RenderControl(AControl, *Image, QRegion(Exposed));
}
