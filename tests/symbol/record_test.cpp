// The symbol record: creation defaults, module bits, GetText, the text helpers, release, and
// the rendering list builders.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <set>
#include <string>
#include <utility>

#include "alloc_counter.h"
#include "symbol_render.h"
#include "symbol_support.h"

namespace {

TEST(SymbolCreate, FillsTheDefaults) {
  SymbolPtr symbol(SYMBOL_CREATE());
  ASSERT_NE(symbol, nullptr);
  const bc_symbol& s = *symbol;
  EXPECT_EQ(s.symbology, BARCODE_CODE128);
  EXPECT_EQ(s.height, 0);
  EXPECT_EQ(s.whitespace_width, 0);
  EXPECT_EQ(s.border_width, 0);
  EXPECT_EQ(s.output_options, 0);
  EXPECT_STREQ(s.fgcolour.data(), "000000");
  EXPECT_STREQ(s.bgcolour.data(), "ffffff");
  EXPECT_STREQ(s.outfile, "");
  EXPECT_EQ(s.scale, 1.0f);
  EXPECT_EQ(s.option_1, -1);
  EXPECT_EQ(s.option_2, 0);
  EXPECT_EQ(s.option_3, 928);
  EXPECT_EQ(s.option, 0);
  EXPECT_EQ(s.show_hrt, 1);
  EXPECT_EQ(s.input_mode, DATA_MODE);
  EXPECT_EQ(s.text[0], 0);
  EXPECT_EQ(s.rows, 0);
  EXPECT_EQ(s.width, 0);
  EXPECT_STREQ(s.primary, "");
  EXPECT_TRUE(MatrixIsClear(s));
  for (int32_t h : s.row_height) EXPECT_EQ(h, 0);
  EXPECT_STREQ(s.errtxt, "");
  EXPECT_EQ(s.bitmap, nullptr);
  EXPECT_EQ(s.bitmap_width, 0);
  EXPECT_EQ(s.bitmap_height, 0);
  EXPECT_EQ(s.rendered, nullptr);
  EXPECT_EQ(s.font_height, 0);
  EXPECT_EQ(s.GetText(), "");
}

// Column 177 is the highest index in the 178-wide grid: byte 177 / 8 = 22, bit 177 % 8 = 1, so the
// byte reads 0x02.
TEST(ModuleBits, LastModuleIsBitOneOfByteTwentyTwo) {
  SymbolPtr symbol(SYMBOL_CREATE());
  SET_MODULE(symbol.get(), 177, 177);
  EXPECT_EQ(symbol->encoded_data[177][22], 0x02);
  EXPECT_TRUE(MODULE_IS_SET(symbol.get(), 177, 177));
  // The neighbours in the same row and in the same column stay clear, so the bit does not spill
  // into them.
  EXPECT_FALSE(MODULE_IS_SET(symbol.get(), 177, 176));
  EXPECT_FALSE(MODULE_IS_SET(symbol.get(), 176, 177));
}

TEST(ModuleBits, ColumnXIsBitXMod8OfByteXDiv8) {
  struct Case {
    int row, column, byte;
    uint8_t value;
  };
  // The row never affects which byte is chosen: column 13 gives byte 1, bit 5 (0x20), and column
  // 170 gives byte 21, bit 2 (0x04).
  for (const Case& c : {Case{0, 0, 0, 0x01}, Case{3, 7, 0, 0x80}, Case{5, 8, 1, 0x01}, Case{9, 13, 1, 0x20},
                        Case{100, 170, 21, 0x04}}) {
    SymbolPtr symbol(SYMBOL_CREATE());
    SET_MODULE(symbol.get(), c.row, c.column);
    EXPECT_EQ(symbol->encoded_data[c.row][c.byte], c.value) << c.row << "," << c.column;
    // Each case starts from a fresh record, so exactly one non-zero byte in the whole matrix shows
    // that no other byte was touched.
    int set_bytes = 0;
    for (const auto& row : symbol->encoded_data)
      for (uint8_t b : row) set_bytes += b != 0;
    EXPECT_EQ(set_bytes, 1);
  }
}

TEST(ModuleBits, SettingIsAnOrAndReadsBackExactly) {
  // The seed is fixed and printed on failure so that a run can be repeated; the 3000 draws may
  // repeat a coordinate, and the set keeps each distinct one once.
  const unsigned seed = 20240611;
  std::mt19937 random(seed);
  SymbolPtr symbol(SYMBOL_CREATE());
  std::set<std::pair<int, int>> expected;
  for (int n = 0; n < 3000; ++n) {
    const int r = static_cast<int>(random() % 178), c = static_cast<int>(random() % 178);
    SET_MODULE(symbol.get(), r, c);
    expected.emplace(r, c);
  }
  // A copy of the whole record taken by value is compared afterwards, so setting a module a second
  // time must leave its byte unchanged rather than toggling it.
  bc_symbol before = *symbol;
  for (const auto& [r, c] : expected) SET_MODULE(symbol.get(), r, c);  // already set: no change
  EXPECT_EQ(std::memcmp(before.encoded_data, symbol->encoded_data, sizeof before.encoded_data), 0);
  // All 178 x 178 = 31684 cells are checked, so no module outside the expected set may read as
  // set; ASSERT stops at the first mismatch.
  for (int r = 0; r < 178; ++r)
    for (int c = 0; c < 178; ++c)
      ASSERT_EQ(MODULE_IS_SET(symbol.get(), r, c), expected.count({r, c}) == 1) << "seed " << seed;
}

TEST(GetText, StopsAtTheFirstNulOrTakesAll128Bytes) {
  SymbolPtr symbol(SYMBOL_CREATE());
  // The eight copied bytes include the NUL after "def", but GetText stops at the first NUL and
  // gives "abc".
  std::memcpy(symbol->text, "abc\0def", 8);
  EXPECT_EQ(symbol->GetText(), "abc");
  symbol->text[0] = 0;
  EXPECT_EQ(symbol->GetText(), "");
  // With no NUL anywhere, the result is bounded by the array itself and holds all 128 bytes.
  std::memset(symbol->text, 'x', sizeof symbol->text);
  EXPECT_EQ(symbol->GetText(), std::string(128, 'x'));
}

TEST(TextHelpers, PosnIsZeroForTheFirstCharacterAndForAMissingOne) {
  // POSN gives 0 both for a match at index 0 and for a missing character, so its result cannot
  // tell the two apart; an empty string also gives 0.
  EXPECT_EQ(POSN("hello", 'h'), 0);
  EXPECT_EQ(POSN("hello", 'z'), 0);
  EXPECT_EQ(POSN("hello", 'l'), 2);
  EXPECT_EQ(POSN("hello", 'o'), 4);
  EXPECT_EQ(POSN("", 'a'), 0);
}

TEST(TextHelpers, ConcatStrcpyStrlen) {
  char buffer[16] = "ab";
  CONCAT(buffer, 'c');
  EXPECT_STREQ(buffer, "abc");
  CONCAT(buffer, "de");
  EXPECT_STREQ(buffer, "abcde");
  // The forms given 15 work within the 16-byte buffer, and STRLEN with the same bound counts the
  // six characters.
  CONCAT(buffer, 15, "f");
  EXPECT_STREQ(buffer, "abcdef");
  EXPECT_EQ(STRLEN(buffer, 15), 6);
  STRCPY(buffer, "xy");
  EXPECT_STREQ(buffer, "xy");
  STRCPY(buffer, 15, "");
  EXPECT_EQ(STRLEN(buffer, 15), 0);
}

// ---- Rendering lists ----------------------------------------------------------------------

TEST(RenderLists, CreateLineTakesWidthBeforeLength) {
  bc_render_line* line = RENDER_PLOT_CREATE_LINE(1, 2, 3, 4);
  EXPECT_EQ(line->x, 1);
  EXPECT_EQ(line->y, 2);
  EXPECT_EQ(line->width, 3);
  EXPECT_EQ(line->length, 4);
  EXPECT_EQ(line->next, nullptr);
  // The node is on no list, so the test frees it itself.
  delete line;
}

TEST(RenderLists, AppendsInOrderThroughTheLastNodePointer) {
  SymbolPtr symbol(SYMBOL_CREATE());
  // The rendering must exist before any append; these tests create an empty one themselves.
  symbol->rendered = new bc_render{};
  bc_render_line* last = nullptr;
  bc_render_line* nodes[3];
  for (int i = 0; i < 3; ++i) {
    nodes[i] = RENDER_PLOT_CREATE_LINE(static_cast<float>(i), 0, 1, 1);
    // last starts null, so the first append sets the head; each append returns 1 and moves last to
    // the new node.
    EXPECT_EQ(RENDER_PLOT_ADD_LINE(symbol.get(), nodes[i], last), 1);
    EXPECT_EQ(last, nodes[i]);
  }
  EXPECT_EQ(symbol->rendered->lines, nodes[0]);
  EXPECT_EQ(nodes[0]->next, nodes[1]);
  EXPECT_EQ(nodes[1]->next, nodes[2]);
  EXPECT_EQ(nodes[2]->next, nullptr);
}

// An append touches the head (no last node) or the last node's next, and the last-node pointer;
// never the new line's own next. Without a last node the line replaces whatever head the list
// had: it is not put in front of it.
TEST(RenderLists, AppendTouchesOnlyTheHeadOrTheLastNode) {
  struct Case {
    const char* name;
    bool list_has_lines;
    bool from_tail;
  };
  for (const Case& c : {Case{"EmptyList", false, false}, Case{"ListWithLinesNoLastNode", true, false},
                        Case{"ListWithLinesFromTheTail", true, true}}) {
    SCOPED_TRACE(c.name);
    SymbolPtr symbol(SYMBOL_CREATE());
    symbol->rendered = new bc_render{};
    bc_render_line* last = nullptr;
    bc_render_line* old_head = RENDER_PLOT_CREATE_LINE(0, 0, 1, 1);
    if (c.list_has_lines) RENDER_PLOT_ADD_LINE(symbol.get(), old_head, last);
    // Forgetting the tail after the old head was added makes the next append take the head path.
    if (!c.from_tail) last = nullptr;

    bc_render_line* line = RENDER_PLOT_CREATE_LINE(1, 0, 1, 1);
    // The new line's own next pointer must come through the append unchanged.
    bc_render_line* own_next = RENDER_PLOT_CREATE_LINE(2, 0, 1, 1);  // the caller's, left in place
    line->next = own_next;
    EXPECT_EQ(RENDER_PLOT_ADD_LINE(symbol.get(), line, last), 1);

    EXPECT_EQ(last, line);
    EXPECT_EQ(line->next, own_next);
    EXPECT_EQ(symbol->rendered->lines, c.from_tail ? old_head : line);
    EXPECT_EQ(old_head->next, c.from_tail ? line : nullptr);
    // Here old_head was either never appended or was replaced as head, so the test frees it; in
    // the tail case the symbol's list still holds it.
    if (!c.from_tail) delete old_head;  // no longer on the list
  }
}

TEST(RenderLists, StringNodeOwnsACopyOfTheText) {
  SymbolPtr symbol(SYMBOL_CREATE());
  symbol->rendered = new bc_render{};
  bc_render_string* last = nullptr;
  uint8_t text[] = "abc";
  EXPECT_EQ(RENDER_PLOT_ADD_STRING(symbol.get(), text, 5, 6, 7, 8, last), 1);
  // The caller's buffer changes after the append, so the node's "abc" proves that it holds its own
  // copy.
  text[0] = 'z';
  bc_render_string* node = symbol->rendered->strings;
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(last, node);
  EXPECT_EQ(node->x, 5);
  EXPECT_EQ(node->y, 6);
  EXPECT_EQ(node->fsize, 7);
  EXPECT_EQ(node->width, 8);
  // The length is the text's byte count without its terminator.
  EXPECT_EQ(node->length, 3);
  EXPECT_NE(node->text, text);
  EXPECT_STREQ(reinterpret_cast<const char*>(node->text), "abc");
  EXPECT_EQ(node->next, nullptr);

  const uint8_t empty[] = "";
  // An empty text still gives a node, with length 0 and a terminated one-byte copy, linked after
  // the first node through last.
  EXPECT_EQ(RENDER_PLOT_ADD_STRING(symbol.get(), empty, 0, 0, 0, 0, last), 1);
  EXPECT_EQ(node->next, last);
  EXPECT_EQ(last->length, 0);
  EXPECT_EQ(last->text[0], 0);
}

// ---- Release --------------------------------------------------------------------------------

TEST(SymbolDelete, GivesBackTheRecordWithoutARendering) {
  // The mark records the allocation count here, and Balanced holds only when everything allocated
  // since has been freed.
  AllocationMark before;
  bc_symbol* symbol = SYMBOL_CREATE();
  SYMBOL_DELETE(symbol);
  EXPECT_TRUE(before.Balanced());

  symbol = SYMBOL_CREATE();
  // A bitmap allocated with new[] must be freed by SYMBOL_DELETE for the count to balance.
  symbol->bitmap = new uint8_t[64];
  SYMBOL_DELETE(symbol);
  EXPECT_TRUE(before.Balanced());
}

TEST(SymbolDelete, GivesBackTheRenderingWithEveryNodeAndTextCopy) {
  const uint8_t text[] = "label";
  AllocationMark before;

  bc_symbol* symbol = SYMBOL_CREATE();
  // A rendering whose lists are all empty is freed as well.
  symbol->rendered = new bc_render{};  // empty lists
  SYMBOL_DELETE(symbol);
  EXPECT_TRUE(before.Balanced());

  symbol = SYMBOL_CREATE();
  symbol->rendered = new bc_render{};
  bc_render_line* last_line = nullptr;
  // Five line nodes and three string nodes, each with its own text copy, make the lists longer
  // than one node.
  for (int i = 0; i < 5; ++i) RENDER_PLOT_ADD_LINE(symbol, RENDER_PLOT_CREATE_LINE(0, 0, 1, 1), last_line);
  bc_render_string* last_string = nullptr;
  for (int i = 0; i < 3; ++i) RENDER_PLOT_ADD_STRING(symbol, text, 0, 0, 0, 0, last_string);
  // The ring and hexagon lists each have two nodes, the second value-initialised, so a balanced
  // count shows that every list is walked to its end.
  symbol->rendered->rings = new bc_render_ring{1, 2, 3, 4, new bc_render_ring{}};
  symbol->rendered->hexagons = new bc_render_hexagon{1, 2, new bc_render_hexagon{}};
  symbol->bitmap = new uint8_t[16];
  SYMBOL_DELETE(symbol);
  EXPECT_TRUE(before.Balanced());
}

}  // namespace
