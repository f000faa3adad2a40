// The keystroke road: what one keystroke in the setup window costs once the joined text has
// changed. A TBarcodeQR of 448 x 448 pixels is given a new text of the window's kind,
// generates its symbol, renders it and is painted into a bitmap the way the layer paints a
// control on the screen (offscreen Qt).
//
// Beside it, in the same run, the baseline: a peer encodes the same text and its modules are
// painted straight into an image of the same picture size, one FillRect per dark run, with
// the same platform canvas, so both sides pay the same price per fill.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <qrencode.h>
#include <qrcodegen.hpp>

#include "bench_inputs.h"
#include "controls.h"
#include "graphics.h"
#include "ratio_table.h"
#include "symbol_facts.h"
#include "symbol_helper.h"
#include "ubarcodes.h"

namespace {

using qrcodegen::QrCode;
using qrcodegen::QrSegment;

constexpr int32_t kControlSize = 448;

// A text of the window's kind whose last four characters count the keystrokes, so that every
// iteration brings a text the control has not seen just before.
class KeystrokeTexts {
 public:
  explicit KeystrokeTexts(std::string stem) : text_(std::move(stem) + "0000") {}
  const std::string& Next() {
    counter_ = (counter_ + 1) % 10000;
    std::snprintf(digits_, sizeof digits_, "%04d", counter_);
    text_.replace(text_.size() - 4, 4, digits_);
    return text_;
  }
  const std::string& Current() const { return text_; }

 private:
  std::string text_;
  int counter_ = 0;
  char digits_[8] = {};
};

struct Road {
  std::string label;
  std::string stem;  // the text without its four counting digits
};

std::vector<Road> Roads() {
  return {
      {"39-byte setup text", bench::kSetupText.substr(0, bench::kSetupText.size() - 4)},
      {"88-byte setup text",
       "192.168.100.200|KestroTovarin_Production_DB|setup_administrator|N7#qLm2!vX9@pR4$zK8&"},
  };
}

// What the control makes of the road's text: the symbol's version and level, and the
// picture's geometry (module size f = 448 div N, a quiet zone of Margin pixels).
struct Picture {
  bench::SymbolFacts facts;
  int32_t modules = 0;
  int32_t factor = 0;
  int32_t margin = 0;
  int32_t Size() const { return factor * modules + 2 * margin; }
};

// ---- ours: the control ----

void BM_Control(benchmark::State& state, const Road& road) {
  TBarcodeQR control(nullptr);
  control.SetBounds(0, 0, kControlSize, kControlSize);
  TBitmap window;
  KeystrokeTexts texts(road.stem);
  for (auto _ : state) {
    control.SetText(texts.Next());
    PaintControlToBitmap(control, window);
    benchmark::DoNotOptimize(window.ScanLine(kControlSize / 2));
  }
}

// ---- the baseline: a peer and a direct paint ----

// One FillRect per horizontal run of dark modules, on a light background.
void PaintModules(TBitmap& image, const Picture& picture, const std::function<bool(int, int)>& is_dark) {
  TCanvas& canvas = image.Canvas();
  canvas.Brush().SetColor(clWhite);
  canvas.FillRect(0, 0, picture.Size(), picture.Size());
  canvas.Brush().SetColor(clBlack);
  const int32_t f = picture.factor;
  const int32_t m = picture.margin;
  for (int32_t y = 0; y < picture.modules; y++) {
    for (int32_t x = 0; x < picture.modules;) {
      if (!is_dark(x, y)) {
        x++;
        continue;
      }
      const int32_t start = x;
      while (x < picture.modules && is_dark(x, y)) x++;
      canvas.FillRect(m + start * f, m + y * f, m + x * f, m + (y + 1) * f);
    }
  }
}

QRecLevel QrencodeLevel(int32_t level) {
  static constexpr QRecLevel kLevels[4] = {QR_ECLEVEL_L, QR_ECLEVEL_M, QR_ECLEVEL_Q, QR_ECLEVEL_H};
  return kLevels[level - 1];
}

QrCode::Ecc QrcodegenLevel(int32_t level) {
  static constexpr QrCode::Ecc kLevels[4] = {QrCode::Ecc::LOW, QrCode::Ecc::MEDIUM, QrCode::Ecc::QUARTILE,
                                             QrCode::Ecc::HIGH};
  return kLevels[level - 1];
}

QRcode* QrencodeEncode(const std::string& text, int version, int32_t level) {
  return QRcode_encodeData(static_cast<int>(text.size()), reinterpret_cast<const unsigned char*>(text.data()),
                           version, QrencodeLevel(level));
}

QrCode QrcodegenEncode(const std::string& text, int min_version, int max_version, int32_t level) {
  const std::vector<uint8_t> bytes(text.begin(), text.end());
  return QrCode::encodeSegments({QrSegment::makeBytes(bytes)}, QrcodegenLevel(level), min_version,
                                max_version, -1, false);
}

void BM_QrencodePaint(benchmark::State& state, const Road& road, Picture picture, int version) {
  TBitmap image;
  image.SetSize(picture.Size(), picture.Size());
  KeystrokeTexts texts(road.stem);
  for (auto _ : state) {
    QRcode* code = QrencodeEncode(texts.Next(), version, picture.facts.level);
    PaintModules(image, picture, [code](int x, int y) { return (code->data[y * code->width + x] & 1) != 0; });
    QRcode_free(code);
    benchmark::DoNotOptimize(image.ScanLine(picture.Size() / 2));
  }
}

void BM_QrcodegenPaint(benchmark::State& state, const Road& road, Picture picture, int min_version,
                       int max_version) {
  TBitmap image;
  image.SetSize(picture.Size(), picture.Size());
  KeystrokeTexts texts(road.stem);
  for (auto _ : state) {
    const QrCode code = QrcodegenEncode(texts.Next(), min_version, max_version, picture.facts.level);
    PaintModules(image, picture, [&code](int x, int y) { return code.getModule(x, y); });
    benchmark::DoNotOptimize(image.ScanLine(picture.Size() / 2));
  }
}

// ---- start-up check and registration ----

std::string Describe(const bench::SymbolFacts& facts) {
  return "version " + std::to_string(facts.version) + " " + bench::LevelName(facts.level);
}

bool Same(const bench::SymbolFacts& a, const bench::SymbolFacts& b) {
  return a.version == b.version && a.level == b.level;
}

void Configure(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMicrosecond);
  bench::AddMinStatistic(b);
}

// What the control makes of the road's first text; the counting digits do not change it.
Picture ControlPicture(const Road& road) {
  TBarcodeQR control(nullptr);
  control.SetBounds(0, 0, kControlSize, kControlSize);
  control.SetText(KeystrokeTexts(road.stem).Current());
  Picture picture;
  const bc_symbol* symbol = control.Symbol();
  if (symbol == nullptr || symbol->width == 0) return picture;
  picture.facts = bench::ReadSymbolFacts(
      symbol->width, [symbol](int32_t x, int32_t y) { return MODULE_IS_SET(symbol, y, x); });
  picture.modules = symbol->width;
  picture.factor = std::max(1, kControlSize / picture.modules);
  picture.margin = control.Margin();
  return picture;
}

// Dark pixels of a bitmap, to show that both sides really paint a symbol.
int64_t DarkPixels(const TBitmap& bitmap) {
  int64_t dark = 0;
  for (int32_t y = 0; y < bitmap.Height(); y++) {
    const uint8_t* pixel = bitmap.ScanLine(y);
    for (int32_t x = 0; x < bitmap.Width(); x++, pixel += 4)
      dark += (pixel[0] + pixel[1] + pixel[2]) < 3 * 128;
  }
  return dark;
}

int64_t DarkPixelsOfControl(const Road& road) {
  TBarcodeQR control(nullptr);
  control.SetBounds(0, 0, kControlSize, kControlSize);
  control.SetText(KeystrokeTexts(road.stem).Current());
  TBitmap window;
  PaintControlToBitmap(control, window);
  return DarkPixels(window);
}

bench::RatioRow PrepareRoad(const Road& road, size_t index) {
  const std::string tag = "keystroke/" + std::to_string(index) + "/";
  bench::RatioRow row;
  row.ours = tag + "TBarcodeQR";
  row.goal = 1.5;
  std::vector<std::string> notes;

  const Picture picture = ControlPicture(road);
  row.label = road.label + " (" + std::to_string(picture.modules) + " modules, " +
              std::to_string(picture.Size()) + " px picture)";
  std::printf("%s, %zu bytes: TBarcodeQR %d x %d: %s, module %d px, margin %d, picture %d x %d\n",
              road.label.c_str(), road.stem.size() + 4, kControlSize, kControlSize,
              Describe(picture.facts).c_str(), picture.factor, picture.margin, picture.Size(),
              picture.Size());
  Configure(benchmark::RegisterBenchmark(row.ours.c_str(), BM_Control, road));
  if (picture.facts.level == 0) {
    row.counts = false;
    row.note = "the control made no symbol";
    return row;
  }
  const std::string first = KeystrokeTexts(road.stem).Current();

  int qrencode_version = 0;
  QRcode* code = QrencodeEncode(first, qrencode_version, picture.facts.level);
  if (code && code->version != picture.facts.version) {
    notes.push_back("libqrencode forced to version " + std::to_string(picture.facts.version));
    QRcode_free(code);
    qrencode_version = picture.facts.version;
    code = QrencodeEncode(first, qrencode_version, picture.facts.level);
  }
  const bench::SymbolFacts qrencode =
      code ? bench::ReadSymbolFacts(
                 code->width,
                 [code](int32_t x, int32_t y) { return (code->data[y * code->width + x] & 1) != 0; })
           : bench::SymbolFacts{};
  if (code) QRcode_free(code);
  std::printf("  baseline libqrencode (QRcode_encodeData, version %d, level %s) + paint: %s\n",
              qrencode_version, bench::LevelName(picture.facts.level), Describe(qrencode).c_str());

  int min_version = 1;
  int max_version = 40;
  if (QrcodegenEncode(first, min_version, max_version, picture.facts.level).getVersion() !=
      picture.facts.version) {
    notes.push_back("qrcodegen pinned to version " + std::to_string(picture.facts.version));
    min_version = max_version = picture.facts.version;
  }
  const QrCode gen_code = QrcodegenEncode(first, min_version, max_version, picture.facts.level);
  const bench::SymbolFacts gen = bench::ReadSymbolFacts(
      gen_code.getSize(), [&gen_code](int32_t x, int32_t y) { return gen_code.getModule(x, y); });
  std::printf(
      "  baseline qrcodegen (encodeSegments of makeBytes, versions %d..%d, mask auto, boostEcl off) + paint: "
      "%s\n",
      min_version, max_version, Describe(gen).c_str());
  {
    TBitmap image;
    image.SetSize(picture.Size(), picture.Size());
    PaintModules(image, picture, [&gen_code](int x, int y) { return gen_code.getModule(x, y); });
    std::printf("  dark pixels of one keystroke: control %lld of %d x %d, baseline picture %lld of %d x %d\n",
                static_cast<long long>(DarkPixelsOfControl(road)), kControlSize, kControlSize,
                static_cast<long long>(DarkPixels(image)), picture.Size(), picture.Size());
  }
  if (!Same(qrencode, picture.facts) || !Same(gen, picture.facts)) {
    row.counts = false;
    notes.push_back("a peer's symbol differs from the control's");
  }

  row.opponents = {tag + "libqrencode+paint", tag + "qrcodegen+paint"};
  row.opponent_titles = {"libqrencode + paint", "qrcodegen + paint"};
  Configure(benchmark::RegisterBenchmark(row.opponents[0].c_str(), BM_QrencodePaint, road, picture,
                                         qrencode_version));
  Configure(benchmark::RegisterBenchmark(row.opponents[1].c_str(), BM_QrcodegenPaint, road, picture,
                                         min_version, max_version));
  for (const std::string& note : notes) row.note += (row.note.empty() ? "" : "; ") + note;
  return row;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);  // before the layer starts Qt
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  std::printf("The keystroke road and its baselines:\n");
  std::vector<bench::RatioRow> rows;
  const std::vector<Road> roads = Roads();
  for (size_t i = 0; i < roads.size(); i++) rows.push_back(PrepareRoad(roads[i], i));
  std::printf("\n");
  std::fflush(stdout);

  bench::CollectingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  bench::PrintRatioTable(reporter, rows, "TBarcodeQR");
  return 0;
}
