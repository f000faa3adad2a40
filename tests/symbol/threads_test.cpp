// Encodings on different threads at once, each on its own record, give the symbols that one
// thread gives.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "symbol_support.h"

namespace {

struct Request {
  std::string input;
  int32_t input_mode;
  int32_t option_1;
};

// Small and large symbols at every level, one to dozens of error-correction blocks, in byte and
// Kanji data, so that threads code blocks of different lengths side by side.
std::vector<Request> Requests() {
  const std::pair<std::string, int32_t> inputs[] = {{"a", DATA_MODE},
                                                    {"HELLO WORLD 0123456789", DATA_MODE},
                                                    {Repeat('q', 40), DATA_MODE},
                                                    {Repeat('q', 300), DATA_MODE},
                                                    {Repeat('7', 2000), DATA_MODE},
                                                    {"\xE6\xBC\xA2\xE5\xAD\x97 kanji", UNICODE_MODE}};
  std::vector<Request> requests;
  for (const auto& [input, input_mode] : inputs)
    for (int32_t level : {LEVEL_L, LEVEL_M, LEVEL_Q, LEVEL_H}) requests.push_back({input, input_mode, level});
  return requests;
}

struct Outcome {
  int32_t status;
  bc_symbol record;
};

Outcome EncodeOnce(const Request& request) {
  SymbolPtr symbol = NewSymbol(request.option_1, 0, request.input_mode);
  Outcome out;
  out.status = Encode(symbol.get(), request.input);
  std::memcpy(&out.record, symbol.get(), sizeof out.record);
  return out;
}

bool SameSymbol(const Outcome& a, const Outcome& b) {
  return a.status == b.status && a.record.rows == b.record.rows && a.record.width == b.record.width &&
         std::memcmp(a.record.encoded_data, b.record.encoded_data, sizeof a.record.encoded_data) == 0;
}

TEST(Threads, FourThreadsEncodeWhatOneThreadEncodes) {
  const std::vector<Request> requests = Requests();
  std::vector<Outcome> expected;
  for (const Request& request : requests) {
    expected.push_back(EncodeOnce(request));
    ASSERT_EQ(expected.back().status, 0) << expected.back().record.errtxt;
  }

  constexpr int kThreads = 4;
  constexpr int kRounds = 2;
  std::vector<std::vector<int>> differing(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      // Each thread starts elsewhere in the list, so different sizes are coded at the same time.
      const size_t n = requests.size();
      for (size_t k = 0; k < kRounds * n; ++k) {
        const size_t i = (k + t * n / kThreads) % n;
        if (!SameSymbol(EncodeOnce(requests[i]), expected[i])) differing[t].push_back(static_cast<int>(i));
      }
    });
  }
  for (std::thread& thread : threads) thread.join();

  for (int t = 0; t < kThreads; ++t)
    EXPECT_TRUE(differing[t].empty())
        << "thread " << t << " differs on requests " << testing::PrintToString(differing[t]);
}

}  // namespace
