// QR_CODE against libqrencode and qrcodegen on the same inputs, in one run and one process.
//
// Every row encodes one input at one requested level. Ours is called as the barcode control
// calls it: a fresh record from SYMBOL_CREATE with option_1 set to the level, QR_CODE, then
// SYMBOL_DELETE, all inside the timing. The peers are called through their public APIs at
// the level our symbol carries, with automatic mask choice; their symbols are freed inside
// the timing too. At start-up every peer's symbol is read back (version from its size, level
// from its format information) and compared with ours: a peer that picks another version on
// its own is forced to ours, and a row whose peer still differs does not count.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <qrencode.h>
#include <qrcodegen.hpp>

#include "bench_inputs.h"
#include "ratio_table.h"
#include "symbol_basic.h"
#include "symbol_facts.h"
#include "symbol_helper.h"
#include "symbol_qr.h"

namespace {

using qrcodegen::QrCode;
using qrcodegen::QrSegment;

using bench::Input;
using bench::Inputs;
using bench::PeerCall;

// ---- ours ----

bench::SymbolFacts FactsOfOurs(const bc_symbol* symbol) {
  // The lambda passes the callback's (x, y) to MODULE_IS_SET as (y, x); ReadSymbolFacts walks
  // width by width modules.
  return bench::ReadSymbolFacts(symbol->width,
                                [symbol](int32_t x, int32_t y) { return MODULE_IS_SET(symbol, y, x); });
}

// Status goes back through the reference; facts are read only when QR_CODE returns 0, so a failing
// input yields empty facts and PrepareRow rejects the row on the nonzero status.
bench::SymbolFacts EncodeOursOnce(const Input& input, int32_t& status) {
  bc_symbol* symbol = SYMBOL_CREATE();
  symbol->option_1 = input.level;
  status = QR_CODE(symbol, reinterpret_cast<const uint8_t*>(input.data.data()),
                   static_cast<int32_t>(input.data.size()));
  const bench::SymbolFacts facts = status == 0 ? FactsOfOurs(symbol) : bench::SymbolFacts{};
  // The symbol is deleted only after FactsOfOurs has read it, because the lambda holds the raw
  // pointer.
  SYMBOL_DELETE(symbol);
  return facts;
}

// Source pointer and length are taken once, outside the loop, so each iteration times only create,
// encode and delete.
void BM_Ours(benchmark::State& state, const Input& input) {
  const auto* source = reinterpret_cast<const uint8_t*>(input.data.data());
  const auto length = static_cast<int32_t>(input.data.size());
  for (auto _ : state) {
    bc_symbol* symbol = SYMBOL_CREATE();
    symbol->option_1 = input.level;
    benchmark::DoNotOptimize(QR_CODE(symbol, source, length));
    // Reading the first encoded row keeps the encoder's output observed, so the call cannot be
    // optimised away.
    benchmark::DoNotOptimize(symbol->encoded_data[0][0]);
    SYMBOL_DELETE(symbol);
  }
}

// ---- libqrencode ----

QRecLevel QrencodeLevel(int32_t level) {
  // Level must be 1 to 4 (L to H); the value is used directly as a table index after subtracting
  // 1.
  static constexpr QRecLevel kLevels[4] = {QR_ECLEVEL_L, QR_ECLEVEL_M, QR_ECLEVEL_Q, QR_ECLEVEL_H};
  return kLevels[level - 1];
}

// Text inputs go through QRcode_encodeString with the 8-bit hint and case sensitivity on, so
// libqrencode splits the digits into its own segments; Bytes inputs are one 8-bit run. Version 0
// lets the library pick the smallest version that fits.
QRcode* QrencodeEncode(const Input& input, int version, int32_t level) {
  if (input.call == PeerCall::Text)
    return QRcode_encodeString(input.data.c_str(), version, QrencodeLevel(level), QR_MODE_8, 1);
  return QRcode_encodeData(static_cast<int>(input.data.size()),
                           reinterpret_cast<const unsigned char*>(input.data.data()), version,
                           QrencodeLevel(level));
}

// libqrencode stores width by width bytes row by row, and bit 0 of each byte is the dark flag.
bench::SymbolFacts FactsOfQrencode(const QRcode* code) {
  return bench::ReadSymbolFacts(
      code->width, [code](int32_t x, int32_t y) { return (code->data[y * code->width + x] & 1) != 0; });
}

// Version and level are fixed at registration by PrepareRow, so every iteration makes the symbol
// that was checked at start-up.
void BM_Qrencode(benchmark::State& state, const Input& input, int version, int32_t level) {
  for (auto _ : state) {
    QRcode* code = QrencodeEncode(input, version, level);
    benchmark::DoNotOptimize(code->data[0]);
    QRcode_free(code);
  }
}

// ---- qrcodegen ----

QrCode::Ecc QrcodegenLevel(int32_t level) {
  // Same 1 to 4 rule as QrencodeLevel; both tables keep the L, M, Q, H order.
  static constexpr QrCode::Ecc kLevels[4] = {QrCode::Ecc::LOW, QrCode::Ecc::MEDIUM, QrCode::Ecc::QUARTILE,
                                             QrCode::Ecc::HIGH};
  return kLevels[level - 1];
}

// Bytes are passed in ready-made so byte-mode timing leaves out the copy. The -1 asks for
// automatic mask choice and false turns boostEcl off, so the level stays the one requested.
QrCode QrcodegenEncode(const Input& input, const std::vector<uint8_t>& bytes, int min_version,
                       int max_version, int32_t level) {
  const std::vector<QrSegment> segments = input.call == PeerCall::Text
                                              ? QrSegment::makeSegments(input.data.c_str())
                                              : std::vector<QrSegment>{QrSegment::makeBytes(bytes)};
  return QrCode::encodeSegments(segments, QrcodegenLevel(level), min_version, max_version, -1, false);
}

bench::SymbolFacts FactsOfQrcodegen(const QrCode& code) {
  return bench::ReadSymbolFacts(code.getSize(),
                                [&code](int32_t x, int32_t y) { return code.getModule(x, y); });
}

void BM_Qrcodegen(benchmark::State& state, const Input& input, int min_version, int max_version,
                  int32_t level) {
  // The copy is made once, outside the timed loop.
  const std::vector<uint8_t> bytes(input.data.begin(), input.data.end());
  for (auto _ : state) {
    QrCode code = QrcodegenEncode(input, bytes, min_version, max_version, level);
    benchmark::DoNotOptimize(code.getModule(0, 0));
  }
}

// ---- start-up check and registration ----

std::string Describe(const bench::SymbolFacts& facts) {
  return "version " + std::to_string(facts.version) + " " + bench::LevelName(facts.level);
}

bool Same(const bench::SymbolFacts& a, const bench::SymbolFacts& b) {
  return a.version == b.version && a.level == b.level;
}

// Times print in microseconds, and the added "min" aggregate lets the reporter find a best time
// when only aggregates are reported.
benchmark::internal::Benchmark* Configure(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMicrosecond);
  bench::AddMinStatistic(b);
  return b;
}

// Checks the peers against ours for one input, registers its three benchmarks and returns
// its line of the ratio table.
bench::RatioRow PrepareRow(const Input& input, size_t index) {
  // The index in the tag keeps names unique even when labels repeat; the reporter keys times by
  // these names, so row.ours and row.opponents must match the registered names exactly.
  const std::string tag = "encode/" + std::to_string(index) + "/";
  bench::RatioRow row;
  row.label = input.label;
  row.ours = tag + "QR_CODE";
  // The row is met only when QR_CODE takes at most half the fastest peer's time.
  row.goal = 0.5;
  std::vector<std::string> notes;

  int32_t status = 0;
  const bench::SymbolFacts ours = EncodeOursOnce(input, status);
  std::printf("%-27s QR_CODE: status %d, %s", input.label.c_str(), status, Describe(ours).c_str());
  // On failure only ours is registered and the row has no opponents, so PrintRatioTable finds no
  // fastest time and prints "not measured".
  if (status != 0 || ours.level == 0) {
    std::printf(" -- not usable, row does not count\n");
    row.counts = false;
    row.note = "QR_CODE failed";
    Configure(benchmark::RegisterBenchmark(row.ours.c_str(), BM_Ours, input));
    return row;
  }
  // QR_CODE may carry a higher level than asked, for example asked L and got M; the peers are then
  // asked for M so that both sides encode the same error correction.
  if (ours.level != input.level) {
    std::printf(" (raised from %s)", bench::LevelName(input.level));
    notes.push_back(std::string("ours raised ") + bench::LevelName(input.level) + " to " +
                    bench::LevelName(ours.level) + ", peers asked for " + bench::LevelName(ours.level));
  }
  std::printf("\n");
  const int32_t level = ours.level;

  // libqrencode: version 0 lets it choose; a different choice is forced to ours.
  int qrencode_version = 0;
  QRcode* code = QrencodeEncode(input, qrencode_version, level);
  bench::SymbolFacts peer = code ? FactsOfQrencode(code) : bench::SymbolFacts{};
  // Only a successful symbol of another version is retried; the forced version stays in
  // qrencode_version, so BM_Qrencode encodes that same version.
  if (code && code->version != ours.version) {
    std::printf("%-27s libqrencode chose version %d on its own; forced to %d\n", "", code->version,
                ours.version);
    notes.push_back("libqrencode forced to version " + std::to_string(ours.version));
    QRcode_free(code);
    qrencode_version = ours.version;
    code = QrencodeEncode(input, qrencode_version, level);
    peer = code ? FactsOfQrencode(code) : bench::SymbolFacts{};
  }
  // The check's symbol is freed here; the benchmark encodes its own on every iteration.
  if (code) QRcode_free(code);
  std::printf("%-27s libqrencode (%s, version %d, level %s): %s\n", "",
              input.call == PeerCall::Text ? "QRcode_encodeString, QR_MODE_8 hint, case-sensitive"
                                           : "QRcode_encodeData",
              qrencode_version, bench::LevelName(level), Describe(peer).c_str());
  // A mismatch still registers all three benchmarks; the row prints with the verdict "does not
  // count".
  if (!Same(peer, ours)) {
    row.counts = false;
    notes.push_back("libqrencode gives " + Describe(peer));
  }

  // qrcodegen: versions 1 to 40 first; a different choice is pinned to ours.
  int min_version = 1;
  int max_version = 40;
  bench::SymbolFacts gen = FactsOfQrcodegen(
      QrcodegenEncode(input, {input.data.begin(), input.data.end()}, min_version, max_version, level));
  if (gen.version != ours.version) {
    std::printf("%-27s qrcodegen chose version %d on its own; pinned to %d\n", "", gen.version, ours.version);
    notes.push_back("qrcodegen pinned to version " + std::to_string(ours.version));
    // Setting min and max to the same version pins qrcodegen to that single version.
    min_version = max_version = ours.version;
    gen = FactsOfQrcodegen(
        QrcodegenEncode(input, {input.data.begin(), input.data.end()}, min_version, max_version, level));
  }
  std::printf("%-27s qrcodegen (encodeSegments of %s, versions %d..%d, mask auto, boostEcl off): %s\n", "",
              input.call == PeerCall::Text ? "makeSegments" : "makeBytes", min_version, max_version,
              Describe(gen).c_str());
  if (!Same(gen, ours)) {
    row.counts = false;
    notes.push_back("qrcodegen gives " + Describe(gen));
  }

  // Opponent names and titles must stay in the same order, because the table's columns come from
  // the titles and its cells from the names.
  row.opponents = {tag + "libqrencode", tag + "qrcodegen"};
  row.opponent_titles = {"libqrencode", "qrcodegen"};
  Configure(benchmark::RegisterBenchmark(row.ours.c_str(), BM_Ours, input));
  Configure(
      benchmark::RegisterBenchmark(row.opponents[0].c_str(), BM_Qrencode, input, qrencode_version, level));
  Configure(benchmark::RegisterBenchmark(row.opponents[1].c_str(), BM_Qrcodegen, input, min_version,
                                         max_version, level));
  // Notes are joined with "; " into the text that follows the verdict.
  for (const std::string& note : notes) row.note += (row.note.empty() ? "" : "; ") + note;
  return row;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  // Every check and registration runs here before any timing, so the check lines print ahead of
  // the benchmark output; the flush makes sure of that order.
  std::printf("Checking that every peer makes the symbol QR_CODE makes:\n");
  std::vector<bench::RatioRow> rows;
  const std::vector<Input> inputs = Inputs();
  for (size_t i = 0; i < inputs.size(); i++) rows.push_back(PrepareRow(inputs[i], i));
  std::printf("\n");
  std::fflush(stdout);

  bench::CollectingReporter reporter;
  // The reporter records best times while it prints the usual console output; the table is printed
  // only after all runs have ended.
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  bench::PrintRatioTable(reporter, rows, "QR_CODE");
  return 0;
}
