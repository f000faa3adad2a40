/*
 * Checks colour conversion and basic font behaviour. ColorToRGB keeps the low 24 bits of plain
 * colours and turns system colours into real ones, and IdentToColor looks colour names up. A TFont
 * converts between Height in pixels and Size in points at its PixelsPerInch, and GetFontData on
 * the font's handle shows what the window system really selected.
 */
#include <gtest/gtest.h>

#include "forms.h"
#include "graphics.h"

TEST(Color, ColorToRGBMasksPlainColoursAndResolvesSystemColours) {
  EXPECT_EQ(ColorToRGB(clRed), 0x0000FF);
  // The top byte of a plain colour is dropped, so 0x12345678 becomes 0x345678.
  EXPECT_EQ(ColorToRGB(0x12345678), 0x345678);
  EXPECT_EQ(ColorToRGB(clDefault), 0);
  for (const TColor System : {clBtnFace, clWindow, clWindowText, clHighlight, clForm}) {
    const TColor Rgb = ColorToRGB(System);
    EXPECT_EQ(Rgb & ~0xFFFFFF, 0) << std::hex << System;
  }
  EXPECT_NE(ColorToRGB(clWindow), ColorToRGB(clWindowText));
}

TEST(Color, IdentToColorKnowsNamesAndRejectsOthers) {
  TColor Color = 0;
  ASSERT_TRUE(IdentToColor("clBtnFace", Color));
  EXPECT_EQ(Color, clBtnFace);
  ASSERT_TRUE(IdentToColor("clWhite", Color));
  EXPECT_EQ(Color, clWhite);
  EXPECT_FALSE(IdentToColor("clNoSuchColour", Color));
}

TEST(Font, DefaultFontIsNamedDefaultWithSizeZeroAndSelectsTheSystemFont) {
  TFont Font;
  EXPECT_EQ(Font.Name(), "default");
  EXPECT_EQ(Font.Size(), 0);
  EXPECT_EQ(Font.Height(), 0);
  EXPECT_EQ(Font.PixelsPerInch(), Screen.PixelsPerInch());
  const TFontData Data = GetFontData(Font.Reference().Handle);
  // A size of 0 selects the system font, which reports a negative character height and a real face
  // name in place of "default".
  EXPECT_LT(Data.Height, 0);
  EXPECT_FALSE(Data.Name.empty());
  EXPECT_NE(Data.Name, "default");
  EXPECT_LE(Data.Name.size(), 31u);
}

TEST(Font, ExplicitHeightIsPixelsAndSizeIsPoints) {
  Screen.SetPixelsPerInch(96);
  TFont Font;
  Font.SetHeight(-24);
  EXPECT_EQ(GetFontData(Font.Reference().Handle).Height, -24);
  // 24 pixels at 96 per inch are 24 * 72 / 96 = 18 points. Going back, 12 points are 12 * 96 / 72
  // = 16 pixels, stored as -16, and at 192 per inch they are 32.
  EXPECT_EQ(Font.Size(), 18);  // at 96 pixels per inch
  Font.SetSize(12);
  EXPECT_EQ(Font.Height(), -16);
  EXPECT_EQ(GetFontData(Font.Reference().Handle).Height, -16);
  Font.SetPixelsPerInch(192);
  Font.SetSize(12);
  EXPECT_EQ(Font.Height(), -32);
}

TEST(Font, ChangesNotifyOnceAndUnchangedAssignmentsNotAtAll) {
  TFont Font;
  int Changes = 0;
  Font.SetOnChange([&](TObject*) { ++Changes; });
  Font.SetHeight(-20);
  Font.SetHeight(-20);
  EXPECT_EQ(Changes, 1);
  TFont Other;
  Other.SetHeight(-20);
  // Assigning an equal font fires no OnChange; only the style difference at the second Assign
  // does.
  Font.Assign(Other);
  EXPECT_EQ(Changes, 1);
  Other.SetStyle({fsBold});
  Font.Assign(Other);
  EXPECT_EQ(Changes, 2);
  EXPECT_TRUE(Font.Style().Contains(fsBold));
}

TEST(Font, MenuFontNamesARealFace) {
  EXPECT_FALSE(Screen.MenuFont().Name().empty());
  EXPECT_NE(Screen.MenuFont().Name(), "default");
}
