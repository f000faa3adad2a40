// What the user meets with the mouse: the cursor shape over a control.
#include <gtest/gtest.h>

#include "extctrls.h"
#include "forms.h"
#include "testing.h"

namespace {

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
  Control.SetCursor(12345);  // no such cursor: the default one shows
  EXPECT_EQ(HandleCursor(Control), crDefault);
}

}  // namespace
