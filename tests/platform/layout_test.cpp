// Size constraints that SetBounds keeps to, and the alignment of children with their border spacing.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "extctrls.h"
#include "forms.h"

namespace {

struct TLimitCase {
  const char* Name;
  std::function<void(TSizeConstraints&)> Limit;
  TSize Asked;
  TSize Given;
};

void PrintTo(const TLimitCase& ACase, std::ostream* AStream) { *AStream << ACase.Name; }

class SizeConstraints : public ::testing::TestWithParam<TLimitCase> {};

TEST_P(SizeConstraints, SetBoundsKeepsToThem) {
  TBevel Control(nullptr);
  GetParam().Limit(Control.Constraints());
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
                     C.SetMaxWidth(20);
                     C.SetMinWidth(40);
                   },
                   Size(99, 5), Size(40, 5)},
        TLimitCase{"MaxBelowMinLowersMin",
                   [](TSizeConstraints& C) {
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
  Control.Constraints().SetMaxWidth(60);
  Control.Constraints().SetMinHeight(120);
  EXPECT_EQ(Control.BoundsRect(), Rect(0, 0, 60, 120));
  EXPECT_EQ(Control.Constraints().MaxWidth(), 60);
}

struct AlignFixture : ::testing::Test {
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);

  TBevel* Child(TAlign AAlign, int32_t AWidth, int32_t AHeight) {
    auto* Control = new TBevel(Form.get());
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

  EXPECT_EQ(Top->BoundsRect(), Rect(2, 2, 198, 22));
  EXPECT_EQ(Bottom->BoundsRect(), Rect(0, 87, 200, 97));
  EXPECT_EQ(Left->BoundsRect(), Rect(0, 24, 30, 87));
  EXPECT_EQ(Right->BoundsRect(), Rect(160, 24, 200, 87));
  EXPECT_EQ(Client->BoundsRect(), Rect(34, 28, 151, 83));
  EXPECT_EQ(Loose->BoundsRect(), Rect(7, 7, 18, 19)) << "alNone stays where it is";

  // A hidden control gives its place up; a wider parent moves the right side along.
  Top->Hide();
  Form->SetWidth(300);
  EXPECT_EQ(Left->BoundsRect(), Rect(0, 0, 30, 87));
  EXPECT_EQ(Right->BoundsRect(), Rect(260, 0, 300, 87));
  EXPECT_EQ(Client->BoundsRect(), Rect(34, 4, 251, 83));

  // Out of alignment the control keeps its last place and the others close up.
  Right->SetAlign(alNone);
  EXPECT_EQ(Right->BoundsRect(), Rect(260, 0, 300, 87));
  EXPECT_EQ(Client->BoundsRect(), Rect(34, 4, 296, 83));
}

TEST_F(AlignFixture, ConstraintsHoldInsideTheAlignedPlace) {
  Form->SetBounds(0, 0, 200, 100);
  TBevel* Top = Child(alTop, 5, 20);
  Top->Constraints().SetMaxWidth(50);
  TBevel* Client = Child(alClient, 5, 5);
  EXPECT_EQ(Top->BoundsRect(), Rect(0, 0, 50, 20));
  EXPECT_EQ(Client->BoundsRect(), Rect(0, 20, 200, 100));
}

TEST_F(AlignFixture, SpacingBeyondTheClientAreaLeavesAnEmptyControlInRange) {
  Form->SetBounds(0, 0, 200, 100);
  TBevel* Top = Child(alTop, 5, 20);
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
  EXPECT_EQ(Strip->BoundsRect(), Rect(4, 4, 154, 24));
}

}  // namespace
