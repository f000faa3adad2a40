/*
 * Tests what the control layer reports to a control about resizes, fonts and colours, how it
 * paints controls into bitmaps, how owners destroy their components and what a screen reader finds
 * on a form. Most tests use TProbe, a graphic control that counts the resizes, font changes and
 * paints it receives and always paints the same red fill with a blue corner, so bitmap pixels and
 * the clip seen in Paint can be checked. Controls made with the fixture's form as owner are never
 * deleted by a test; the form destroys them when the fixture ends, as owners do in the ownership
 * test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "controls.h"
#include "extctrls.h"
#include "forms.h"
#include "stdctrls.h"
#include "testing.h"

namespace {

// Records what the layer reports to a control.
class TProbe : public TGraphicControl {
 public:
  using TGraphicControl::TGraphicControl;
  // Client size recorded at each resize report, in order; tests use its length to count the
  // reports.
  std::vector<TSize> Resizes;
  int FontChanges = 0;
  int Paints = 0;
  TRect LastClip{};  // the canvas's clip during the last paint
  // When true, FontChanged still counts but skips the base handling, so the base's effects, such
  // as turning ParentFont off, do not happen.
  bool OwnFontHandling = false;

 protected:
  // The base handling runs first, then the size the control has at that moment is recorded.
  void DoOnResize() override {
    TGraphicControl::DoOnResize();
    Resizes.push_back(Size(ClientWidth(), ClientHeight()));
  }
  void FontChanged(TObject* Sender) override {
    ++FontChanges;
    if (!OwnFontHandling) TGraphicControl::FontChanged(Sender);
  }
  // The blue fill reaches from (-5,-5) to (2,2), so only control pixels (0,0) to (1,1) can show
  // blue; the pixel checks below rely on that 2 x 2 corner.
  void Paint() override {
    ++Paints;
    LastClip = Canvas().ClipRect();
    Canvas().Brush().SetColor(clRed);
    Canvas().FillRect(0, 0, Width(), Height());
    Canvas().Brush().SetColor(clBlue);
    Canvas().FillRect(-5, -5, 2, 2);  // clipped to the control
  }
};

struct ControlFixture : ::testing::Test {
  // Created fresh for each test and destroyed with the fixture, taking its owned controls with it.
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
};

}  // namespace

TEST_F(ControlFixture, NewControlStartsWithDefaultColourAndNoSize) {
  TProbe Probe(nullptr);
  EXPECT_EQ(Probe.Color(), clDefault);
  EXPECT_TRUE(Probe.ParentColor());
  EXPECT_TRUE(Probe.ParentFont());
  EXPECT_EQ(Probe.Width(), 0);
  EXPECT_EQ(Probe.Height(), 0);
  EXPECT_TRUE(Probe.Visible());
  EXPECT_EQ(Probe.ClassName(), "TProbe");
}

// The report is held back while there is no parent, while the control is hidden, while the parent
// loads and while its auto-sizing is suspended, then delivered once with the current size; moves
// and same-size bounds give no report.
TEST_F(ControlFixture, ResizeIsReportedOnlyWithParentVisibleAndNotLoading) {
  auto* Probe = new TProbe(Form.get());
  Probe->SetBounds(0, 0, 30, 20);
  EXPECT_TRUE(Probe->Resizes.empty()) << "no parent yet";
  Probe->SetVisible(false);
  Probe->SetParent(Form.get());
  EXPECT_TRUE(Probe->Resizes.empty()) << "hidden";
  Probe->SetVisible(true);
  ASSERT_EQ(Probe->Resizes.size(), 1u) << "the held-back report arrives";
  EXPECT_EQ(Probe->Resizes[0], Size(30, 20));

  Probe->SetLeft(5);  // a move is no resize
  EXPECT_EQ(Probe->Resizes.size(), 1u);

  Form->SetLoading(true);
  Probe->SetWidth(40);
  EXPECT_EQ(Probe->Resizes.size(), 1u) << "parent loading";
  Form->SetLoading(false);
  // Both the form and the probe get Loaded before the held-back 40 x 20 report is checked.
  Form->Loaded();
  Probe->Loaded();
  ASSERT_EQ(Probe->Resizes.size(), 2u);
  EXPECT_EQ(Probe->Resizes[1], Size(40, 20));

  Form->DisableAutoSizing();
  Probe->SetHeight(25);
  EXPECT_EQ(Probe->Resizes.size(), 2u) << "parent auto-sizing suspended";
  Form->EnableAutoSizing();
  ASSERT_EQ(Probe->Resizes.size(), 3u);
  EXPECT_EQ(Probe->Resizes[2], Size(40, 25));

  Probe->SetBounds(5, 0, 40, 25);  // same size again
  EXPECT_EQ(Probe->Resizes.size(), 3u);
}

// The label's width follows its caption; a MaxWidth of 20 caps it, and a MaxWidth of 0 lifts the
// cap so the preferred width returns.
TEST_F(ControlFixture, AutoSizeGivesTheSizeBackWhenALimitIsTakenBack) {
  auto* Label = new TLabel(Form.get());
  Label->SetParent(Form.get());
  Label->SetCaption("Scan the code");
  Label->SetAutoSize(true);
  const int32_t Preferred = Label->Width();
  ASSERT_GT(Preferred, 20);
  Label->Constraints().SetMaxWidth(20);
  EXPECT_EQ(Label->Width(), 20);
  Label->Constraints().SetMaxWidth(0);
  EXPECT_EQ(Label->Width(), Preferred);
}

// SetInitialBounds takes left, top, width, height: (1, 2, 88, 88) gives the rect (1, 2, 89, 90);
// with the owner loading it is ignored and the width stays 0.
TEST_F(ControlFixture, InitialBoundsAreSkippedWhileTheOwnerLoads) {
  TProbe Free(nullptr);
  Free.SetInitialBounds(1, 2, 88, 88);
  EXPECT_EQ(Free.BoundsRect(), Rect(1, 2, 89, 90));
  Form->SetLoading(true);
  auto* Loading = new TProbe(Form.get());
  Loading->SetInitialBounds(1, 2, 88, 88);
  EXPECT_EQ(Loading->Width(), 0);
  Form->SetLoading(false);
}

// Setting the colour the control already has keeps ParentColor; any other colour turns it off and
// marks the colour as stored.
TEST_F(ControlFixture, SetColorStoresAChangeAndTurnsParentColorOff) {
  TProbe Probe(nullptr);
  Probe.SetColor(clDefault);  // unchanged
  EXPECT_TRUE(Probe.ParentColor());
  Probe.SetColor(clWhite);
  EXPECT_EQ(Probe.Color(), clWhite);
  EXPECT_FALSE(Probe.ParentColor());
  EXPECT_TRUE(Probe.ColorIsStored());
  EXPECT_EQ(Probe.GetDefaultColor(dctFont), ColorToRGB(clWindowText));
}

TEST_F(ControlFixture, FontChangesReachTheControlAndChildrenFollowTheParentFont) {
  auto* Probe = new TProbe(Form.get());
  Probe->SetParent(Form.get());
  // The form's new font reaches the child through ParentFont, giving exactly one FontChanged.
  Form->Font().SetHeight(-20);
  EXPECT_EQ(Probe->Font().Height(), -20);
  EXPECT_EQ(Probe->FontChanges, 1);
  EXPECT_TRUE(Probe->ParentFont()) << "taking the parent's font keeps ParentFont";
  Probe->Font().SetHeight(-10);
  EXPECT_FALSE(Probe->ParentFont()) << "the default handling turns it off";

  auto* Own = new TProbe(Form.get());
  Own->OwnFontHandling = true;
  Own->Font().SetStyle({fsBold});
  EXPECT_EQ(Own->FontChanges, 1);
  EXPECT_TRUE(Own->ParentFont()) << "an override that skips the default keeps it";
}

// The probe covers form pixels x 10 to 29 and y 10 to 19; (10,10) is its blue corner, while
// (30,19) and (29,20) are one past its right and bottom edges and stay white.
TEST_F(ControlFixture, PaintingIntoABitmapShowsTheControlClippedToItsArea) {
  Form->SetBounds(0, 0, 60, 40);
  Form->SetColor(clWhite);
  auto* Probe = new TProbe(Form.get());
  Probe->SetParent(Form.get());
  Probe->SetBounds(10, 10, 20, 10);
  TBitmap Picture;
  PaintControlToBitmap(*Form, Picture);
  ASSERT_EQ(Picture.Width(), 60);
  ASSERT_EQ(Picture.Height(), 40);
  EXPECT_GE(Probe->Paints, 1);
  EXPECT_EQ(Picture.Canvas().Pixels(9, 9), clWhite);
  EXPECT_EQ(Picture.Canvas().Pixels(10, 10), clBlue);
  EXPECT_EQ(Picture.Canvas().Pixels(12, 12), clRed);
  EXPECT_EQ(Picture.Canvas().Pixels(29, 19), clRed);
  EXPECT_EQ(Picture.Canvas().Pixels(30, 19), clWhite);
  EXPECT_EQ(Picture.Canvas().Pixels(29, 20), clWhite);

  Probe->SetVisible(false);
  PaintControlToBitmap(*Form, Picture);
  EXPECT_EQ(Picture.Canvas().Pixels(12, 12), clWhite) << "a hidden control is not painted";

  TBitmap Alone;
  // Painted alone, the hidden probe is still drawn, into a bitmap of its own 20 pixel width.
  PaintControlToBitmap(*Probe, Alone);
  EXPECT_EQ(Alone.Width(), 20);
  EXPECT_EQ(Alone.Canvas().Pixels(5, 5), clRed);
}

TEST_F(ControlFixture, PaintSeesOnlyTheExposedPartInsideItsWindow) {
  // A control far larger than its window is painted only where the window shows it.
  Form->SetBounds(0, 0, 60, 40);
  auto* Probe = new TProbe(Form.get());
  Probe->SetParent(Form.get());
  // Of the 100000 x 3000000 control at (10,5), only 50 x 35 pixels lie inside the 60 x 40 form,
  // and that is the clip Paint sees.
  Probe->SetBounds(10, 5, 100000, 3000000);
  TBitmap Picture;
  PaintControlToBitmap(*Form, Picture);
  EXPECT_EQ(Probe->LastClip, Rect(0, 0, 50, 35));
  EXPECT_EQ(Picture.Canvas().Pixels(59, 39), clRed);

  // Part of a control alone: the clip is that part cut to the control, the rest stays unpainted.
  TProbe Alone(nullptr);
  Alone.SetBounds(0, 0, 30, 20);
  struct TPartCase {
    TRect Exposed, Clip;
  };
  // An exposed part inside the control is the clip as it is; (-7,12,4,99) is cut to (0,12,4,20);
  // the whole 32-bit range is cut to the control without overflow.
  for (const TPartCase& C :
       {TPartCase{Rect(3, 5, 11, 8), Rect(3, 5, 11, 8)}, TPartCase{Rect(-7, 12, 4, 99), Rect(0, 12, 4, 20)},
        TPartCase{Rect(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX), Rect(0, 0, 30, 20)}}) {
    Alone.LastClip = {};
    PaintControlToBitmap(Alone, Picture, C.Exposed);
    EXPECT_EQ(Alone.LastClip, C.Clip);
    for (int32_t Y = 0; Y < 20; ++Y)
      for (int32_t X = 0; X < 30; ++X) {
        const bool Inside = X >= C.Clip.Left && X < C.Clip.Right && Y >= C.Clip.Top && Y < C.Clip.Bottom;
        // White outside the clip, blue in the control's 2 x 2 corner, red elsewhere inside.
        const TColor Want = !Inside ? clWhite : (X < 2 && Y < 2 ? clBlue : clRed);
        ASSERT_EQ(Picture.Canvas().Pixels(X, Y), Want) << X << ", " << Y;
      }
  }
  const int32_t Before = Alone.Paints;
  // An exposed part wholly outside the control gives no Paint call, yet the reused bitmap is still
  // refreshed: (0,0), blue after the last case, reads white.
  PaintControlToBitmap(Alone, Picture, Rect(40, 0, 50, 10));  // beside the control
  EXPECT_EQ(Alone.Paints, Before);
  EXPECT_EQ(Picture.Canvas().Pixels(0, 0), clWhite);
}

// Destroying an owner destroys its components in reverse order of creation; each TNoted logs its
// name from its destructor, so "b" made last is logged first.
TEST_F(ControlFixture, OwnerDestroysItsComponentsLastFirst) {
  std::vector<std::string> Order;
  struct TNoted : TComponent {
    std::vector<std::string>& Log;
    TNoted(TComponent* AOwner, std::vector<std::string>& ALog, const char* AName)
        : TComponent(AOwner), Log(ALog) {
      SetName(AName);
    }
    ~TNoted() override { Log.push_back(Name()); }
  };
  {
    TComponent Owner(nullptr);
    new TNoted(&Owner, Order, "a");
    new TNoted(&Owner, Order, "b");
    EXPECT_EQ(Owner.ComponentCount(), 2);
    EXPECT_NE(Owner.FindComponent("b"), nullptr);
  }
  EXPECT_EQ(Order, (std::vector<std::string>{"b", "a"}));
}

// What a screen reader finds on a form: a label as static text read by its caption, also after a
// change; a control given a role and a name as such; a plain control as the platform shows a window;
// a bevel, whatever its shape, not at all.
TEST_F(ControlFixture, ScreenReaderReadsLabelsByCaptionAndPassesOverBevels) {
  auto* Label = new TLabel(Form.get());
  auto* Frame = new TBevel(Form.get());
  auto* Line = new TBevel(Form.get());
  auto* Picture = new TProbe(Form.get());
  auto* Plain = new TProbe(Form.get());
  for (TControl* Control : std::initializer_list<TControl*>{Label, Frame, Line, Picture, Plain})
    Control->SetParent(Form.get());
  Frame->SetShape(bsFrame);
  Line->SetShape(bsTopLine);
  Picture->SetAccessibleRole(arGraphic);
  Picture->SetAccessibleName("Chart");

  // Reads the whole tree again at each call, so a caption set just before is seen; "none" when the
  // control is not in the tree.
  const auto Reading = [this](const TControl* AControl) -> std::string {
    const std::vector<TAccessibleReading> Tree = ReadAccessibleTree(*Form);
    const auto Found =
        std::find_if(Tree.begin(), Tree.end(), [&](const auto& R) { return R.Control == AControl; });
    return Found == Tree.end() ? "none" : Found->Role + " '" + Found->Name + "'";
  };
  EXPECT_EQ(Reading(Label), "StaticText ''");
  for (const char* Caption : {"Scan the code", "Done"}) {
    Label->SetCaption(Caption);
    EXPECT_EQ(Reading(Label), "StaticText '" + std::string(Caption) + "'");
  }
  EXPECT_EQ(Reading(Picture), "Graphic 'Chart'");
  // A probe given no role or name reads as a client window with an empty name.
  EXPECT_EQ(Reading(Plain), "Client ''");
  EXPECT_EQ(Reading(Frame), "none");
  EXPECT_EQ(Reading(Line), "none");
  // The form and the three that are read, nothing else.
  EXPECT_EQ(ReadAccessibleTree(*Form).size(), 4u);
}
