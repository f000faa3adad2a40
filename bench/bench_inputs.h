// The inputs every encoder is measured on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// How the peers are asked: byte data through their 8-bit calls, digits through their
// automatic segmentation (which finds the numeric mode).
enum class PeerCall { Bytes, Text };

struct Input {
  std::string label;
  std::string data;
  int32_t level;  // option_1: 1 = L .. 4 = H
  PeerCall call;
};

// A text of the setup window's kind: ip|project|user|password.
inline const std::string kSetupText = "203.0.113.45|MyProject|sa|P@ssw0rd!2024";

// Deterministic filler: characters first .. first + span - 1 from a small linear
// congruential generator.
inline std::string Filler(size_t length, char first, int span) {
  std::string text(length, first);
  uint32_t state = 20240601u;
  for (char& c : text) {
    state = state * 1664525u + 1013904223u;
    c = static_cast<char>(first + (state >> 16) % span);
  }
  return text;
}

inline std::vector<Input> Inputs() {
  constexpr int32_t L = 1;
  constexpr int32_t H = 4;
  return {
      {"39-byte setup text, L", kSetupText, L, PeerCall::Bytes},
      {"39-byte setup text, H", kSetupText, H, PeerCall::Bytes},
      {"300 lower-case bytes, L", Filler(300, 'a', 26), L, PeerCall::Bytes},
      {"300 lower-case bytes, H", Filler(300, 'a', 26), H, PeerCall::Bytes},
      {"2,953 lower-case bytes, L", Filler(2953, 'a', 26), L, PeerCall::Bytes},
      {"1,273 lower-case bytes, H", Filler(1273, 'a', 26), H, PeerCall::Bytes},
      {"7,089 digits, L", Filler(7089, '0', 10), L, PeerCall::Text},
  };
}

}  // namespace bench
