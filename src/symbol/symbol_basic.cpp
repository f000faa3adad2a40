/*
 * Builds the symbol record with its defaults, and releases it together with its bitmap and
 * rendering lists; GetText reads the record's text field up to its first NUL.
 */
#include "symbol_basic.h"

#include <cstring>
#include <new>

bc_symbol* SYMBOL_CREATE() {
  auto* symbol = new (std::nothrow) bc_symbol;
  if (symbol == nullptr) return nullptr;
  // Every byte is zeroed first, so any field not set below starts at zero.
  std::memset(symbol, 0, sizeof *symbol);
  symbol->symbology = BARCODE_CODE128;
  // Copies seven bytes: six hex digits and their NUL.
  std::memcpy(symbol->fgcolour.data(), "000000", 7);
  std::memcpy(symbol->bgcolour.data(), "ffffff", 7);
  symbol->scale = 1.0f;
  symbol->option_1 = -1;
  symbol->option_2 = 0;
  symbol->option_3 = 928;
  symbol->show_hrt = 1;
  symbol->input_mode = DATA_MODE;
  return symbol;
}

namespace {

// Frees a singly linked list from its head, reading each node's next before the node goes.
template <typename Node, typename Release>
void release_list(Node* node, Release release) {
  while (node != nullptr) {
    Node* next = node->next;
    release(node);
    node = next;
  }
}

}  // namespace

void SYMBOL_DELETE(bc_symbol* symbol) {
  delete[] symbol->bitmap;
  if (bc_render* render = symbol->rendered) {
    release_list(render->lines, [](bc_render_line* n) { delete n; });
    release_list(render->hexagons, [](bc_render_hexagon* n) { delete n; });
    release_list(render->rings, [](bc_render_ring* n) { delete n; });
    release_list(render->strings, [](bc_render_string* n) {
      // Each string node owns its text array, which must go before the node does.
      delete[] n->text;
      delete n;
    });
    delete render;
  }
  delete symbol;
}

std::string bc_symbol::GetText() const {
  const void* nul = std::memchr(text, 0, sizeof text);
  // With no NUL in the field, the whole field is taken as the length.
  const size_t length = nul ? static_cast<const uint8_t*>(nul) - text : sizeof text;
  return std::string(reinterpret_cast<const char*>(text), length);
}
