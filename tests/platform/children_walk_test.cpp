// Walks over a parent's children that raise OnResize on the way (placement by alignment and by
// anchors, auto-sizing let go, a font passed on, scaling) go on when a handler changes the children:
// with the children still there, past one that went, and without one that arrived.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "extctrls.h"
#include "forms.h"
#include "stdctrls.h"

namespace {

// Counts the visits of a walk: each calls one of these.
class TProbe : public TGraphicControl {
 public:
  using TGraphicControl::TGraphicControl;
  int Visits = 0;

  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override {
    ++Visits;
    TGraphicControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  }

 protected:
  void FontChanged(TObject* Sender) override {
    ++Visits;
    TGraphicControl::FontChanged(Sender);
  }
  void CalculatePreferredSize(int32_t& PreferredWidth, int32_t& PreferredHeight, bool) override {
    ++Visits;
    PreferredWidth = 30;
    PreferredHeight = 10;
  }
};

struct TWalkFixture;

// One walk: how its first child is made so that the walk resizes it, how a child is made one that
// the walk visits, and the change of state that runs the walk.
struct TWalkCase {
  const char* Name;
  std::function<void(TWalkFixture&)> Arrange;
  std::function<void(TWalkFixture&, TControl&)> Join;
  std::function<void(TWalkFixture&)> Run;
};

// What the handler of the first resized child does to the children, once.
struct TChangeCase {
  const char* Name;
  std::function<void(TWalkFixture&)> Change;
};

// Form holds First (a plain control the anchored ones follow), then Trigger (a label whose OnResize
// changes the children), then Later and Last, which the walk reaches after Trigger. Stranger waits
// on another form; four children and then a fifth also make the list of children move in memory.
struct TWalkFixture {
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  std::unique_ptr<TForm> Elsewhere = std::make_unique<TForm>(nullptr);
  const TWalkCase& Walk;
  TBevel* First = Child<TBevel>(Form.get());
  TLabel* Trigger = nullptr;
  TProbe* Later = nullptr;
  TProbe* Last = nullptr;
  TProbe* Stranger = nullptr;

  explicit TWalkFixture(const TWalkCase& AWalk) : Walk(AWalk) {
    Form->SetBounds(0, 0, 200, 100);
    First->SetBounds(0, 0, 50, 20);
    Trigger = Child<TLabel>(Form.get());
    Trigger->SetCaption("Scan");
    Trigger->SetBounds(0, 30, 40, 15);
    Walk.Arrange(*this);
    Later = Child<TProbe>(Form.get());
    Walk.Join(*this, *Later);
    Last = Child<TProbe>(Form.get());
    Walk.Join(*this, *Last);
    Stranger = Child<TProbe>(Elsewhere.get());
  }

  template <class T>
  T* Child(TWinControl* AParent) {
    auto* Control = new T(AParent);
    Control->SetParent(AParent);
    return Control;
  }

  void MoveStrangerIn() {
    Stranger->SetParent(Form.get());
    Walk.Join(*this, *Stranger);
    Stranger->Visits = 0;
  }
};

void PrintTo(const TWalkCase& ACase, std::ostream* AStream) { *AStream << ACase.Name; }
void PrintTo(const TChangeCase& ACase, std::ostream* AStream) { *AStream << ACase.Name; }

const TWalkCase Walks[] = {
    {"AnchoredPlacement",
     [](TWalkFixture& F) {
       // Trigger stretches from First's right edge to the form's; the others follow First.
       F.Trigger->SetAnchors({akLeft, akTop, akRight});
       F.Trigger->AnchorSideLeft().SetSide(asrRight);
       F.Trigger->AnchorSideLeft().SetControl(F.First);
       F.Trigger->AnchorSideRight().SetSide(asrRight);
       F.Trigger->AnchorSideRight().SetControl(F.Form.get());
     },
     [](TWalkFixture& F, TControl& AControl) {
       AControl.AnchorSideLeft().SetSide(asrRight);
       AControl.AnchorSideLeft().SetControl(F.First);
     },
     [](TWalkFixture& F) { F.First->SetWidth(80); }},
    {"AlignedPlacement", [](TWalkFixture& F) { F.Trigger->SetAlign(alTop); },
     [](TWalkFixture&, TControl& AControl) { AControl.SetAlign(alTop); },
     [](TWalkFixture& F) { F.Form->SetWidth(300); }},
    {"EnableAutoSizing", [](TWalkFixture& F) { F.Trigger->SetAutoSize(true); },
     [](TWalkFixture&, TControl& AControl) { AControl.SetAutoSize(true); },
     [](TWalkFixture& F) {
       F.Form->DisableAutoSizing();
       F.Trigger->SetCaption("Scan the code with the app");
       F.Form->EnableAutoSizing();
     }},
    {"ParentFontChange", [](TWalkFixture& F) { F.Trigger->SetAutoSize(true); },
     [](TWalkFixture&, TControl&) {}, [](TWalkFixture& F) { F.Form->Font().SetHeight(-40); }},
    {"Scaling", [](TWalkFixture&) {}, [](TWalkFixture&, TControl&) {},
     [](TWalkFixture& F) { F.Form->ScaleForPPI(96, 144); }},
};

const TChangeCase Changes[] = {
    {"DeleteALaterChild",
     [](TWalkFixture& F) {
       delete F.Later;
       F.Later = nullptr;
     }},
    {"MoveALaterChildAway",
     [](TWalkFixture& F) {
       F.Later->SetParent(F.Elsewhere.get());
       F.Later->Visits = 0;
     }},
    {"MoveOneIn", [](TWalkFixture& F) { F.MoveStrangerIn(); }},
};

class ChildrenWalk : public ::testing::TestWithParam<std::tuple<TWalkCase, TChangeCase>> {};

TEST_P(ChildrenWalk, GoesOnWithTheChildrenStillThereAndOnlyThose) {
  const auto& [Walk, Change] = GetParam();
  TWalkFixture F(Walk);
  int Changes = 0;
  F.Trigger->SetOnResize([&](TObject*) {
    if (Changes++ == 0) Change.Change(F);
  });
  F.Last->Visits = 0;
  Walk.Run(F);

  ASSERT_GE(Changes, 1) << "the walk resized its first child";
  EXPECT_GE(F.Last->Visits, 1) << "the walk went on past the change";
  if (F.Later != nullptr && F.Later->Parent() != F.Form.get()) {
    EXPECT_EQ(F.Later->Visits, 0) << "one that left is not visited";
  }
  if (F.Stranger->Parent() == F.Form.get()) {
    EXPECT_EQ(F.Stranger->Visits, 0) << "one that arrived is not visited";
  }
  EXPECT_EQ(F.Form->ControlCount(), 3 + (F.Later != nullptr && F.Later->Parent() == F.Form.get()) +
                                        (F.Stranger->Parent() == F.Form.get()));
}

INSTANTIATE_TEST_SUITE_P(Cases, ChildrenWalk,
                         ::testing::Combine(::testing::ValuesIn(Walks), ::testing::ValuesIn(Changes)),
                         [](const auto& Info) {
                           return std::string(std::get<0>(Info.param).Name) + "_" +
                                  std::get<1>(Info.param).Name;
                         });

// A control moves from one form to another, and a handler raised by the layout of one of them
// destroys the other: the move is complete before any handler runs, so the control keeps its
// window and ends on the form that is left, or on none.
struct TMoveCase {
  const char* Name;
  bool HandlerOnOldParent;  // the old parent's layout raises it and destroys the new parent
};

void PrintTo(const TMoveCase& ACase, std::ostream* AStream) { *AStream << ACase.Name; }

class MoveWhileAParentGoes : public ::testing::TestWithParam<TMoveCase> {};

TEST_P(MoveWhileAParentGoes, EndsWithTheControlWholeOnTheFormLeft) {
  std::unique_ptr<TForm> Forms[2] = {std::make_unique<TForm>(nullptr), std::make_unique<TForm>(nullptr)};
  TForm* const From = Forms[0].get();
  TForm* const To = Forms[1].get();
  for (const auto& Form : Forms) Form->SetBounds(0, 0, 200, 100);
  TBevel Moving(nullptr);
  Moving.SetBounds(0, 0, 10, 20);
  Moving.SetParent(From);
  Moving.SetAlign(alTop);
  // The rest of the raising form's client area: it grows or shrinks with the move.
  const int Raising = GetParam().HandlerOnOldParent ? 0 : 1;
  auto* Rest = new TBevel(Forms[Raising].get());
  Rest->SetParent(Forms[Raising].get());
  Rest->SetAlign(alClient);
  int Raised = 0;
  Rest->SetOnResize([&](TObject*) {
    if (Raised++ == 0) Forms[1 - Raising].reset();
  });

  Moving.SetParent(To);
  ASSERT_EQ(Raised, 1);
  EXPECT_EQ(Moving.Parent(), GetParam().HandlerOnOldParent ? nullptr : To);
  EXPECT_NE(Moving.Handle(), nullptr);
  TBitmap Picture;
  PaintControlToBitmap(Moving, Picture);
  EXPECT_EQ(Picture.Width(), Moving.Width());
}

INSTANTIATE_TEST_SUITE_P(Cases, MoveWhileAParentGoes,
                         ::testing::Values(TMoveCase{"TheNewParentsLayoutDestroysTheOldParent", false},
                                           TMoveCase{"TheOldParentsLayoutDestroysTheNewParent", true}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace
