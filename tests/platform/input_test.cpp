// What the user meets with the mouse: the cursor shape, Qt's mouse, wheel, tool tip and drag events
// reaching the control's handlers through its WndProc.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "extctrls.h"
#include "forms.h"
#include "testing.h"

namespace {

// Builds the shift-state part of a log line, such as " ctrl left". Names is indexed by the
// enumerator's value, so its order must follow the enumeration from ssShift to ssDouble.
std::string Describe(TShiftState AShift) {
  std::string Text;
  const char* Names[] = {"shift", "alt", "ctrl", "meta", "left", "right", "middle", "x1", "x2", "double"};
  for (int State = ssShift; State <= ssDouble; ++State)
    if (AShift.Contains(static_cast<TShiftStateEnum>(State))) Text += std::string(" ") + Names[State];
  return Text;
}

// Formats a position as " x,y" for the log.
std::string At(int32_t X, int32_t Y) { return " " + std::to_string(X) + "," + std::to_string(Y); }

// Each test gets a fresh form that owns its controls. The handlers append to Log, and Take hands
// the entries over and empties Log for the next step.
struct InputFixture : ::testing::Test {
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  std::vector<std::string> Log;

  template <class T>
  T* Place(int32_t ALeft) {
    // The form owns the control and deletes it along with itself; each control is 20 by 20, placed
    // at ALeft on the top edge.
    auto* Control = new T(Form.get());
    Control->SetParent(Form.get());
    Control->SetBounds(ALeft, 0, 20, 20);
    return Control;
  }

  // Every mouse event of AControl goes to the log.
  void Listen(TControl& AControl) {
    AControl.SetOnClick([this](TObject*) { Log.push_back("click"); });
    AControl.SetOnDblClick([this](TObject*) { Log.push_back("dblclick"); });
    AControl.SetOnMouseDown([this](TObject*, TMouseButton B, TShiftState S, int32_t X, int32_t Y) {
      // The button is logged as its number; in these logs mbLeft shows as 0 and mbRight as 1.
      Log.push_back("down " + std::to_string(B) + Describe(S) + At(X, Y));
    });
    AControl.SetOnMouseUp([this](TObject*, TMouseButton B, TShiftState S, int32_t X, int32_t Y) {
      Log.push_back("up " + std::to_string(B) + Describe(S) + At(X, Y));
    });
    AControl.SetOnMouseMove([this](TObject*, TShiftState S, int32_t X, int32_t Y) {
      Log.push_back("move" + Describe(S) + At(X, Y));
    });
    AControl.SetOnMouseEnter([this](TObject*) { Log.push_back("enter"); });
    AControl.SetOnMouseLeave([this](TObject*) { Log.push_back("leave"); });
  }

  // std::exchange returns the collected entries and leaves Log empty.
  std::vector<std::string> Take() { return std::exchange(Log, {}); }
};

using Strings = std::vector<std::string>;

TEST_F(InputFixture, ButtonsClicksAndMovesReachTheirHandlers) {
  TBevel& Control = *Place<TBevel>(0);
  Listen(Control);
  SimulateMouse(Control, tmEnter, mbLeft, {}, 1, 1);
  SimulateMouse(Control, tmMove, mbLeft, {ssShift}, 2, 3);
  SimulateMouse(Control, tmDown, mbLeft, {ssCtrl}, 3, 4);
  SimulateMouse(Control, tmMove, mbLeft, {ssLeft}, 5, 6);
  SimulateMouse(Control, tmUp, mbLeft, {ssLeft}, 5, 6);
  SimulateMouse(Control, tmLeave, mbLeft, {}, 0, 0);
  // The click is logged before "up" because OnClick fires ahead of OnMouseUp on a release inside
  // the control. The press carries ctrl plus the pressed left button.
  EXPECT_EQ(Take(), (Strings{"enter", "move shift 2,3", "down 0 ctrl left 3,4", "move left 5,6", "click",
                             "up 0 5,6", "leave"}));

  // The second press of a double click is a double click, and its release no second click.
  SimulateMouse(Control, tmDown, mbLeft, {}, 1, 1);
  SimulateMouse(Control, tmUp, mbLeft, {ssLeft}, 1, 1);
  // The double-click message fires OnDblClick and then OnMouseDown with ssDouble added. The
  // release that follows gives no second click.
  SimulateMouse(Control, tmDoubleClick, mbLeft, {}, 1, 1);
  SimulateMouse(Control, tmUp, mbLeft, {ssLeft}, 1, 1);
  EXPECT_EQ(Take(), (Strings{"down 0 left 1,1", "click", "up 0 1,1", "dblclick", "down 0 left double 1,1",
                             "up 0 1,1"}));

  // No click: let go outside, or another button.
  SimulateMouse(Control, tmDown, mbLeft, {}, 1, 1);
  // The release at x 25 is outside the 20-pixel-wide control, so no click follows.
  SimulateMouse(Control, tmUp, mbLeft, {ssLeft}, 25, 1);
  SimulateMouse(Control, tmDown, mbRight, {}, 1, 1);
  // The right button gives no click either; in these runs only a left press and release inside the
  // control does.
  SimulateMouse(Control, tmUp, mbRight, {ssRight}, 1, 1);
  EXPECT_EQ(Take(), (Strings{"down 0 left 1,1", "up 0 25,1", "down 1 right 1,1", "up 1 1,1"}));
}

TEST_F(InputFixture, TheMouseOverAnEditBoxReachesTheEditAndNotItsParent) {
  TEdit& Edit = *Place<TEdit>(0);
  Listen(Edit);
  // The form listens as well, so any entry it made would appear; only the edit's three do.
  Listen(*Form);
  SimulateMouse(Edit, tmDown, mbLeft, {}, 2, 2);
  SimulateMouse(Edit, tmUp, mbLeft, {ssLeft}, 2, 2);
  EXPECT_EQ(Take(), (Strings{"down 0 left 2,2", "click", "up 0 2,2"}));
}

TEST_F(InputFixture, TheWheelTriesUpOrDownUnlessHandledAndOtherwiseGoesToTheParent) {
  TBevel& Control = *Place<TBevel>(0);
  bool HandleTurn = false;
  Control.SetOnMouseWheel([&](TObject*, TShiftState S, int32_t Delta, TPoint Pos, bool& Handled) {
    Log.push_back("wheel " + std::to_string(Delta) + Describe(S) + At(Pos.X, Pos.Y));
    // HandleTurn decides whether the general wheel handler takes the turn. When it does not, a
    // positive delta tries OnMouseWheelUp and a negative one tries OnMouseWheelDown.
    Handled = HandleTurn;
  });
  Control.SetOnMouseWheelUp([&](TObject*, TShiftState, TPoint, bool& Handled) {
    Log.push_back("up");
    Handled = true;
  });
  Control.SetOnMouseWheelDown([&](TObject*, TShiftState, TPoint, bool&) { Log.push_back("down"); });
  Form->SetOnMouseWheel([&](TObject*, TShiftState, int32_t, TPoint, bool& Handled) {
    Log.push_back("parent");
    Handled = true;
  });

  EXPECT_TRUE(SimulateWheel(Control, {ssCtrl}, 120, 3, 4));
  EXPECT_EQ(Take(), (Strings{"wheel 120 ctrl 3,4", "up"}));
  EXPECT_TRUE(SimulateWheel(Control, {}, -240, 3, 4));
  // The down handler leaves Handled false, so the turn goes on to the form's handler, which takes
  // it.
  EXPECT_EQ(Take(), (Strings{"wheel -240 3,4", "down", "parent"})) << "unhandled down goes to the parent";
  HandleTurn = true;
  EXPECT_TRUE(SimulateWheel(Control, {}, -120, 3, 4));
  EXPECT_EQ(Take(), (Strings{"wheel -120 3,4"}));
}

TEST_F(InputFixture, HintsShowAsToolTipsThatOnShowHintMayChange) {
  TBevel& Control = *Place<TBevel>(0);
  Form->SetHint("the form");
  EXPECT_EQ(SimulateHint(Control, 5, 6), "the form") << "no hint of its own: the parent's";

  Control.SetHint("short|long");
  // Only the part before '|' is shown as the tool tip.
  EXPECT_EQ(SimulateHint(Control, 5, 6), "short");

  THintInfo Seen;
  Control.SetOnShowHint([&](TObject*, PHintInfo Info) {
    // Seen copies the info before the handler changes it, so the checks below see the original
    // hint, control and position.
    Seen = *Info;
    Info->HintStr = "changed at " + std::to_string(Info->CursorPos.X);
  });
  EXPECT_EQ(SimulateHint(Control, 5, 6), "changed at 5");
  EXPECT_EQ(Seen.HintControl, &Control);
  EXPECT_EQ(Seen.HintStr, "short");
  EXPECT_EQ(Seen.CursorPos, Point(5, 6));

  Control.SetOnShowHint([](TObject*, PHintInfo Info) { Info->HintStr.clear(); });
  Form->SetHint("");
  // The control's hint is emptied by its handler and the form's hint is cleared too, so nothing
  // falls back and no tool tip shows.
  EXPECT_EQ(SimulateHint(Control, 5, 6), "") << "an emptied hint shows nothing";
}

// A drag object of its own, so the log can tell it apart from the source control.
struct TCarried : TDragObject {};

TEST_F(InputFixture, DragAndDropBetweenTwoControls) {
  TBevel& Source = *Place<TBevel>(0);
  TBevel& Target = *Place<TBevel>(30);
  const auto Name = [&](TObject* AObject) -> std::string {
    if (AObject == &Source) return "source";
    if (AObject == &Target) return "target";
    // Names what the handlers receive. A supplied drag object shows as "object" in place of
    // "source", and null shows as "none".
    return AObject == nullptr ? "none" : "object";
  };
  TCarried Object;
  TDragObject* Supplied = nullptr;
  Source.SetOnStartDrag([&](TObject*, TDragObject*& DragObject) {
    Log.push_back("start");
    // Leaving DragObject null makes the source control the thing dragged; a non-null object is
    // what the target receives as From.
    DragObject = Supplied;
  });
  Source.SetOnEndDrag(
      [&](TObject*, TObject* To, int32_t X, int32_t Y) { Log.push_back("end " + Name(To) + At(X, Y)); });
  Target.SetOnDragOver([&](TObject*, TObject* From, int32_t X, int32_t Y, TDragState State, bool& Accept) {
    Accept = X < 10;  // the left half only
    Log.push_back("over " + std::to_string(State) + " " + Name(From) + At(X, Y));
  });
  Target.SetOnDragDrop(
      [&](TObject*, TObject* From, int32_t X, int32_t Y) { Log.push_back("drop " + Name(From) + At(X, Y)); });

  // Sets where the simulated drag goes; BeginDrag(true) then starts at once and runs the whole
  // drag to that point.
  SimulateDragTo(Target, 5, 6);
  Source.BeginDrag(true);
  // The target sees the drag arrive, move and drop, and then the source is told where the drag
  // ended.
  EXPECT_EQ(Take(), (Strings{"start", "over 0 source 5,6", "over 2 source 5,6", "drop source 5,6",
                             "end target 5,6"}));
  EXPECT_FALSE(Source.Dragging());

  Supplied = &Object;
  SimulateDragTo(Target, 15, 6);
  Source.BeginDrag(true);
  // At x 15 the target refuses, so a third "over" with another state is logged. No drop happens,
  // and the end reports no target at 0,0.
  EXPECT_EQ(Take(), (Strings{"start", "over 0 object 15,6", "over 2 object 15,6", "over 1 object 15,6",
                             "end none 0,0"}))
      << "refused: it leaves, and nothing took the drop";

  // Started from a press, the drag waits for the mouse to move past the threshold; no click follows.
  Supplied = nullptr;
  Source.SetOnMouseDown(
      [&](TObject*, TMouseButton, TShiftState, int32_t, int32_t) { Source.BeginDrag(false, 4); });
  Source.SetOnClick([&](TObject*) { Log.push_back("click"); });
  SimulateDragTo(Target, 5, 6);
  SimulateMouse(Source, tmDown, mbLeft, {}, 1, 1);
  SimulateMouse(Source, tmMove, mbLeft, {ssLeft}, 4, 4);
  // From 1,1 to 4,4 is only 3 pixels each way, below the threshold, so nothing has started yet.
  EXPECT_TRUE(Log.empty());
  // Moving to 8,1 is 7 pixels across, past the threshold, so the drag starts and the release drops
  // it on Target.
  SimulateMouse(Source, tmMove, mbLeft, {ssLeft}, 8, 1);
  SimulateMouse(Source, tmUp, mbLeft, {ssLeft}, 8, 1);
  // The click handler would log "click", and it does not: a release that ends a drag gives no
  // click.
  EXPECT_EQ(Take(), (Strings{"start", "over 0 source 5,6", "over 2 source 5,6", "drop source 5,6",
                             "end target 5,6"}));
}

TEST_F(InputFixture, ControlsWithoutDragHandlersRefuseDrops) {
  TBevel& Source = *Place<TBevel>(0);
  TBevel& Plain = *Place<TBevel>(30);
  // Starts non-null, so a null afterwards shows that OnEndDrag ran and found no control accepting
  // the drop.
  TObject* EndedOn = &Source;
  Source.SetOnEndDrag([&](TObject*, TObject* To, int32_t, int32_t) { EndedOn = To; });
  SimulateDragTo(Plain, 5, 6);
  Source.BeginDrag(true);
  EXPECT_EQ(EndedOn, nullptr);
}

TEST(Cursor, TheShapeReachesTheWindowAndDefaultGivesItBack) {
  TForm Form(nullptr);
  TBevel& Control = *new TBevel(&Form);
  Control.SetParent(&Form);
  EXPECT_EQ(HandleCursor(Control), crDefault);
  Control.SetCursor(crHandPoint);
  EXPECT_EQ(Control.Cursor(), crHandPoint);
  EXPECT_EQ(HandleCursor(Control), crHandPoint);
  Control.SetCursor(crDefault);
  EXPECT_EQ(HandleCursor(Control), crDefault);
  // 12345 names no cursor, so the window falls back to the default one.
  Control.SetCursor(12345);  // no such cursor: the default one shows
  EXPECT_EQ(HandleCursor(Control), crDefault);
}

}  // namespace
