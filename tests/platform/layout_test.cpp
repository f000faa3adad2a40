// Size constraints that SetBounds keeps to, and the alignment of children with their border spacing.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "extctrls.h"
#include "forms.h"

namespace {

// One constraint case: Limit sets limits on a fresh control, Asked is the size passed to
// SetBounds, and Given is the size the control must end up with.
struct TLimitCase {
  const char* Name;
  std::function<void(TSizeConstraints&)> Limit;
  TSize Asked;
  TSize Given;
};

// Lets gtest print a case by its name.
void PrintTo(const TLimitCase& ACase, std::ostream* AStream) { *AStream << ACase.Name; }

class SizeConstraints : public ::testing::TestWithParam<TLimitCase> {};

TEST_P(SizeConstraints, SetBoundsKeepsToThem) {
  TBevel Control(nullptr);
  GetParam().Limit(Control.Constraints());
  // Left and top must pass through unchanged; only the size is limited.
  Control.SetBounds(3, 4, GetParam().Asked.cx, GetParam().Asked.cy);
  EXPECT_EQ(Size(Control.Width(), Control.Height()), GetParam().Given);
  EXPECT_EQ(Control.Left(), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SizeConstraints,
    ::testing::Values(
        TLimitCase{"None", [](TSizeConstraints&) {}, Size(10, 10), Size(10, 10)},
        TLimitCase{"MinWidth", [](TSizeConstraints& C) { C.SetMinWidth(50); }, Size(10, 10), Size(50, 10)},
        TLimitCase{"MinHeight", [](TSizeConstraints& C) { C.SetMinHeight(50); }, Size(10, 10), Size(10, 50)},
        TLimitCase{"MaxWidth", [](TSizeConstraints& C) { C.SetMaxWidth(30); }, Size(99, 99), Size(30, 99)},
        TLimitCase{"MaxHeight", [](TSizeConstraints& C) { C.SetMaxHeight(30); }, Size(99, 99), Size(99, 30)},
        TLimitCase{"MinAboveMaxRaisesMax",
                   [](TSizeConstraints& C) {
                     // A minimum above the maximum raises the maximum: max 20 then min 40 gives
                     // width 40.
                     C.SetMaxWidth(20);
                     C.SetMinWidth(40);
                   },
                   Size(99, 5), Size(40, 5)},
        TLimitCase{"MaxBelowMinLowersMin",
                   [](TSizeConstraints& C) {
                     // A maximum below the minimum lowers the minimum: min 40 then max 20 gives
                     // height 20.
                     C.SetMinHeight(40);
                     C.SetMaxHeight(20);
                   },
                   Size(5, 5), Size(5, 20)},
        TLimitCase{"NegativeIsNoLimit", [](TSizeConstraints& C) { C.SetMaxWidth(-5); }, Size(99, 5),
                   Size(99, 5)}),
    [](const ::testing::TestParamInfo<TLimitCase>& Info) { return std::string(Info.param.Name); });

TEST(SizeConstraints, ANewLimitAppliesToTheCurrentSize) {
  TBevel Control(nullptr);
  Control.SetBounds(0, 0, 100, 100);
  // Limits apply at once to the current bounds: the 100 width is cut to 60 and the 100 height
  // grows to 120.
  Control.Constraints().SetMaxWidth(60);
  Control.Constraints().SetMinHeight(120);
  EXPECT_EQ(Control.BoundsRect(), Rect(0, 0, 60, 120));
  EXPECT_EQ(Control.Constraints().MaxWidth(), 60);
}

struct AlignFixture : ::testing::Test {
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);

  TBevel* Child(TAlign AAlign, int32_t AWidth, int32_t AHeight) {
    auto* Control = new TBevel(Form.get());
    // Bounds are set before the parent and the alignment, so an alNone child keeps 7,7 while
    // aligned children are moved by the layout.
    Control->SetBounds(7, 7, AWidth, AHeight);
    Control->SetParent(Form.get());
    Control->SetAlign(AAlign);
    return Control;
  }
};

TEST_F(AlignFixture, TopBottomLeftRightThenClientEachKeepingItsSpacing) {
  Form->SetBounds(0, 0, 200, 100);
  // Created out of order on purpose: the groups are placed top, bottom, left, right, client.
  TBevel* Client = Child(alClient, 5, 5);
  TBevel* Right = Child(alRight, 40, 5);
  TBevel* Top = Child(alTop, 5, 20);
  TBevel* Bottom = Child(alBottom, 5, 10);
  TBevel* Left = Child(alLeft, 30, 5);
  TBevel* Loose = Child(alNone, 11, 12);
  Client->BorderSpacing().SetAround(4);
  Right->BorderSpacing().SetLeft(5);
  Top->BorderSpacing().SetAround(2);
  Bottom->BorderSpacing().SetBottom(3);

  // Top spans the full width less 2 on each side, with its own height of 20: 2..198 across, 2..22
  // down.
  EXPECT_EQ(Top->BoundsRect(), Rect(2, 2, 198, 22));
  // Bottom keeps 3 below it: 100 - 3 = 97, and its height of 10 takes it up to 87.
  EXPECT_EQ(Bottom->BoundsRect(), Rect(0, 87, 200, 97));
  // Left runs from Top's bottom 22 plus Top's spacing of 2, that is 24, down to Bottom's top at
  // 87.
  EXPECT_EQ(Left->BoundsRect(), Rect(0, 24, 30, 87));
  // Right fills 160..200 with its width of 40; its own left spacing does not move it.
  EXPECT_EQ(Right->BoundsRect(), Rect(160, 24, 200, 87));
  // The spacings of neighbours add up: left 30 + 4 = 34, top 24 + 4 = 28, right 160 - 5 - 4 = 151,
  // bottom 87 - 4 = 83.
  EXPECT_EQ(Client->BoundsRect(), Rect(34, 28, 151, 83));
  EXPECT_EQ(Loose->BoundsRect(), Rect(7, 7, 18, 19)) << "alNone stays where it is";

  // A hidden control gives its place up; a wider parent moves the right side along.
  Top->Hide();
  Form->SetWidth(300);
  EXPECT_EQ(Left->BoundsRect(), Rect(0, 0, 30, 87));
  EXPECT_EQ(Right->BoundsRect(), Rect(260, 0, 300, 87));
  // Client's right edge follows Right: 260 - 5 - 4 = 251. With Top hidden, Client's top is 0 + 4.
  EXPECT_EQ(Client->BoundsRect(), Rect(34, 4, 251, 83));

  // Out of alignment the control keeps its last place and the others close up.
  Right->SetAlign(alNone);
  EXPECT_EQ(Right->BoundsRect(), Rect(260, 0, 300, 87));
  // Without Right in the alignment, Client stretches to 300 - 4 = 296.
  EXPECT_EQ(Client->BoundsRect(), Rect(34, 4, 296, 83));
}

TEST_F(AlignFixture, ConstraintsHoldInsideTheAlignedPlace) {
  Form->SetBounds(0, 0, 200, 100);
  TBevel* Top = Child(alTop, 5, 20);
  Top->Constraints().SetMaxWidth(50);
  TBevel* Client = Child(alClient, 5, 5);
  // MaxWidth 50 holds inside the top band, yet the band's height of 20 still pushes the client
  // down.
  EXPECT_EQ(Top->BoundsRect(), Rect(0, 0, 50, 20));
  EXPECT_EQ(Client->BoundsRect(), Rect(0, 20, 200, 100));
}

TEST_F(AlignFixture, SpacingBeyondTheClientAreaLeavesAnEmptyControlInRange) {
  Form->SetBounds(0, 0, 200, 100);
  TBevel* Top = Child(alTop, 5, 20);
  // INT32_MAX spacing leaves no width. The checks below add in 64 bits, so they can show the far
  // edge stays within 32 bits without overflowing themselves.
  Top->BorderSpacing().SetAround(INT32_MAX);
  TBevel* Client = Child(alClient, 5, 5);
  Client->BorderSpacing().SetTop(INT32_MAX);
  EXPECT_EQ(Top->Width(), 0);
  EXPECT_EQ(Client->Height(), 0);
  EXPECT_LE(int64_t{Top->Top()} + Top->Height(), INT32_MAX);
  EXPECT_LE(int64_t{Client->Top()} + Client->Height(), INT32_MAX);
}

TEST(AlignFromDescription, LaidOutAfterLoadingWithSpacingAndLimitsScaledToTheScreen) {
  Screen.SetPixelsPerInch(96);
  Application.SetScaled(true);
  TForm Form(nullptr);
  // A design density of 192 on a 96 screen halves spacing, limits and sizes: Around 8 becomes 4,
  // MaxWidth 300 becomes 150, and Height 40 becomes 20.
  Form.InitFromDescription(R"(object Root: TForm
  ClientWidth = 400
  ClientHeight = 200
  DesignTimePPI = 192
  object Strip: TBevel
    Align = alTop
    Height = 40
    BorderSpacing.Around = 8
    Constraints.MaxWidth = 300
  end
end
)",
                           "aligned");
  const auto* Strip = dynamic_cast<TBevel*>(Form.FindComponent("Strip"));
  ASSERT_NE(Strip, nullptr);
  EXPECT_EQ(Strip->BorderSpacing().Around(), 4);
  EXPECT_EQ(Strip->Constraints().MaxWidth(), 150);
  // Left and top are both 4; the width is capped at 150, so the right edge is 154 and the bottom
  // is 4 + 20 = 24.
  EXPECT_EQ(Strip->BoundsRect(), Rect(4, 4, 154, 24));
}

// ---- Anchoring ---------------------------------------------------------------------------------------

// A form 200 x 100 with Other at (50, 20, 90, 50) and Follower at (7, 7, 17, 17), whose spacing is
// 6 on the left, 7 on top, 8 on the right and 9 at the bottom (Around 5 included).
struct AnchorFixture : ::testing::Test {
  // Members are initialised in declaration order, so Form exists before Placed creates Other and
  // Follower in it.
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  TBevel* Other = Placed(Rect(50, 20, 90, 50));
  TBevel* Follower = Placed(Rect(7, 7, 17, 17));

  AnchorFixture() {
    // Each side's total spacing is its own value plus Around: left 1 + 5 = 6, top 7, right 8,
    // bottom 9.
    Form->SetBounds(0, 0, 200, 100);
    TControlBorderSpacing& Spacing = Follower->BorderSpacing();
    Spacing.SetLeft(1);
    Spacing.SetTop(2);
    Spacing.SetRight(3);
    Spacing.SetBottom(4);
    Spacing.SetAround(5);
  }

  // Sets bounds first and then the parent; AParent defaults to the form.
  TBevel* Placed(TRect ABounds, TWinControl* AParent = nullptr) {
    auto* Control = new TBevel(Form.get());
    Control->SetBounds(ABounds.Left, ABounds.Top, ABounds.Width(), ABounds.Height());
    Control->SetParent(AParent != nullptr ? AParent : Form.get());
    return Control;
  }
};

// One anchoring case: Anchors sets which sides are anchored, Follows ties sides to the parent or
// to Other, and Expected is Follower's resulting bounds.
struct TAnchorCase {
  const char* Name;
  TAnchors Anchors;
  // Each side that follows: the kind, the parent (true) or Other (false), and the reference.
  struct TFollow {
    TAnchorKind Kind;
    bool Parent;
    TAnchorSideReference Side;
  };
  std::vector<TFollow> Follows;
  TRect Expected;
};

void PrintTo(const TAnchorCase& ACase, std::ostream* AStream) { *AStream << ACase.Name; }

class AnchorSides : public AnchorFixture, public ::testing::WithParamInterface<TAnchorCase> {};

TEST_P(AnchorSides, PlaceTheControlAgainstTheEdgeOrCentreTheyFollow) {
  Follower->SetAnchors(GetParam().Anchors);
  for (const TAnchorCase::TFollow& Follow : GetParam().Follows) {
    TAnchorSide& Side = Follower->AnchorSide(Follow.Kind);
    Side.SetSide(Follow.Side);
    Side.SetControl(Follow.Parent ? static_cast<TControl*>(Form.get()) : Other);
  }
  // Follower is 10 by 10. For example, LeftFollowsRight puts its left edge at Other's right 90
  // plus spacing 6, giving 96..106.
  EXPECT_EQ(Follower->BoundsRect(), GetParam().Expected);
  EXPECT_EQ(Other->BoundsRect(), Rect(50, 20, 90, 50)) << "the followed control stays";
}

constexpr TAnchors Default{akLeft, akTop};

// Centring ignores spacing: Other's centre x of 70 gives 65..75, and the parent's centre y of 50
// gives 45..55. Right and bottom sides subtract their spacing: 50 - 8 = 42 and 20 - 9 = 11. Sides
// that meet backwards (left at 96, right at 42) leave width 0 at 96. A side not in Anchors is
// ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnchorSides,
    ::testing::Values(
        TAnchorCase{"LeftFollowsLeft", Default, {{akLeft, false, asrLeft}}, Rect(56, 7, 66, 17)},
        TAnchorCase{"LeftFollowsRight", Default, {{akLeft, false, asrRight}}, Rect(96, 7, 106, 17)},
        TAnchorCase{"LeftCentred", Default, {{akLeft, false, asrCenter}}, Rect(65, 7, 75, 17)},
        TAnchorCase{"TopFollowsBottom", Default, {{akTop, false, asrBottom}}, Rect(7, 57, 17, 67)},
        TAnchorCase{"TopCentredOnTheParent", Default, {{akTop, true, asrCenter}}, Rect(7, 45, 17, 55)},
        TAnchorCase{"RightFollowsLeft", {akTop, akRight}, {{akRight, false, asrLeft}}, Rect(32, 7, 42, 17)},
        TAnchorCase{"RightFollowsTheParentsRight",
                    {akTop, akRight},
                    {{akRight, true, asrRight}},
                    Rect(182, 7, 192, 17)},
        TAnchorCase{"BottomFollowsTop", {akLeft, akBottom}, {{akBottom, false, asrTop}}, Rect(7, 1, 17, 11)},
        TAnchorCase{"BottomCentred", {akLeft, akBottom}, {{akBottom, false, asrCenter}}, Rect(7, 30, 17, 40)},
        TAnchorCase{"StretchedBetweenTheParentAndOther",
                    {akLeft, akTop, akRight},
                    {{akLeft, true, asrLeft}, {akRight, false, asrLeft}},
                    Rect(6, 7, 42, 17)},
        TAnchorCase{"StretchedOverTheParentsHeight",
                    {akLeft, akTop, akBottom},
                    {{akTop, true, asrTop}, {akBottom, true, asrBottom}},
                    Rect(7, 7, 17, 91)},
        TAnchorCase{"ACentredSideWinsOverTheOther",
                    {akLeft, akTop, akRight},
                    {{akLeft, true, asrLeft}, {akRight, false, asrCenter}},
                    Rect(65, 7, 75, 17)},
        TAnchorCase{"SidesMeetingBackwardsLeaveAnEmptyControl",
                    {akLeft, akTop, akRight},
                    {{akLeft, false, asrRight}, {akRight, false, asrLeft}},
                    Rect(96, 7, 96, 17)},
        TAnchorCase{"ASideOutsideAnchorsStays", Default, {{akRight, false, asrLeft}}, Rect(7, 7, 17, 17)}),
    [](const ::testing::TestParamInfo<TAnchorCase>& Info) { return std::string(Info.param.Name); });

TEST_F(AnchorFixture, FollowersMoveWhenWhatTheyFollowMovesOrResizes) {
  Follower->SetAnchors({akLeft, akTop, akRight});
  Follower->AnchorSideLeft().SetControl(Other);
  Follower->AnchorSideLeft().SetSide(asrRight);
  Follower->AnchorSideRight().SetControl(Form.get());
  Follower->AnchorSideRight().SetSide(asrRight);
  // The left edge is 90 + 6 = 96 and the right edge is 200 - 8 = 192.
  EXPECT_EQ(Follower->BoundsRect(), Rect(96, 7, 192, 17));

  Other->SetBounds(30, 20, 20, 30);
  // Other now ends at 30 + 20 = 50, so Follower's left edge moves to 56.
  EXPECT_EQ(Follower->BoundsRect(), Rect(56, 7, 192, 17));
  Form->SetWidth(300);
  EXPECT_EQ(Follower->BoundsRect(), Rect(56, 7, 292, 17));
  Follower->BorderSpacing().SetAround(0);
  // With Around 0 only left 1 and right 3 remain, giving 51 and 297.
  EXPECT_EQ(Follower->BoundsRect(), Rect(51, 7, 297, 17));
  // Moved by hand, an anchored side goes back to what it follows.
  Follower->SetLeft(0);
  // The next layout undoes a Left set by hand.
  EXPECT_EQ(Follower->BoundsRect(), Rect(51, 7, 297, 17));
}

TEST_F(AnchorFixture, AChainCreatedBackwardsSettlesInOneLayout) {
  // First follows Second, which follows Third, which follows Other: each created before what it
  // follows.
  TBevel* First = Placed(Rect(0, 60, 10, 70));
  TBevel* Second = Placed(Rect(0, 60, 10, 70));
  TBevel* Third = Placed(Rect(0, 60, 10, 70));
  const std::pair<TBevel*, TBevel*> Links[] = {{First, Second}, {Second, Third}, {Third, Other}};
  for (const auto& [Control, Followed] : Links) {
    Control->AnchorSideLeft().SetSide(asrRight);
    Control->AnchorSideLeft().SetControl(Followed);
  }
  // Moving Other to 0 puts its right edge at 40. Each follower is 10 wide with no spacing, so the
  // chain lands at 40, 50 and 60 in one pass despite the creation order.
  Other->SetLeft(0);
  EXPECT_EQ(Third->Left(), 40);
  EXPECT_EQ(Second->Left(), 50);
  EXPECT_EQ(First->Left(), 60);
}

TEST_F(AnchorFixture, ConstraintsHoldAndAlignmentWins) {
  Follower->SetAnchors({akLeft, akTop, akRight});
  Follower->AnchorSideLeft().SetControl(Form.get());
  Follower->AnchorSideRight().SetControl(Form.get());
  Follower->AnchorSideRight().SetSide(asrRight);
  Follower->AnchorSideTop().SetControl(Other);
  Follower->AnchorSideTop().SetSide(asrBottom);
  Follower->Constraints().SetMaxWidth(50);
  // The left edge follows the parent's left, 0 + 6; the top follows Other's bottom, 50 + 7; and
  // MaxWidth 50 cuts the stretch off at 56.
  EXPECT_EQ(Follower->BoundsRect(), Rect(6, 57, 56, 67));
  Follower->SetAlign(alBottom);
  // Aligned to the bottom: 100 - 9 = 91, and the height of 10 starts it at 81; the width is still
  // 50.
  EXPECT_EQ(Follower->BoundsRect(), Rect(6, 81, 56, 91)) << "aligned, the anchors do not count";
}

TEST_F(AnchorFixture, ACycleEndsAndExtremeSpacingStaysInRange) {
  Other->AnchorSideLeft().SetSide(asrRight);
  Other->AnchorSideLeft().SetControl(Follower);
  Follower->AnchorSideLeft().SetSide(asrRight);
  Follower->AnchorSideLeft().SetControl(Other);
  // Other and Follower follow each other's right edge, a cycle the layout must end. The checks
  // only ask that widths stay non-negative and edges stay within 32 bits.
  Follower->SetAnchors({akLeft, akTop, akRight, akBottom});
  Follower->AnchorSideBottom().SetControl(Other);
  Follower->AnchorSideBottom().SetSide(asrBottom);
  Follower->BorderSpacing().SetAround(INT32_MAX);
  Form->SetBounds(0, 0, INT32_MAX, INT32_MAX);
  for (TBevel* Control : {Other, Follower}) {
    EXPECT_GE(Control->Width(), 0);
    EXPECT_LE(int64_t{Control->Left()} + Control->Width(), INT32_MAX);
    EXPECT_LE(int64_t{Control->Top()} + Control->Height(), INT32_MAX);
  }
  // Other starts at INT32_MIN with width INT32_MAX, so Follower's anchored edges are computed from
  // extreme values.
  Other->SetBounds(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
  EXPECT_LE(int64_t{Follower->Left()} + Follower->Width(), INT32_MAX);
}

TEST_F(AnchorFixture, OnlyASiblingOrTheParentCanBeFollowed) {
  TBevel* Nested = Placed(Rect(0, 0, 5, 5), Form.get());
  auto Host = std::make_unique<TForm>(nullptr);
  Nested->SetParent(Host.get());
  // Nested now sits in another parent, so it is neither a sibling nor the parent; a control cannot
  // follow itself either. Both calls throw and leave the side empty and the bounds unchanged.
  EXPECT_THROW(Follower->AnchorSideLeft().SetControl(Nested), Exception);
  EXPECT_THROW(Follower->AnchorSideLeft().SetControl(Follower), Exception);
  EXPECT_EQ(Follower->AnchorSideLeft().Control(), nullptr);
  EXPECT_EQ(Follower->BoundsRect(), Rect(7, 7, 17, 17));
}

TEST_F(AnchorFixture, AControlDestroyedOrMovedAwayIsDroppedFromTheAnchorsThatNameIt) {
  Follower->AnchorSideLeft().SetControl(Other);
  Follower->AnchorSideTop().SetControl(Form.get());
  Other->AnchorSideTop().SetControl(Follower);
  auto Elsewhere = std::make_unique<TForm>(nullptr);

  // Moving Other to another parent clears every side that named it, in both directions, while a
  // side naming the parent is kept.
  Other->SetParent(Elsewhere.get());
  EXPECT_EQ(Follower->AnchorSideLeft().Control(), nullptr);
  EXPECT_EQ(Other->AnchorSideTop().Control(), nullptr);
  EXPECT_EQ(Follower->AnchorSideTop().Control(), Form.get()) << "the parent stays the parent";

  Other->SetParent(Form.get());
  Follower->AnchorSideLeft().SetControl(Other);
  delete Other;
  EXPECT_EQ(Follower->AnchorSideLeft().Control(), nullptr);
  delete Follower;  // the form no longer lists a side of it
  // A layout after both deletions must not reach any side that named the deleted controls.
  Form->SetWidth(150);
  Form.reset();
}

// A limit set and taken back (0: none) lets the layout give the control its full place again, as a
// change of bounds does; a limit that stays holds.
struct TTakenBackCase {
  // Place sets up the layout, Limit sets one constraint to Value and later to 0 to remove it, and
  // Limited and Full are the bounds with and without the limit.
  const char* Name;
  std::function<void(TControl&, TForm&)> Place;
  std::function<void(TSizeConstraints&, int32_t)> Limit;
  int32_t Value;
  TRect Limited;
  TRect Full;
};

void PrintTo(const TTakenBackCase& ACase, std::ostream* AStream) { *AStream << ACase.Name; }

class ConstraintTakenBack : public AnchorFixture, public ::testing::WithParamInterface<TTakenBackCase> {};

TEST_P(ConstraintTakenBack, LaysTheControlOutAgain) {
  Form->SetBounds(0, 0, 400, 300);
  // This control has no border spacing, unlike Follower.
  TBevel* Control = Placed(Rect(7, 7, 17, 17));
  GetParam().Place(*Control, *Form);
  ASSERT_EQ(Control->BoundsRect(), GetParam().Full);

  GetParam().Limit(Control->Constraints(), GetParam().Value);
  EXPECT_EQ(Control->BoundsRect(), GetParam().Limited);
  // Widening and then narrowing back forces a new layout without changing the expected result.
  Form->SetWidth(450);
  Form->SetWidth(400);
  EXPECT_EQ(Control->BoundsRect(), GetParam().Limited) << "the limit holds through a new layout";

  // A value of 0 means no limit, and removing the limit restores the full place without any change
  // of bounds.
  GetParam().Limit(Control->Constraints(), 0);
  EXPECT_EQ(Control->BoundsRect(), GetParam().Full);
}

void StretchAcross(TControl& AControl, TForm& AForm) {
  AControl.SetAnchors({akLeft, akTop, akRight});
  AControl.AnchorSideLeft().SetControl(&AForm);
  AControl.AnchorSideRight().SetControl(&AForm);
  AControl.AnchorSideRight().SetSide(asrRight);
}

void StretchDown(TControl& AControl, TForm& AForm) {
  AControl.SetAnchors({akLeft, akTop, akBottom});
  AControl.AnchorSideTop().SetControl(&AForm);
  AControl.AnchorSideBottom().SetControl(&AForm);
  AControl.AnchorSideBottom().SetSide(asrBottom);
}

// Stretched across 400 with MaxWidth 100, the control spans 0..100. Stretched down 300 with
// MinHeight 500, it spans 0..500, past the form. The 400-wide top band is capped at 100.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConstraintTakenBack,
    ::testing::Values(TTakenBackCase{"MaxWidthOfAControlStretchedByAnchors", StretchAcross,
                                     [](TSizeConstraints& C, int32_t V) { C.SetMaxWidth(V); }, 100,
                                     Rect(0, 7, 100, 17), Rect(0, 7, 400, 17)},
                      TTakenBackCase{"MinHeightOfAControlStretchedByAnchors", StretchDown,
                                     [](TSizeConstraints& C, int32_t V) { C.SetMinHeight(V); }, 500,
                                     Rect(7, 0, 17, 500), Rect(7, 0, 17, 300)},
                      TTakenBackCase{"MaxWidthOfAnAlignedControl",
                                     [](TControl& AControl, TForm&) { AControl.SetAlign(alTop); },
                                     [](TSizeConstraints& C, int32_t V) { C.SetMaxWidth(V); }, 100,
                                     Rect(0, 0, 100, 10), Rect(0, 0, 400, 10)}),
    [](const ::testing::TestParamInfo<TTakenBackCase>& Info) { return std::string(Info.param.Name); });

TEST(AnchorFromDescription, ReferencesResolveAfterReadingAndTheLayoutFollowsScaling) {
  Screen.SetPixelsPerInch(96);
  Application.SetScaled(true);
  TForm Form(nullptr);
  // Follower is read before Leader, so the names in AnchorSide*.Control resolve only after the
  // whole text is read. Owner resolves to the form itself, as the checks below show.
  Form.InitFromDescription(R"(object Root: TForm
  ClientWidth = 400
  ClientHeight = 200
  DesignTimePPI = 192
  object Follower: TBevel
    Left = 0
    Height = 20
    Top = 0
    Width = 40
    Anchors = [akLeft, akTop, akRight]
    AnchorSideLeft.Control = Leader
    AnchorSideLeft.Side = asrRight
    AnchorSideTop.Control = Leader
    AnchorSideRight.Control = Owner
    AnchorSideRight.Side = asrRight
    BorderSpacing.Left = 8
  end
  object Leader: TBevel
    Left = 20
    Height = 50
    Top = 40
    Width = 100
    AnchorSideTop.Control = Root
    AnchorSideTop.Side = asrCenter
  end
end
)",
                           "anchored");
  auto* Follower = dynamic_cast<TBevel*>(Form.FindComponent("Follower"));
  auto* Leader = dynamic_cast<TBevel*>(Form.FindComponent("Leader"));
  ASSERT_NE(Follower, nullptr);
  ASSERT_NE(Leader, nullptr);
  EXPECT_EQ(Follower->AnchorSideLeft().Control(), Leader);
  EXPECT_EQ(Follower->AnchorSideRight().Control(), &Form);
  // Halved, Leader is 50 by 25 at left 10, centred on the 100-high client: 50 - 12.5 = 37.5, which
  // lands on 38.
  EXPECT_EQ(Leader->BoundsRect(), Rect(10, 38, 60, 63));
  // Follower's left is Leader's right 60 plus the halved spacing 4, that is 64. Its top follows
  // Leader's top at 38, its right edge is the form's 200, and its height is 10.
  EXPECT_EQ(Follower->BoundsRect(), Rect(64, 38, 200, 48));
  Form.SetClientHeight(120);
  // A client height of 120 moves the centre to 60, which moves Leader's top to 48 and Follower's
  // top with it.
  EXPECT_EQ(Follower->BoundsRect(), Rect(64, 48, 200, 58));
}

}  // namespace
