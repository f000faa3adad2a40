// The figures that count: ratios of one benchmark's time over the fastest of its opponents,
// all taken from the same run. The reporter shows the usual console output and keeps, for
// every benchmark, its best CPU time per iteration over the repetitions.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace bench {

// One line of the table: our benchmark against the named opponents, the fastest of which
// is the one that counts.
struct RatioRow {
  std::string label;
  std::string ours;                    // benchmark name
  std::vector<std::string> opponents;  // benchmark names
  std::vector<std::string> opponent_titles;
  double goal = 0;     // the ratio we aim to stay at or below
  bool counts = true;  // false when an opponent's symbol differs from ours
  std::string note;
};

class CollectingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& reports) override;

  // Best CPU time per iteration in nanoseconds; negative when the benchmark did not run.
  double BestNanoseconds(const std::string& name) const;

 private:
  std::map<std::string, double> best_;
};

// Adds a "min" statistic so that repetitions reported as aggregates only still give the best time.
void AddMinStatistic(benchmark::internal::Benchmark* b);

// Prints the table; returns the number of counting rows that missed their goal.
int PrintRatioTable(const CollectingReporter& reporter, const std::vector<RatioRow>& rows,
                    const std::string& ours_title);

}  // namespace bench
