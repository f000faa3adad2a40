// Runs QR_CODE on one of the benchmark inputs a number of times, as the benchmark calls it,
// for a profiler:  valgrind --tool=callgrind qr_profile <input 0..6> [count]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_inputs.h"
#include "symbol_basic.h"
#include "symbol_qr.h"

int main(int argc, char** argv) {
  const auto inputs = bench::Inputs();
  const size_t index = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 0;
  const int count = argc > 2 ? std::atoi(argv[2]) : 100;
  if (index >= inputs.size()) {
    std::fprintf(stderr, "usage: qr_profile <input 0..%zu> [count]\n", inputs.size() - 1);
    return 2;
  }
  const bench::Input& input = inputs[index];
  int32_t status = 0;
  for (int i = 0; i < count; i++) {
    bc_symbol* symbol = SYMBOL_CREATE();
    symbol->option_1 = input.level;
    status |= QR_CODE(symbol, reinterpret_cast<const uint8_t*>(input.data.data()),
                      static_cast<int32_t>(input.data.size()));
    SYMBOL_DELETE(symbol);
  }
  std::printf("%s: %d calls, status %d\n", input.label.c_str(), count, status);
  return status;
}
