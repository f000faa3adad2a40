// Every published property and event of TBarcodeQR is read from a form description and reaches
// the control.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "formreader.h"
#include "forms.h"
#include "ubarcodes.h"

namespace {

// A form with one handler of each event type; each call notes the handler and its Sender.
class TPublishedForm : public TForm {
 public:
  using TForm::TForm;
  // Name of the last handler called; each call overwrites it.
  std::string Called;
  // Sender of that call, which every check expects to be the control itself.
  TObject* CalledBy = nullptr;

  // The handlers take each event type's parameters but note only the handler name and Sender. So
  // one handler can serve several events of the same type: Mouse serves OnMouseDown and OnMouseUp,
  // and DragDrop serves OnDragDrop, OnEndDock and OnEndDrag.
  void Notify(TObject* Sender) { Note("Notify", Sender); }
  void Mouse(TObject* Sender, TMouseButton, TShiftState, int32_t, int32_t) { Note("Mouse", Sender); }
  void MouseMove(TObject* Sender, TShiftState, int32_t, int32_t) { Note("MouseMove", Sender); }
  void Wheel(TObject* Sender, TShiftState, int32_t, TPoint, bool&) { Note("Wheel", Sender); }
  void WheelUpDown(TObject* Sender, TShiftState, TPoint, bool&) { Note("WheelUpDown", Sender); }
  void ShowHint(TObject* Sender, PHintInfo) { Note("ShowHint", Sender); }
  void DragOver(TObject* Sender, TObject*, int32_t, int32_t, TDragState, bool&) { Note("DragOver", Sender); }
  void DragDrop(TObject* Sender, TObject*, int32_t, int32_t) { Note("DragDrop", Sender); }
  void StartDrag(TObject* Sender, TDragObject*&) { Note("StartDrag", Sender); }
  void StartDock(TObject* Sender, TDragDockObject*&) { Note("StartDock", Sender); }

 private:
  // Overwrites the previous call, so a check sees only the call it made.
  void Note(const char* AHandler, TObject* ASender) {
    Called = AHandler;
    CalledBy = ASender;
  }
};

// Runs once at program start, before any test. It registers the form class under the name the
// description uses, and each handler under the name that lines such as OnClick = Notify refer to.
const bool Registered = [] {
  const std::string Form = "TPublishedForm";
  RegisterAbstractClass(Form, "TForm");
  RegisterMethod(Form, "Notify", &TPublishedForm::Notify);
  RegisterMethod(Form, "Mouse", &TPublishedForm::Mouse);
  RegisterMethod(Form, "MouseMove", &TPublishedForm::MouseMove);
  RegisterMethod(Form, "Wheel", &TPublishedForm::Wheel);
  RegisterMethod(Form, "WheelUpDown", &TPublishedForm::WheelUpDown);
  RegisterMethod(Form, "ShowHint", &TPublishedForm::ShowHint);
  RegisterMethod(Form, "DragOver", &TPublishedForm::DragOver);
  RegisterMethod(Form, "DragDrop", &TPublishedForm::DragDrop);
  RegisterMethod(Form, "StartDrag", &TPublishedForm::StartDrag);
  RegisterMethod(Form, "StartDock", &TPublishedForm::StartDock);
  return true;
}();

// Wraps the control's lines in a description of a 300 x 200 form named Root that holds one
// TBarcodeQR named Code.
std::unique_ptr<TPublishedForm> ReadForm(const std::string& ALines) {
  // DesignTimePPI is the screen's own, so the pixel values are read at the resolution they are
  // checked against.
  const std::string Text =
      "object Root: TPublishedForm\n  DesignTimePPI = " + std::to_string(Screen.PixelsPerInch()) +
      "\n  ClientWidth = 300\n  ClientHeight = 200\n  object Code: TBarcodeQR\n" + ALines + "\n  end\nend\n";
  // The form has no owner; the returned pointer owns it and frees it when the test ends.
  auto Form = std::make_unique<TPublishedForm>(nullptr);
  // Reads the description into the form, which creates the control and applies each of its lines.
  Form->InitFromDescription(Text, "published");
  return Form;
}

using TCheck = std::function<void(TBarcodeQR& AControl, TPublishedForm& AForm)>;

// One property or event: its name, the control's lines for the description, and the check run on
// the loaded control and form.
struct TPublishedCase {
  const char* Name;
  const char* Lines;  // the control's lines of the description
  TCheck Check;
};

// Prints a case by its name in failure messages.
void PrintTo(const TPublishedCase& ACase, std::ostream* AStream) { *AStream << ACase.Name; }

// The event's handler, called as the control calls it, is the form's method of that name.
template <class T, class E, class... A>
TCheck Reaches(const E& (T::*AGetter)() const, const char* AHandler, A... AArguments) {
  // The getter, handler name and arguments are captured by value. Arguments wrapped in std::ref
  // stay references, so handlers with bool& or pointer& parameters bind to the globals below.
  return [=](TBarcodeQR& AControl, TPublishedForm& AForm) {
    // AGetter belongs to the base class that publishes the event and is called on the TBarcodeQR.
    const E& Handler = (AControl.*AGetter)();
    // An unbound event fails here, before the call below would have nothing to call.
    ASSERT_TRUE(Handler);
    // Calls the handler with the control as Sender, followed by the case's own arguments.
    Handler(&AControl, AArguments...);
    EXPECT_EQ(AForm.Called, AHandler);
    EXPECT_EQ(AForm.CalledBy, &AControl);
  };
}

// Arguments a handler takes by reference.
bool Answer = false;
// These live at namespace scope because the check lambdas are built when the cases are
// instantiated and run later; a reference to anything shorter-lived would dangle by then.
TDragObject* NoObject = nullptr;
TDragDockObject* NoDockObject = nullptr;
// OnShowHint receives its address as the PHintInfo argument.
THintInfo Hint;

class PublishedProperties : public ::testing::TestWithParam<TPublishedCase> {};

TEST_P(PublishedProperties, ReadFromADescriptionReachTheControl) {
  // The reader can only create TPublishedForm and bind handler names once the registration above
  // has run.
  ASSERT_TRUE(Registered);
  // A fresh form for each case, so nothing set by an earlier case is seen.
  const std::unique_ptr<TPublishedForm> Form = ReadForm(GetParam().Lines);
  // Code is the control's name in the description, and the cast checks that it was created as a
  // TBarcodeQR.
  auto* Control = dynamic_cast<TBarcodeQR*>(Form->FindComponent("Code"));
  ASSERT_NE(Control, nullptr);
  GetParam().Check(*Control, *Form);
}

INSTANTIATE_TEST_SUITE_P(
    QRControl, PublishedProperties,
    ::testing::Values(
        // The platform's own.
        TPublishedCase{"Tag", "Tag = 7", [](TBarcodeQR& C, TPublishedForm&) { EXPECT_EQ(C.Tag(), 7); }},
        // The 88 x 88 control in the 300 x 200 form, its sides following the form's.
        TPublishedCase{"AnchorSideLeft", "AnchorSideLeft.Control = Root\nAnchorSideLeft.Side = asrCenter",
                       [](TBarcodeQR& C, TPublishedForm& F) {
                         EXPECT_EQ(C.AnchorSideLeft().Control(), &F);
                         EXPECT_EQ(C.AnchorSideLeft().Side(), asrCenter);
                         // The form's centre is at 150, so an 88 pixel control centred on it
                         // starts at 150 - 44 = 106.
                         EXPECT_EQ(C.Left(), 150 - 44);
                       }},
        TPublishedCase{"AnchorSideTop",
                       "AnchorSideTop.Control = Owner\nAnchorSideTop.Side = asrBottom\nBorderSpacing.Top = 2",
                       [](TBarcodeQR& C, TPublishedForm& F) {
                         // Owner resolves to the form, just as Root does.
                         EXPECT_EQ(C.AnchorSideTop().Control(), &F);
                         EXPECT_EQ(C.AnchorSideTop().Side(), asrBottom);
                         // The control's top is attached below the form's bottom at 200, plus the
                         // spacing of 2.
                         EXPECT_EQ(C.Top(), 202);
                       }},
        TPublishedCase{"AnchorSideRight",
                       "Anchors = [akTop, akRight]\nAnchorSideRight.Control = Root\nAnchorSideRight.Side = asrRight",
                       [](TBarcodeQR& C, TPublishedForm& F) {
                         EXPECT_EQ(C.Anchors(), (TAnchors{akTop, akRight}));
                         EXPECT_EQ(C.AnchorSideRight().Control(), &F);
                         EXPECT_EQ(C.AnchorSideRight().Side(), asrRight);
                         // With its right side on the form's right edge at 300, the 88 pixel
                         // control starts at 212.
                         EXPECT_EQ(C.BoundsRect(), Rect(212, 0, 300, 88));
                       }},
        TPublishedCase{"AnchorSideBottom",
                       "Anchors = [akLeft, akTop, akBottom]\nAnchorSideTop.Control = Root\n"
                       "AnchorSideBottom.Control = Root\nAnchorSideBottom.Side = asrBottom",
                       [](TBarcodeQR& C, TPublishedForm& F) {
                         EXPECT_EQ(C.AnchorSideBottom().Control(), &F);
                         EXPECT_EQ(C.AnchorSideBottom().Side(), asrBottom);
                         // Top and bottom are both attached to the form, so the control stretches
                         // from 0 to 200 and keeps its width of 88.
                         EXPECT_EQ(C.BoundsRect(), Rect(0, 0, 88, 200));
                       }},
        TPublishedCase{"Cursor", "Cursor = crHandPoint",
                       [](TBarcodeQR& C, TPublishedForm&) { EXPECT_EQ(C.Cursor(), crHandPoint); }},
        TPublishedCase{
            "Bounds", "Left = 11\nHeight = 130\nTop = 12\nWidth = 120",
            [](TBarcodeQR& C, TPublishedForm&) { EXPECT_EQ(C.BoundsRect(), Rect(11, 12, 131, 142)); }},
        TPublishedCase{"Hint", "Hint = 'scan me'",
                       [](TBarcodeQR& C, TPublishedForm&) { EXPECT_EQ(C.Hint(), "scan me"); }},
        TPublishedCase{"HelpType", "HelpType = htKeyword",
                       [](TBarcodeQR& C, TPublishedForm&) { EXPECT_EQ(C.HelpType(), htKeyword); }},
        TPublishedCase{"HelpKeyword", "HelpKeyword = 'setup/qr'",
                       [](TBarcodeQR& C, TPublishedForm&) {
                         EXPECT_EQ(C.HelpKeyword(), "setup/qr");
                         EXPECT_EQ(C.HelpType(), htContext) << "the type stays as set";
                       }},
        TPublishedCase{"HelpContext", "HelpContext = -2147483648",
                       [](TBarcodeQR& C, TPublishedForm&) { EXPECT_EQ(C.HelpContext(), INT32_MIN); }},
        // Published by the chain.
        TPublishedCase{"Align", "Align = alClient",
                       [](TBarcodeQR& C, TPublishedForm&) {
                         EXPECT_EQ(C.Align(), alClient);
                         // alClient fills the form's whole 300 x 200 client.
                         EXPECT_EQ(C.BoundsRect(), Rect(0, 0, 300, 200));
                       }},
        TPublishedCase{"BorderSpacing",
                       "BorderSpacing.Left = 1\nBorderSpacing.Top = 2\nBorderSpacing.Right = 3\n"
                       "BorderSpacing.Bottom = 4\nBorderSpacing.Around = 5\nAlign = alClient",
                       [](TBarcodeQR& C, TPublishedForm&) {
                         const TControlBorderSpacing& S = C.BorderSpacing();
                         EXPECT_EQ((TRect{S.Left(), S.Top(), S.Right(), S.Bottom()}), Rect(1, 2, 3, 4));
                         EXPECT_EQ(S.Around(), 5);
                         // Around adds to each side: 1 + 5 = 6 on the left, 2 + 5 = 7 on top, 3 +
                         // 5 = 8 on the right and 4 + 5 = 9 below.
                         EXPECT_EQ(C.BoundsRect(), Rect(6, 7, 300 - 8, 200 - 9));
                       }},
        TPublishedCase{"Color", "Color = clRed",
                       [](TBarcodeQR& C, TPublishedForm&) {
                         EXPECT_EQ(C.Color(), clRed);
                         // Setting a colour turns ParentColor off.
                         EXPECT_FALSE(C.ParentColor());
                       }},
        TPublishedCase{"Constraints",
                       "Constraints.MinWidth = 10\nConstraints.MinHeight = 150\nConstraints.MaxWidth = 100\n"
                       "Constraints.MaxHeight = 400\nWidth = 500\nHeight = 20",
                       [](TBarcodeQR& C, TPublishedForm&) {
                         const TSizeConstraints& L = C.Constraints();
                         EXPECT_EQ((TRect{L.MinWidth(), L.MinHeight(), L.MaxWidth(), L.MaxHeight()}),
                                   Rect(10, 150, 100, 400));
                         // The width of 500 is cut to the maximum of 100, and the height of 20 is
                         // raised to the minimum of 150.
                         EXPECT_EQ(Size(C.Width(), C.Height()), Size(100, 150));
                       }},
        TPublishedCase{"ParentColor", "ParentColor = True",
                       [](TBarcodeQR& C, TPublishedForm&) { EXPECT_TRUE(C.ParentColor()); }},
        TPublishedCase{"OnPaint", "OnPaint = Notify", Reaches(&TGraphicControl::OnPaint, "Notify")},
        TPublishedCase{"OnResize", "OnResize = Notify", Reaches(&TControl::OnResize, "Notify")},
        TPublishedCase{"OnShowHint", "OnShowHint = ShowHint",
                       Reaches(&TControl::OnShowHint, "ShowHint", &Hint)},
        TPublishedCase{"OnClick", "OnClick = Notify", Reaches(&TControl::OnClick, "Notify")},
        TPublishedCase{"OnDblClick", "OnDblClick = Notify", Reaches(&TControl::OnDblClick, "Notify")},
        TPublishedCase{"OnMouseDown", "OnMouseDown = Mouse",
                       Reaches(&TControl::OnMouseDown, "Mouse", mbLeft, TShiftState{}, 1, 2)},
        TPublishedCase{"OnMouseMove", "OnMouseMove = MouseMove",
                       Reaches(&TControl::OnMouseMove, "MouseMove", TShiftState{}, 1, 2)},
        TPublishedCase{"OnMouseUp", "OnMouseUp = Mouse",
                       Reaches(&TControl::OnMouseUp, "Mouse", mbRight, TShiftState{}, 1, 2)},
        TPublishedCase{"OnMouseEnter", "OnMouseEnter = Notify", Reaches(&TControl::OnMouseEnter, "Notify")},
        TPublishedCase{"OnMouseLeave", "OnMouseLeave = Notify", Reaches(&TControl::OnMouseLeave, "Notify")},
        TPublishedCase{
            "OnMouseWheel", "OnMouseWheel = Wheel",
            Reaches(&TControl::OnMouseWheel, "Wheel", TShiftState{}, 120, TPoint{}, std::ref(Answer))},
        TPublishedCase{
            "OnMouseWheelDown", "OnMouseWheelDown = WheelUpDown",
            Reaches(&TControl::OnMouseWheelDown, "WheelUpDown", TShiftState{}, TPoint{}, std::ref(Answer))},
        TPublishedCase{
            "OnMouseWheelUp", "OnMouseWheelUp = WheelUpDown",
            Reaches(&TControl::OnMouseWheelUp, "WheelUpDown", TShiftState{}, TPoint{}, std::ref(Answer))},
        TPublishedCase{"OnDragDrop", "OnDragDrop = DragDrop",
                       Reaches(&TControl::OnDragDrop, "DragDrop", static_cast<TObject*>(nullptr), 1, 2)},
        TPublishedCase{"OnDragOver", "OnDragOver = DragOver",
                       Reaches(&TControl::OnDragOver, "DragOver", static_cast<TObject*>(nullptr), 1, 2,
                               dsDragMove, std::ref(Answer))},
        TPublishedCase{"OnEndDock", "OnEndDock = DragDrop",
                       Reaches(&TControl::OnEndDock, "DragDrop", static_cast<TObject*>(nullptr), 1, 2)},
        TPublishedCase{"OnEndDrag", "OnEndDrag = DragDrop",
                       Reaches(&TControl::OnEndDrag, "DragDrop", static_cast<TObject*>(nullptr), 1, 2)},
        TPublishedCase{"OnStartDock", "OnStartDock = StartDock",
                       Reaches(&TControl::OnStartDock, "StartDock", std::ref(NoDockObject))},
        TPublishedCase{"OnStartDrag", "OnStartDrag = StartDrag",
                       Reaches(&TControl::OnStartDrag, "StartDrag", std::ref(NoObject))},
        TPublishedCase{"Text", "Text = 'stored'",
                       [](TBarcodeQR& C, TPublishedForm&) { EXPECT_EQ(C.Text(), "stored"); }},
        TPublishedCase{"BackgroundColor", "BackgroundColor = clYellow",
                       [](TBarcodeQR& C, TPublishedForm&) { EXPECT_EQ(C.BackgroundColor(), clYellow); }},
        TPublishedCase{"ForegroundColor", "ForegroundColor = clNavy",
                       [](TBarcodeQR& C, TPublishedForm&) { EXPECT_EQ(C.ForegroundColor(), clNavy); }},
        TPublishedCase{"Margin", "Margin = 6",
                       [](TBarcodeQR& C, TPublishedForm&) { EXPECT_EQ(C.Margin(), 6); }},
        TPublishedCase{"Scale", "Scale = 3",
                       [](TBarcodeQR& C, TPublishedForm&) {
                         EXPECT_EQ(C.Scale(), 3);
                         // Setting a scale turns RecommendedSymbolSize off.
                         EXPECT_FALSE(C.RecommendedSymbolSize());
                       }},
        TPublishedCase{"Font", "Font.Height = -20\nFont.Style = [fsBold]",
                       [](TBarcodeQR& C, TPublishedForm&) {
                         EXPECT_EQ(C.Font().Height(), -20);
                         EXPECT_TRUE(C.Font().Style().Contains(fsBold));
                       }},
        TPublishedCase{"ParentFont", "ParentFont = False",
                       [](TBarcodeQR& C, TPublishedForm&) { EXPECT_FALSE(C.ParentFont()); }},
        TPublishedCase{"AutoSize", "AutoSize = True",
                       [](TBarcodeQR& C, TPublishedForm&) { EXPECT_TRUE(C.AutoSize()); }},
        TPublishedCase{"RecommendedSymbolSize", "Scale = 3\nRecommendedSymbolSize = True",
                       [](TBarcodeQR& C, TPublishedForm&) {
                         EXPECT_TRUE(C.RecommendedSymbolSize());
                         // RecommendedSymbolSize, read after Scale = 3, turns on and sets the
                         // scale back to 0, so the order of the lines matters.
                         EXPECT_EQ(C.Scale(), 0);
                       }},
        TPublishedCase{
            "ECCLevel", "ECCLevel = eBarcodeQR_ECCLevel_H",
            [](TBarcodeQR& C, TPublishedForm&) { EXPECT_EQ(C.ECCLevel(), eBarcodeQR_ECCLevel_H); }}),
    [](const ::testing::TestParamInfo<TPublishedCase>& Info) { return std::string(Info.param.Name); });

// Every published property and event of the control in one description, in the order the control
// publishes them.
TEST(PublishedProperties, ADescriptionSettingEveryOneLoadsAndReadsBack) {
  // Anchors is not among the lines, so all four anchor sides are set, but only the left and top
  // sides that are anchored by default move the control.
  const std::unique_ptr<TPublishedForm> Form = ReadForm(R"(    Tag = 7
    AnchorSideLeft.Control = Root
    AnchorSideLeft.Side = asrCenter
    AnchorSideTop.Control = Root
    AnchorSideTop.Side = asrCenter
    AnchorSideRight.Control = Root
    AnchorSideRight.Side = asrRight
    AnchorSideBottom.Control = Root
    AnchorSideBottom.Side = asrBottom
    Cursor = crHandPoint
    Left = 11
    Height = 100
    Hint = 'scan me'
    Top = 12
    Width = 120
    HelpType = htKeyword
    HelpKeyword = 'setup'
    HelpContext = 42
    Align = alNone
    BorderSpacing.Around = 1
    Color = clRed
    Constraints.MaxWidth = 110
    ParentColor = False
    OnPaint = Notify
    OnResize = Notify
    OnShowHint = ShowHint
    OnClick = Notify
    OnDblClick = Notify
    OnMouseDown = Mouse
    OnMouseMove = MouseMove
    OnMouseUp = Mouse
    OnMouseEnter = Notify
    OnMouseLeave = Notify
    OnMouseWheel = Wheel
    OnMouseWheelDown = WheelUpDown
    OnMouseWheelUp = WheelUpDown
    OnDragDrop = DragDrop
    OnDragOver = DragOver
    OnEndDock = DragDrop
    OnEndDrag = DragDrop
    OnStartDock = StartDock
    OnStartDrag = StartDrag
    Text = 'stored'
    BackgroundColor = clYellow
    ForegroundColor = clNavy
    Margin = 6
    Scale = 3
    Font.Height = -20
    ParentFont = False
    AutoSize = False
    RecommendedSymbolSize = False
    ECCLevel = eBarcodeQR_ECCLevel_H)");
  auto* C = dynamic_cast<TBarcodeQR*>(Form->FindComponent("Code"));
  ASSERT_NE(C, nullptr);
  EXPECT_EQ(C->Tag(), 7);
  // All four sides point at the form, although only two of them are anchors.
  for (const TAnchorKind Kind : {akLeft, akTop, akRight, akBottom})
    EXPECT_EQ(C->AnchorSide(Kind).Control(), Form.get());
  EXPECT_EQ(C->AnchorSideTop().Side(), asrCenter);
  EXPECT_EQ(C->AnchorSideRight().Side(), asrRight);
  EXPECT_EQ(C->Cursor(), crHandPoint);
  // Anchored on its left and top only, centred on the form; no wider than its limit.
  EXPECT_EQ(C->BoundsRect(), Rect(150 - 55, 100 - 50, 150 + 55, 100 + 50));
  EXPECT_EQ(C->Hint(), "scan me");
  EXPECT_EQ(C->HelpType(), htKeyword);
  EXPECT_EQ(C->HelpKeyword(), "setup");
  EXPECT_EQ(C->HelpContext(), 42);
  EXPECT_EQ(C->Align(), alNone);
  EXPECT_EQ(C->BorderSpacing().Around(), 1);
  EXPECT_EQ(C->Color(), clRed);
  EXPECT_EQ(C->Constraints().MaxWidth(), 110);
  EXPECT_FALSE(C->ParentColor());
  // An event converts to true when a handler is bound to it.
  const auto Bound = [](const auto& AHandler) { return static_cast<bool>(AHandler); };
  // All nineteen events are checked in one expectation.
  EXPECT_TRUE(Bound(C->OnPaint()) && Bound(C->OnResize()) && Bound(C->OnShowHint()) && Bound(C->OnClick()) &&
              Bound(C->OnDblClick()) && Bound(C->OnMouseDown()) && Bound(C->OnMouseMove()) &&
              Bound(C->OnMouseUp()) && Bound(C->OnMouseEnter()) && Bound(C->OnMouseLeave()) &&
              Bound(C->OnMouseWheel()) && Bound(C->OnMouseWheelDown()) && Bound(C->OnMouseWheelUp()) &&
              Bound(C->OnDragDrop()) && Bound(C->OnDragOver()) && Bound(C->OnEndDock()) &&
              Bound(C->OnEndDrag()) && Bound(C->OnStartDock()) && Bound(C->OnStartDrag()));
  EXPECT_EQ(C->Text(), "stored");
  EXPECT_EQ(C->BackgroundColor(), clYellow);
  EXPECT_EQ(C->ForegroundColor(), clNavy);
  EXPECT_EQ(C->Margin(), 6);
  EXPECT_EQ(C->Scale(), 3);
  EXPECT_EQ(C->Font().Height(), -20);
  EXPECT_FALSE(C->ParentFont());
  EXPECT_FALSE(C->AutoSize());
  EXPECT_FALSE(C->RecommendedSymbolSize());
  EXPECT_EQ(C->ECCLevel(), eBarcodeQR_ECCLevel_H);
}

}  // namespace
