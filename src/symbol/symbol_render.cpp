/*
 * Builds the linked lists of a symbol's rendering. Each node is allocated on the heap and appended
 * at a tail pointer that the caller keeps, so each append takes constant time no matter how long
 * the list is.
 */
#include "symbol_render.h"

#include <cstring>
#include <memory>

// WIDTH is stored in the width field and LENGTH in length, though the field order differs from the
// argument order; next starts out null.
bc_render_line* RENDER_PLOT_CREATE_LINE(float X, float Y, float WIDTH, float LENGTH) {
  return new bc_render_line{X, Y, LENGTH, WIDTH, nullptr};
}

// Appends through the caller's tail pointer; an empty tail makes the node the list head.
template <typename Node>
static void append(Node*& head, Node* node, Node*& last) {
  if (last != nullptr)
    last->next = node;
  else
    head = node;
  last = node;
}

int32_t RENDER_PLOT_ADD_LINE(bc_symbol* SYMBOL, bc_render_line* LINE, bc_render_line*& LAST_LINE) {
  append(SYMBOL->rendered->lines, LINE, LAST_LINE);
  return 1;
}

int32_t RENDER_PLOT_ADD_STRING(bc_symbol* SYMBOL, const uint8_t* TEXT, float X, float Y, float FSIZE,
                               float WIDTH, bc_render_string*& LAST_STRING) {
  const auto length = static_cast<int32_t>(std::strlen(reinterpret_cast<const char*>(TEXT)));
  // The copy stays owned by the unique_ptr until the node holds it, so if allocating the node
  // throws, the copy is freed.
  std::unique_ptr<uint8_t[]> copy(new uint8_t[length + 1]);
  std::memcpy(copy.get(), TEXT, length + 1);
  auto* node = new bc_render_string{X, Y, FSIZE, WIDTH, length, copy.get(), nullptr};
  copy.release();
  append(SYMBOL->rendered->strings, node, LAST_STRING);
  return 1;
}
