// Controls: bounds, size limits, alignment and anchoring, client size, colour, font, visibility, cursor,
// hint and help topic, painting, resize notification, auto-size, and the mouse and drag events that
// reach them through WndProc.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "classes.h"
#include "graphics.h"
#include "messages.h"

class TControl;
class TWinControl;
class TWidgetBridge;  // the back end's window of a control (defined inside the layer)

enum TDefaultColorType { dctBrush, dctFont };
// How a control names its help topic: by keyword or by context number.
enum THelpType { htKeyword, htContext };
using THelpContext = int32_t;
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };

// Mouse cursor shapes; crDefault takes the parent's (or the window system's) cursor.
using TCursor = int32_t;
inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crNone = -1;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crCross = -3;
inline constexpr TCursor crIBeam = -4;
inline constexpr TCursor crSizeNESW = -6;
inline constexpr TCursor crSizeNS = -7;
inline constexpr TCursor crSizeNWSE = -8;
inline constexpr TCursor crSizeWE = -9;
inline constexpr TCursor crUpArrow = -10;
inline constexpr TCursor crHourGlass = -11;
inline constexpr TCursor crDrag = -12;
inline constexpr TCursor crNoDrop = -13;
inline constexpr TCursor crHSplit = -14;
inline constexpr TCursor crVSplit = -15;
inline constexpr TCursor crMultiDrag = -16;
inline constexpr TCursor crSQLWait = -17;
inline constexpr TCursor crNo = -18;
inline constexpr TCursor crAppStart = -19;
inline constexpr TCursor crHelp = -20;
inline constexpr TCursor crHandPoint = -21;
inline constexpr TCursor crSizeAll = -22;

// What a control is to assistive technology. arDefault leaves it to the platform (a plain window);
// arDecoration keeps it out of the tree a screen reader walks, as it has nothing to read.
enum TAccessibleRole { arDefault, arStaticText, arGraphic, arDecoration };

// Cursor names as a form description writes them ("crHandPoint"); false when unknown.
bool IdentToCursor(const std::string& AIdent, TCursor& ACursor);
// The name of a cursor other than crDefault, or none when the platform does not know it.
const char* CursorToIdent(TCursor ACursor);

// ---- Input events --------------------------------------------------------------------------------

enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };

// What a drag carries when OnStartDrag supplies it (it stays its creator's); without one the
// dragged control itself is the drag's source.
class TDragObject : public TObject {};
// What a dock drag carries: a control dragged to be docked into another.
class TDragDockObject : public TDragObject {};

// The hint about to show, which OnShowHint may change.
struct THintInfo {
  TControl* HintControl = nullptr;
  TPoint CursorPos;          // in HintControl's client coordinates
  TPoint HintPos;            // on the screen
  std::string HintStr;       // what shows; empty shows nothing
  int32_t HideTimeout = -1;  // milliseconds it stays; below 0 the platform decides
};
using PHintInfo = THintInfo*;

// Positions are in the Sender's client coordinates; Handled and Accept are answers of the handler.
using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int32_t X, int32_t Y)>;
using TMouseWheelEvent = std::function<void(TObject* Sender, TShiftState Shift, int32_t WheelDelta,
                                            TPoint MousePos, bool& Handled)>;
using TMouseWheelUpDownEvent =
    std::function<void(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled)>;
using TShowHintEvent = std::function<void(TObject* Sender, PHintInfo HintInfo)>;
using TDragOverEvent = std::function<void(TObject* Sender, TObject* Source, int32_t X, int32_t Y,
                                          TDragState State, bool& Accept)>;
using TDragDropEvent = std::function<void(TObject* Sender, TObject* Source, int32_t X, int32_t Y)>;
// The end of a drag has the drop's shape: the target (none when nothing took the drop) and the
// drop point in the target's coordinates.
using TEndDragEvent = TDragDropEvent;
using TStartDragEvent = std::function<void(TObject* Sender, TDragObject*& DragObject)>;
using TStartDockEvent = std::function<void(TObject* Sender, TDragDockObject*& DragObject)>;

template <>
inline constexpr const char* EventTypeName<TMouseEvent> = "TMouseEvent";
template <>
inline constexpr const char* EventTypeName<TMouseMoveEvent> = "TMouseMoveEvent";
template <>
inline constexpr const char* EventTypeName<TMouseWheelEvent> = "TMouseWheelEvent";
template <>
inline constexpr const char* EventTypeName<TMouseWheelUpDownEvent> = "TMouseWheelUpDownEvent";
template <>
inline constexpr const char* EventTypeName<TShowHintEvent> = "TShowHintEvent";
template <>
inline constexpr const char* EventTypeName<TDragOverEvent> = "TDragOverEvent";
template <>
inline constexpr const char* EventTypeName<TDragDropEvent> = "TDragDropEvent";
template <>
inline constexpr const char* EventTypeName<TStartDragEvent> = "TStartDragEvent";
template <>
inline constexpr const char* EventTypeName<TStartDockEvent> = "TStartDockEvent";

// Limits of a control's size, which SetBounds keeps to; 0 is no limit. A minimum set above the
// maximum raises the maximum with it, a maximum set below the minimum lowers the minimum, and a
// negative value counts as 0. A change lays the control out again, as a change of its bounds does:
// a limit taken back gives it the size its alignment, anchors or auto-size give.
class TSizeConstraints : public TPersistent {
 public:
  int32_t MinWidth() const { return FMinWidth; }
  int32_t MinHeight() const { return FMinHeight; }
  int32_t MaxWidth() const { return FMaxWidth; }
  int32_t MaxHeight() const { return FMaxHeight; }
  void SetMinWidth(int32_t AValue);
  void SetMinHeight(int32_t AValue);
  void SetMaxWidth(int32_t AValue);
  void SetMaxHeight(int32_t AValue);
  // A width and a height brought within the limits.
  void Constrain(int32_t& AWidth, int32_t& AHeight) const;

  void SetOnChange(TNotifyEvent AValue) { FOnChange = std::move(AValue); }

 private:
  void SetLimits(int32_t& AMin, int32_t& AMax, int32_t AValue, bool ASettingMin);

  int32_t FMinWidth = 0;
  int32_t FMinHeight = 0;
  int32_t FMaxWidth = 0;
  int32_t FMaxHeight = 0;
  TNotifyEvent FOnChange;
};

// Space kept free around a control that alignment places: each side gets its own value plus Around.
// A negative value counts as 0.
class TControlBorderSpacing : public TPersistent {
 public:
  int32_t Left() const { return FLeft; }
  int32_t Top() const { return FTop; }
  int32_t Right() const { return FRight; }
  int32_t Bottom() const { return FBottom; }
  int32_t Around() const { return FAround; }
  void SetLeft(int32_t AValue) { SetSpace(FLeft, AValue); }
  void SetTop(int32_t AValue) { SetSpace(FTop, AValue); }
  void SetRight(int32_t AValue) { SetSpace(FRight, AValue); }
  void SetBottom(int32_t AValue) { SetSpace(FBottom, AValue); }
  void SetAround(int32_t AValue) { SetSpace(FAround, AValue); }

  void SetOnChange(TNotifyEvent AValue) { FOnChange = std::move(AValue); }

 private:
  void SetSpace(int32_t& ASpace, int32_t AValue);

  int32_t FLeft = 0;
  int32_t FTop = 0;
  int32_t FRight = 0;
  int32_t FBottom = 0;
  int32_t FAround = 0;
  TNotifyEvent FOnChange;
};

// The sides of a control that may follow another control's side.
enum TAnchorKind { akLeft, akTop, akRight, akBottom };
using TAnchors = TSet<TAnchorKind>;
// What a side follows: the other control's near edge (left or top), its far edge (right or bottom)
// or its centre. The near and far edges are one value for both axes.
enum TAnchorSideReference { asrTop, asrBottom, asrCenter };
inline constexpr TAnchorSideReference asrLeft = asrTop;
inline constexpr TAnchorSideReference asrRight = asrBottom;

// One side of a control and the side of a sibling or of the parent it follows (see
// TControl::Anchors for when it takes effect).
class TAnchorSide : public TPersistent {
 public:
  TAnchorSide(TControl* AOwner, TAnchorKind AKind) : FOwner(AOwner), FKind(AKind) {}

  TControl* Owner() const { return FOwner; }
  TAnchorKind Kind() const { return FKind; }
  // The control followed, or none. Only a sibling or the parent of a control that has a parent can
  // be followed; any other raises an Exception and changes nothing. A followed control that is
  // destroyed, or moved to a parent where it is neither, is dropped here.
  TControl* Control() const { return FControl; }
  void SetControl(TControl* AValue);
  TAnchorSideReference Side() const { return FSide; }
  void SetSide(TAnchorSideReference AValue);
  // Whether AControl is a sibling or the parent of this side's control.
  bool CanFollow(const TControl* AControl) const;

 private:
  friend class TControl;
  // Forgets the followed control without a new layout.
  void Drop();

  TControl* FOwner;
  TAnchorKind FKind;
  TControl* FControl = nullptr;
  TAnchorSideReference FSide = asrTop;
};

class TControl : public TComponent, public TMessageReceiver {
 public:
  explicit TControl(TComponent* AOwner);
  ~TControl() override;

  // ---- Bounds ----
  int32_t Left() const { return FLeft; }
  int32_t Top() const { return FTop; }
  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }
  void SetLeft(int32_t AValue);
  void SetTop(int32_t AValue);
  void SetWidth(int32_t AValue);
  void SetHeight(int32_t AValue);
  virtual void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight);
  // Sets the bounds, except while the control or its owner is being loaded.
  void SetInitialBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight);
  // Right and Bottom stop at the end of the 32-bit range.
  TRect BoundsRect() const;
  virtual int32_t ClientWidth() const { return FWidth; }
  virtual int32_t ClientHeight() const { return FHeight; }
  virtual void SetClientWidth(int32_t AValue) { SetWidth(AValue); }
  virtual void SetClientHeight(int32_t AValue) { SetHeight(AValue); }
  TRect ClientRect() const { return Rect(0, 0, ClientWidth(), ClientHeight()); }
  // alTop, alBottom, alLeft, alRight and alClient place the control in its parent's client area
  // (see TWinControl::AlignControls); alNone and alCustom leave it where it is.
  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign AValue);
  TSizeConstraints& Constraints() { return FConstraints; }
  const TSizeConstraints& Constraints() const { return FConstraints; }
  TControlBorderSpacing& BorderSpacing() { return FBorderSpacing; }
  const TControlBorderSpacing& BorderSpacing() const { return FBorderSpacing; }
  // The sides whose anchor side follows its Control, [akLeft, akTop] by default. A side in Anchors
  // whose anchor side names no control keeps where it is. A control anchored on both sides of an
  // axis stretches between them; one anchored only on its right (bottom) side moves and keeps its
  // size. The parent lays anchored controls out after its aligned ones, and again when a control
  // they follow moves or resizes (see TWinControl::AlignControls); aligned controls ignore anchors.
  TAnchors Anchors() const { return FAnchors; }
  void SetAnchors(TAnchors AValue);
  TAnchorSide& AnchorSide(TAnchorKind AKind) { return FAnchorSides[AKind]; }
  const TAnchorSide& AnchorSide(TAnchorKind AKind) const { return FAnchorSides[AKind]; }
  TAnchorSide& AnchorSideLeft() { return FAnchorSides[akLeft]; }
  TAnchorSide& AnchorSideTop() { return FAnchorSides[akTop]; }
  TAnchorSide& AnchorSideRight() { return FAnchorSides[akRight]; }
  TAnchorSide& AnchorSideBottom() { return FAnchorSides[akBottom]; }

  // ---- Cursor and hint ----
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor AValue);
  // Shown as a tool tip while the mouse rests over the control: the part before the first "|"
  // (the rest is the long hint, which the layer does not show). An empty hint leaves it to the
  // parent.
  const std::string& Hint() const { return FHint; }
  void SetHint(const std::string& AValue) { FHint = AValue; }

  // ---- Help ----
  // The control's help topic, kept as set. No help viewer is installed, so asking for help shows
  // nothing.
  THelpType HelpType() const { return FHelpType; }
  void SetHelpType(THelpType AValue) { FHelpType = AValue; }
  const std::string& HelpKeyword() const { return FHelpKeyword; }
  void SetHelpKeyword(const std::string& AValue) { FHelpKeyword = AValue; }
  THelpContext HelpContext() const { return FHelpContext; }
  void SetHelpContext(THelpContext AValue) { FHelpContext = AValue; }

  // ---- Assistive technology ----
  void SetAccessibleRole(TAccessibleRole AValue);
  // The name a screen reader gives the control (a label's caption, an entry's label).
  virtual void SetAccessibleName(const std::string& AValue);

  // ---- Drag and drop ----
  // Starts dragging the control: at once, or once the mouse has moved more than AThreshold pixels
  // (below 0: the platform's distance) with the left button down. Returns when the drag has ended
  // (OnEndDrag has run). One drag at a time.
  void BeginDrag(bool AImmediate, int32_t AThreshold = -1);
  bool Dragging() const;
  // A drag was dropped on the control: runs OnDragDrop.
  virtual void DragDrop(TObject* Source, int32_t X, int32_t Y);

  // ---- Colour ----
  TColor Color() const { return FColor; }
  // Stores a changed colour, turns ParentColor off and repaints.
  virtual void SetColor(TColor AValue);
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool AValue);
  bool ColorIsStored() const { return !FParentColor; }
  // The control's default background (dctBrush) or text (dctFont) colour, as RGB.
  virtual TColor GetDefaultColor(TDefaultColorType ADefaultColorType);

  // ---- Font ----
  TFont& Font() { return *FFont; }
  const TFont& Font() const { return *FFont; }
  void SetFont(const TFont& AValue) { FFont->Assign(AValue); }
  bool ParentFont() const { return FParentFont; }
  void SetParentFont(bool AValue);

  // ---- Visibility, parent, painting ----
  bool Visible() const { return FVisible; }
  virtual void SetVisible(bool AValue);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible and every parent visible.
  bool IsVisible() const;
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool AValue);
  TWinControl* Parent() const { return FParent; }
  virtual void SetParent(TWinControl* AParent);
  // Schedules a repaint of the control's area (nothing visible while it is hidden).
  virtual void Invalidate();
  // Paints pending changes at once.
  void Repaint();

  // ---- Text (caption of labels and forms, text of edits) ----
  std::string GetText() const { return RealGetText(); }
  void SetText(const std::string& AValue) { RealSetText(AValue); }
  std::string Text() const { return RealGetText(); }
  std::string Caption() const { return RealGetText(); }
  void SetCaption(const std::string& AValue) { RealSetText(AValue); }

  // ---- Auto-size and preferred size ----
  bool AutoSize() const { return FAutoSize; }
  virtual void SetAutoSize(bool AValue);
  void InvalidatePreferredSize();
  // Re-runs auto-sizing: with AutoSize on (and nothing delaying it) the control takes its
  // preferred size. A request made while the control's own pass runs is not run.
  void AdjustSize();
  void GetPreferredSize(int32_t& PreferredWidth, int32_t& PreferredHeight, bool Raw = false,
                        bool WithThemeSpace = true);
  void DisableAutoSizing();
  void EnableAutoSizing();
  // True while the control or a parent is loading or has auto-sizing suspended, or while the
  // control is hidden or without a parent.
  bool AutoSizeDelayed() const;

  // ---- Events ----
  // A handler may destroy controls, move them to another parent or bring new ones in, also while
  // the layer walks a parent's children (alignment, anchoring, auto-sizing, a font passed on,
  // scaling): the walk goes on with the children still there and still its own, skips one that went
  // and leaves one that arrived to the next change. A handler must not destroy the control whose
  // call is still running (the one it was raised for, a control whose setter or walk raised it, or
  // a parent that walks it): as in other desktop toolkits, that is undefined.
  const TNotifyEvent& OnResize() const { return FOnResize; }
  void SetOnResize(TNotifyEvent AValue) { FOnResize = std::move(AValue); }
  const TNotifyEvent& OnClick() const { return FOnClick; }
  void SetOnClick(TNotifyEvent AValue) { FOnClick = std::move(AValue); }
  const TNotifyEvent& OnDblClick() const { return FOnDblClick; }
  void SetOnDblClick(TNotifyEvent AValue) { FOnDblClick = std::move(AValue); }
  const TMouseEvent& OnMouseDown() const { return FOnMouseDown; }
  void SetOnMouseDown(TMouseEvent AValue) { FOnMouseDown = std::move(AValue); }
  const TMouseMoveEvent& OnMouseMove() const { return FOnMouseMove; }
  void SetOnMouseMove(TMouseMoveEvent AValue) { FOnMouseMove = std::move(AValue); }
  const TMouseEvent& OnMouseUp() const { return FOnMouseUp; }
  void SetOnMouseUp(TMouseEvent AValue) { FOnMouseUp = std::move(AValue); }
  const TNotifyEvent& OnMouseEnter() const { return FOnMouseEnter; }
  void SetOnMouseEnter(TNotifyEvent AValue) { FOnMouseEnter = std::move(AValue); }
  const TNotifyEvent& OnMouseLeave() const { return FOnMouseLeave; }
  void SetOnMouseLeave(TNotifyEvent AValue) { FOnMouseLeave = std::move(AValue); }
  const TMouseWheelEvent& OnMouseWheel() const { return FOnMouseWheel; }
  void SetOnMouseWheel(TMouseWheelEvent AValue) { FOnMouseWheel = std::move(AValue); }
  const TMouseWheelUpDownEvent& OnMouseWheelDown() const { return FOnMouseWheelDown; }
  void SetOnMouseWheelDown(TMouseWheelUpDownEvent AValue) { FOnMouseWheelDown = std::move(AValue); }
  const TMouseWheelUpDownEvent& OnMouseWheelUp() const { return FOnMouseWheelUp; }
  void SetOnMouseWheelUp(TMouseWheelUpDownEvent AValue) { FOnMouseWheelUp = std::move(AValue); }
  const TShowHintEvent& OnShowHint() const { return FOnShowHint; }
  void SetOnShowHint(TShowHintEvent AValue) { FOnShowHint = std::move(AValue); }
  const TDragDropEvent& OnDragDrop() const { return FOnDragDrop; }
  void SetOnDragDrop(TDragDropEvent AValue) { FOnDragDrop = std::move(AValue); }
  const TDragOverEvent& OnDragOver() const { return FOnDragOver; }
  void SetOnDragOver(TDragOverEvent AValue) { FOnDragOver = std::move(AValue); }
  const TEndDragEvent& OnEndDrag() const { return FOnEndDrag; }
  void SetOnEndDrag(TEndDragEvent AValue) { FOnEndDrag = std::move(AValue); }
  const TStartDragEvent& OnStartDrag() const { return FOnStartDrag; }
  void SetOnStartDrag(TStartDragEvent AValue) { FOnStartDrag = std::move(AValue); }
  // A dock drag of the control starts and ends. No published property starts one (the layer has no
  // dock sites), so in this system they never run, as OnPaint never runs for a control that paints
  // itself.
  const TStartDockEvent& OnStartDock() const { return FOnStartDock; }
  void SetOnStartDock(TStartDockEvent AValue) { FOnStartDock = std::move(AValue); }
  const TEndDragEvent& OnEndDock() const { return FOnEndDock; }
  void SetOnEndDock(TEndDragEvent AValue) { FOnEndDock = std::move(AValue); }

  void Loaded() override;

  // The back end window (inside the layer only).
  TWidgetBridge* Handle() const { return FHandle.get(); }

 protected:
  // Bridge kinds: which back end window the control gets.
  enum class TWidgetKind { Plain, Form, Edit };
  TControl(TComponent* AOwner, TWidgetKind AKind);

  // Runs OnResize. The layer calls it when width, height, client width or client height differ
  // from the values last reported, while the control has a parent, is visible and neither it nor
  // a parent is loading or has auto-sizing suspended; otherwise the report waits.
  virtual void DoOnResize();
  // The control's Font changed. Default: ParentFont off, repaint, auto-size update.
  virtual void FontChanged(TObject* Sender);
  virtual void CalculatePreferredSize(int32_t& PreferredWidth, int32_t& PreferredHeight, bool WithThemeSpace);
  virtual std::string RealGetText() const { return FCaption; }
  virtual void RealSetText(const std::string& AValue);
  // The single entry of the back end's messages: each becomes the virtual operation below.
  void WndProc(TLMessage& AMessage) override;
  // The part AExposed of the window (in the control's coordinates) must be drawn now.
  virtual void PaintHandle(const TRect& AExposed);
  // A click (the left button pressed on the control and let go over it): runs OnClick.
  virtual void Click();
  // The left button's second press of a double click: runs OnDblClick (no click follows).
  virtual void DblClick();
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
  virtual void MouseMove(TShiftState Shift, int32_t X, int32_t Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
  virtual void MouseEnter();
  virtual void MouseLeave();
  // A wheel turn: OnMouseWheel, and unless that handled it, OnMouseWheelDown (towards the user) or
  // OnMouseWheelUp. True when handled; otherwise the parent gets the turn.
  virtual bool DoMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos);
  virtual bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos);
  virtual bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos);
  // The hint is about to show: runs OnShowHint.
  virtual void DoOnShowHint(PHintInfo HintInfo);
  // A drag of this control starts: runs OnStartDrag, which may supply the drag object.
  virtual void DoStartDrag(TDragObject*& DragObject);
  // A drag is over the control: Accept says whether it may be dropped here. Without OnDragOver
  // it is refused; with it, accepted unless the handler says otherwise.
  virtual void DragOver(TObject* Source, int32_t X, int32_t Y, TDragState State, bool& Accept);
  // A drag of this control ended: runs OnEndDrag with the target that took it (or none).
  virtual void DoEndDrag(TObject* Target, int32_t X, int32_t Y);
  // Re-checks whether a resize report is due (see DoOnResize).
  void CheckResize();
  // Called after the bounds changed (the bound label of an edit follows its edit).
  virtual void BoundsChanged() {}

  friend class TWinControl;
  friend class TFormReader;
  friend class TAnchorSide;

 private:
  void InitControl(TWidgetKind AKind);
  // The size limits changed: the control is laid out again.
  void ConstraintsChanged();
  void WindowResized(const TLMSize& AMessage);
  void MouseMessage(const TLMMouse& AMessage);
  void MouseReleased(const TLMMouse& AMessage);
  void HintMessage(TLMShowHint& AMessage);
  void DragMessage(TLMDrag& AMessage);
  // Runs a drag of this control from OnStartDrag to OnEndDrag.
  void RunDrag();
  // Takes the control out of a drag that is under way (it is being destroyed).
  void LeaveDrag();
  void ParentFontChanged();
  void ApplyFontToHandle();
  void ApplyCursorToHandle();
  // The parent lays out its aligned and anchored children again when this one takes part.
  void RequestParentAlign();
  // Anchoring: this control follows another on one of its sides, or a sibling follows it.
  bool InAnchorLayout() const;
  // Drops the anchors that name a control which is neither sibling nor parent any more (after a
  // change of parent), and every anchor that names this control (before it is destroyed).
  void DropUnsuitableAnchors();
  void ReleaseAnchors();
  void SyncHandleGeometry();
  void SyncHandleVisibility();

  std::unique_ptr<TWidgetBridge> FHandle;
  bool FTopLevel = false;  // a window of its own (forms)
  TWinControl* FParent = nullptr;
  int32_t FLeft = 0;
  int32_t FTop = 0;
  int32_t FWidth = 0;
  int32_t FHeight = 0;
  TAlign FAlign = alNone;
  TSizeConstraints FConstraints;
  TControlBorderSpacing FBorderSpacing;
  TAnchors FAnchors{akLeft, akTop};
  TAnchorSide FAnchorSides[4]{{this, akLeft}, {this, akTop}, {this, akRight}, {this, akBottom}};
  std::vector<TAnchorSide*> FFollowers;  // other controls' sides that follow this one
  TCursor FCursor = crDefault;
  std::string FHint;
  THelpType FHelpType = htContext;
  std::string FHelpKeyword;
  THelpContext FHelpContext = 0;
  bool FClicked = false;      // the left button went down here and is not up yet
  bool FDragPending = false;  // BeginDrag waits for the mouse to move
  int32_t FDragThreshold = 0;
  TPoint FMouseDownPos;
  TColor FColor = clDefault;
  bool FParentColor = true;
  std::unique_ptr<TFont> FFont;
  bool FParentFont = true;
  bool FUpdatingParentFont = false;
  bool FVisible = true;
  bool FEnabled = true;
  bool FAutoSize = false;
  bool FPreferredSizeValid = false;
  bool FAutoSizing = false;  // an AdjustSize pass runs
  int32_t FAutoSizingLock = 0;
  bool FResizeReported = false;
  int32_t FLastResizeWidth = 0;
  int32_t FLastResizeHeight = 0;
  int32_t FLastResizeClientWidth = 0;
  int32_t FLastResizeClientHeight = 0;
  std::string FCaption;
  TNotifyEvent FOnResize;
  TNotifyEvent FOnClick;
  TNotifyEvent FOnDblClick;
  TMouseEvent FOnMouseDown;
  TMouseMoveEvent FOnMouseMove;
  TMouseEvent FOnMouseUp;
  TNotifyEvent FOnMouseEnter;
  TNotifyEvent FOnMouseLeave;
  TMouseWheelEvent FOnMouseWheel;
  TMouseWheelUpDownEvent FOnMouseWheelDown;
  TMouseWheelUpDownEvent FOnMouseWheelUp;
  TShowHintEvent FOnShowHint;
  TDragDropEvent FOnDragDrop;
  TDragOverEvent FOnDragOver;
  TEndDragEvent FOnEndDrag;
  TStartDragEvent FOnStartDrag;
  TStartDockEvent FOnStartDock;
  TEndDragEvent FOnEndDock;
};

// A control that holds other controls.
class TWinControl : public TControl {
 public:
  explicit TWinControl(TComponent* AOwner);
  ~TWinControl() override;

  int ControlCount() const { return static_cast<int>(FControls.size()); }
  TControl* Controls(int AIndex) const { return FControls.at(static_cast<size_t>(AIndex)); }
  // Runs AVisit on each child, in order, as the children are when the walk begins: one destroyed or
  // moved away by a handler before its turn is skipped, one that arrives meanwhile is not visited.
  void ForEachChild(const std::function<void(TControl&)>& AVisit);

  int32_t TabOrder() const { return FTabOrder; }
  void SetTabOrder(int32_t AValue);
  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool AValue);
  bool CanFocus() const;
  void SetFocus();
  bool Focused() const;

  // Places the visible aligned children in the client area: first every alTop child from the top
  // down, then alBottom from the bottom up, alLeft from the left, alRight from the right (each
  // group in creation order), and alClient in what is left; each keeps its BorderSpacing free
  // around it. Then the anchored children follow the sides they are anchored to (see
  // TControl::Anchors). Waits while the control is loading.
  void AlignControls();
  void Loaded() override;

 protected:
  TWinControl(TComponent* AOwner, TWidgetKind AKind);
  // Applies the TabOrder of the children to the keyboard focus chain.
  void UpdateTabOrder();
  // Children that take the keyboard focus, in tab order.
  std::vector<TWinControl*> TabOrderList() const;

  friend class TControl;

 private:
  // The children a walk over them is to visit. The parent forgets a child that leaves it in every
  // walk under way (TakeOutControl, for a move and for the child's destructor), so that the walk
  // passes it by without touching it; one that arrives is in none.
  class TChildWalk {
   public:
    TChildWalk(TWinControl& AParent, std::vector<TControl*> AChildren);
    TChildWalk(const TChildWalk&) = delete;
    TChildWalk& operator=(const TChildWalk&) = delete;
    ~TChildWalk();
    // Runs AVisit on each child still held, in order.
    void Visit(const std::function<void(TControl&)>& AVisit) const;
    // The children still held, in order.
    std::vector<TControl*> Held() const;
    // Visits from now on in AOrder, which names only children still held.
    void Reorder(std::vector<TControl*> AOrder) { FChildren = std::move(AOrder); }

   private:
    friend class TWinControl;
    TWinControl& FParent;
    std::vector<TControl*> FChildren;  // a child that left is a null entry
  };

  void InsertControl(TControl* AControl);
  // Takes a child off the list and out of the walks under way; false when it is no child.
  bool TakeOutControl(TControl* AControl);
  // Takes a child out, and lays the others out again when it held an aligned place.
  void RemoveControl(TControl* AControl);

  std::vector<TControl*> FControls;
  std::vector<TChildWalk*> FWalks;  // the walks under way, innermost last
  bool FAligning = false;
  int32_t FTabOrder = -1;
  bool FTabStop = false;
};

// A control without a window of its own in spirit: it paints itself on its canvas.
class TGraphicControl : public TControl {
 public:
  explicit TGraphicControl(TComponent* AOwner);
  ~TGraphicControl() override;

  TCanvas& Canvas() { return FCanvas; }
  const TNotifyEvent& OnPaint() const { return FOnPaint; }
  void SetOnPaint(TNotifyEvent AValue) { FOnPaint = std::move(AValue); }

 protected:
  // Called by the layer with the canvas bound to the control's area: origin at its top-left,
  // clipped to the part of (0, 0, Width, Height) being painted, which Canvas.ClipRect tells; font =
  // the control's font. Default: runs OnPaint.
  virtual void Paint();
  void PaintHandle(const TRect& AExposed) override;

 private:
  TCanvas FCanvas;
  TNotifyEvent FOnPaint;
};

// Paints a control, or a form with all its children, into a bitmap exactly as the screen would show
// it; the bitmap takes the control's size.
void PaintControlToBitmap(TControl& AControl, TBitmap& ABitmap);
// The same for the part AExposed of the control only, as when the screen uncovers that part; the
// rest of the bitmap stays white.
void PaintControlToBitmap(TControl& AControl, TBitmap& ABitmap, const TRect& AExposed);
