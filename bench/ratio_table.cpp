/*
 * Gathers each benchmark's best CPU time per iteration while Google Benchmark reports, then prints
 * a Markdown table setting one benchmark against the fastest of its opponents. A
 * CollectingReporter must be the reporter given to RunSpecifiedBenchmarks before PrintRatioTable
 * reads it. Rows find their times by the exact run names their benchmarks were registered under. A
 * benchmark that failed or never reported reads as -1 and prints as "-".
 */
#include "ratio_table.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace bench {

void CollectingReporter::ReportRuns(const std::vector<Run>& reports) {
  for (const Run& run : reports) {
    // Failed runs are skipped, so their names stay absent and read as -1.
    if (run.error_occurred) continue;
    // Only plain iterations and the "min" aggregate are kept; mean, median and stddev are not best
    // times.
    const bool usable = run.run_type == Run::RT_Iteration ||
                        (run.run_type == Run::RT_Aggregate && run.aggregate_name == "min");
    if (!usable) continue;
    // CPU time comes in the run's unit; dividing by its multiplier gives seconds. For example,
    // 12.5 in microseconds (multiplier 1e6) gives 12.5e-6 s, which is 12500 ns.
    const double ns = run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
    const std::string name = run.run_name.str();
    // The run name carries no aggregate suffix, so the repetitions and the "min" aggregate share
    // one key and the smallest value wins.
    auto [it, fresh] = best_.emplace(name, ns);
    if (!fresh) it->second = std::min(it->second, ns);
  }
  ConsoleReporter::ReportRuns(reports);
}

double CollectingReporter::BestNanoseconds(const std::string& name) const {
  const auto it = best_.find(name);
  return it == best_.end() ? -1.0 : it->second;
}

void AddMinStatistic(benchmark::internal::Benchmark* b) {
  b->ComputeStatistics("min", [](const std::vector<double>& v) {
    // An empty sample gives 0.
    return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end());
  });
}

namespace {

std::string Microseconds(double ns) {
  if (ns < 0) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", ns / 1000.0);
  return text;
}

}  // namespace

int PrintRatioTable(const CollectingReporter& reporter, const std::vector<RatioRow>& rows,
                    const std::string& ours_title) {
  if (rows.empty()) return 0;
  int missed = 0;
  std::printf(
      "\nRatios from this run: best CPU time per call over the repetitions, in microseconds;\n"
      "ratio = %s over the fastest opponent.\n\n",
      ours_title.c_str());
  // Opponent columns come from the first row's titles, so every row is expected to have the same
  // number of opponents.
  std::string header = "| input | " + ours_title + " |";
  std::string rule = "|---|---:|";
  for (const std::string& title : rows.front().opponent_titles) {
    header.append(" ").append(title).append(" |");
    rule += "---:|";
  }
  std::printf("%s ratio | goal | |\n%s---:|---:|---|\n", header.c_str(), rule.c_str());
  for (const RatioRow& row : rows) {
    const double ours = reporter.BestNanoseconds(row.ours);
    double fastest = std::numeric_limits<double>::infinity();
    std::string cells;
    for (const std::string& name : row.opponents) {
      const double t = reporter.BestNanoseconds(name);
      cells.append(" ").append(Microseconds(t)).append(" |");
      if (t >= 0) fastest = std::min(fastest, t);
    }
    // A row is measured only when ours and at least one opponent have times. For example, ours at
    // 30 µs against a fastest peer at 80 µs gives 0.375, which is met for a goal of 0.5.
    const bool measured = ours >= 0 && fastest != std::numeric_limits<double>::infinity();
    const double ratio = measured ? ours / fastest : 0;
    std::string verdict = !measured           ? "not measured"
                          : !row.counts       ? "does not count"
                          : ratio <= row.goal ? "met"
                                              : "missed";
    // Only measured rows that count and are over their goal add to the returned total.
    if (measured && row.counts && ratio > row.goal) missed++;
    if (!row.note.empty()) verdict.append(" (").append(row.note).append(")");
    char ratio_text[32] = "-";
    if (measured) std::snprintf(ratio_text, sizeof ratio_text, "%.3f", ratio);
    std::printf("| %s | %s |%s %s | <= %.2f | %s |\n", row.label.c_str(), Microseconds(ours).c_str(),
                cells.c_str(), ratio_text, row.goal, verdict.c_str());
  }
  std::printf("\n");
  return missed;
}

}  // namespace bench
