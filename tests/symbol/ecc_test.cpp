// Reed-Solomon coder, error-correction blocks, interleaving and the capacity tables.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "alloc_counter.h"
#include "qr_reference.h"
#include "symbol_qr.h"
#include "symbol_reedsolomon.h"

namespace {

// Check symbols of one block in order of transmission, through the coder's own calling order.
std::vector<uint8_t> Encode(const std::vector<uint8_t>& data, int nsym, int index = 0) {
  // The fill is non-zero, so a check the coder never writes cannot pass as a correct zero.
  std::vector<uint8_t> res(nsym, 0xA5);
  // 0x11D is the QR field polynomial x^8 + x^4 + x^3 + x^2 + 1.
  RS_INIT_GF(0x11D);
  RS_INIT_CODE(nsym, index);
  RS_ENCODE(static_cast<int32_t>(data.size()), data.data(), res.data());
  RS_FREE();
  // The coder leaves the checks last first, as AnnexIVersion1M shows, so reversing gives
  // transmission order.
  return {res.rbegin(), res.rend()};
}

// Sixteen data codewords, the version 1 level M data length; with the ten checks below they fill
// the 26 codewords of version 1.
const std::vector<uint8_t> kAnnexIData = {16,  32, 12,  86, 97,  128, 236, 17,
                                          236, 17, 236, 17, 236, 17,  236, 17};
const std::vector<uint8_t> kAnnexIChecks = {165, 36, 212, 193, 237, 54, 199, 135, 44, 85};

TEST(ReedSolomon, AnnexIVersion1M) {
  std::vector<uint8_t> res(10);
  RS_INIT_GF(0x11D);
  RS_INIT_CODE(10, 0);
  RS_ENCODE(16, kAnnexIData.data(), res.data());
  RS_FREE();
  EXPECT_EQ(res.front(), 85);  // left reversed: the last check symbol first
  EXPECT_EQ(res.back(), 165);
  EXPECT_EQ(std::vector<uint8_t>(res.rbegin(), res.rend()), kAnnexIChecks);
}

// Encoding the single byte 1 leaves the generator's low coefficients in the register.
TEST(ReedSolomon, GeneratorForSevenSymbols) {
  const std::vector<uint8_t> checks = Encode({1}, 7);
  // Reversing undoes Encode's reversal, giving the order in which the coder left the register.
  EXPECT_EQ(std::vector<uint8_t>(checks.rbegin(), checks.rend()),
            (std::vector<uint8_t>{117, 68, 11, 164, 154, 122, 127}));
}

// With one check symbol and first root alpha^e, the check of byte d is d * alpha^e: this
// reads the whole field (antilog and log tables) through the coder.
TEST(ReedSolomon, FieldProductsMatchGf256) {
  // Every exponent 0..254 and every byte 0..255 is tried, zero included, whose product must be
  // zero.
  for (int e = 0; e < 255; ++e) {
    RS_INIT_GF(0x11D);
    RS_INIT_CODE(1, e);
    for (int d = 0; d < 256; ++d) {
      const uint8_t data = static_cast<uint8_t>(d);
      uint8_t res = 0xA5;
      RS_ENCODE(1, &data, &res);
      ASSERT_EQ(res, qrref::GfMul(data, qrref::GfPow2(e))) << "d " << d << " e " << e;
    }
    RS_FREE();
  }
  // Pins the reference itself: alpha^8 reduced by 0x11D is 256 xor 0x11D = 29, so the reference
  // cannot agree with a wrong coder by sharing its error.
  EXPECT_EQ(qrref::GfPow2(8), 29);
  EXPECT_EQ(qrref::GfPow2(25), 3);
}

TEST(ReedSolomon, AllZeroBlockHasAllZeroChecks) {
  // The code is linear, so zero data must give zero checks; Encode's non-zero fill shows that all
  // 30 were written.
  EXPECT_EQ(Encode(std::vector<uint8_t>(40, 0), 30), std::vector<uint8_t>(30, 0));
}

TEST(ReedSolomon, RandomBlocksAreCodeWords) {
  const unsigned seed = 77;
  std::mt19937 random(seed);
  for (int nsym : {7, 10, 13, 15, 16, 17, 18, 20, 22, 24, 26, 28, 30}) {
    for (int round = 0; round < 5; ++round) {
      // Lengths run from 1 to 123; the fixed seed makes each run the same, and printing it lets a
      // failure be replayed.
      std::vector<uint8_t> data(1 + random() % 123);
      for (auto& d : data) d = static_cast<uint8_t>(random());
      const auto checks = Encode(data, nsym);
      EXPECT_EQ(checks, qrref::RsChecks(data, nsym)) << "seed " << seed << " nsym " << nsym;
      EXPECT_TRUE(qrref::RsValid(data, checks)) << "seed " << seed << " nsym " << nsym;
    }
  }
}

TEST(ReedSolomon, TablesAreGivenBack) {
  const uint8_t data[3] = {1, 2, 3};
  uint8_t res[10];
  // The mark is taken before RS_INIT_GF, so everything the init calls take must come back through
  // RS_FREE; where the counter is off, this always passes.
  AllocationMark before;
  RS_INIT_GF(0x11D);
  RS_INIT_CODE(10, 0);
  RS_ENCODE(3, data, res);
  RS_FREE();
  EXPECT_TRUE(before.Balanced());
}

// ---- Capacity tables --------------------------------------------------------------------------

const int32_t* DataTable(int level) {
  static const int32_t* tables[] = {QR_DATA_CODEWORDS_L, QR_DATA_CODEWORDS_M, QR_DATA_CODEWORDS_Q,
                                    QR_DATA_CODEWORDS_H};
  // Levels count from 1 (L) to 4 (H), matching the order of the array.
  return tables[level - 1];
}

const int32_t* BlockTable(int level) {
  static const int32_t* tables[] = {QR_BLOCKS_L, QR_BLOCKS_M, QR_BLOCKS_Q, QR_BLOCKS_H};
  return tables[level - 1];
}

TEST(CapacityTables, TotalCodewordsAreTheModulesLeftByTheFunctionPatterns) {
  for (int v = 1; v <= 40; ++v)
    EXPECT_EQ(QR_TOTAL_CODEWORDS[v - 1], qrref::TotalCodewords(v)) << "version " << v;
}

TEST(CapacityTables, DataCodewordsAndBlocksAreTheStandardsForEveryVersionAndLevel) {
  for (int level = qrref::kL; level <= qrref::kH; ++level)
    for (int v = 1; v <= 40; ++v) {
      SCOPED_TRACE(testing::Message() << "version " << v << " level " << qrref::LevelLetter(level));
      EXPECT_EQ(BlockTable(level)[v - 1], qrref::BlockCount(v, level));
      EXPECT_EQ(DataTable(level)[v - 1], qrref::DataCodewords(v, level));
      // The check codewords must split evenly, since every block carries the same number of them.
      const int checks = QR_TOTAL_CODEWORDS[v - 1] - DataTable(level)[v - 1];
      EXPECT_EQ(checks % BlockTable(level)[v - 1], 0);
      // Each block holds at least nine data codewords.
      EXPECT_GE(DataTable(level)[v - 1] / BlockTable(level)[v - 1], 9);
      if (level > qrref::kL) {
        // A higher level has less room for data in the same version.
        EXPECT_LT(DataTable(level)[v - 1], DataTable(level - 1)[v - 1]);
      }
      if (v > 1) {
        EXPECT_GT(DataTable(level)[v - 1], DataTable(level)[v - 2]);
      }
    }
}

TEST(CapacityTables, TellingRows) {
  EXPECT_EQ(QR_TOTAL_CODEWORDS[0], 26);
  EXPECT_EQ(QR_TOTAL_CODEWORDS[39], 3706);
  EXPECT_EQ(QR_DATA_CODEWORDS_L[39], 2956);
  EXPECT_EQ(QR_DATA_CODEWORDS_M[39], 2334);
  EXPECT_EQ(QR_DATA_CODEWORDS_Q[39], 1666);
  EXPECT_EQ(QR_DATA_CODEWORDS_H[39], 1276);
  EXPECT_EQ(QR_BLOCKS_H[39], 81);
  EXPECT_EQ(QR_DATA_CODEWORDS_Q[4], 62);
  EXPECT_EQ(QR_BLOCKS_Q[4], 4);
}

// ---- Blocks and interleaving -------------------------------------------------------------------

std::vector<int32_t> AddEcc(const std::vector<int32_t>& data, int version, int level) {
  // -1 is no codeword value, so any slot that ADD_ECC leaves unwritten shows up in the
  // comparisons.
  std::vector<int32_t> full(QR_TOTAL_CODEWORDS[version - 1], -1);  // exactly the stream's length
  ADD_ECC(full.data(), data.data(), version, DataTable(level)[version - 1], BlockTable(level)[version - 1]);
  return full;
}

TEST(AddEcc, Version1IsDataThenChecks) {
  const std::vector<int32_t> data(kAnnexIData.begin(), kAnnexIData.end());
  const std::vector<int32_t> copy = data;
  const auto full = AddEcc(data, 1, qrref::kM);
  std::vector<int32_t> expected = data;
  expected.insert(expected.end(), kAnnexIChecks.begin(), kAnnexIChecks.end());
  EXPECT_EQ(full, expected);
  // ADD_ECC must leave its input unchanged.
  EXPECT_EQ(data, copy);
}

TEST(AddEcc, Version5QInterleavesShortBlocksFirstThenTheTail) {
  std::vector<int32_t> data(62);
  for (int i = 0; i < 62; ++i) data[i] = i;  // block 0: 0..14, 1: 15..29, 2: 30..45, 3: 46..61
  const auto full = AddEcc(data, 5, qrref::kQ);
  // 62 data codewords plus 4 blocks of 18 checks make 134 = QR_TOTAL_CODEWORDS[4]; 62 / 4 = 15
  // remainder 2, so the two short blocks of 15 come before the two long blocks of 16.
  ASSERT_EQ(full.size(), 134u);
  const std::vector<int32_t> head(full.begin(), full.begin() + 8);
  EXPECT_EQ(head, (std::vector<int32_t>{0, 15, 30, 46, 1, 16, 31, 47}));
  // Round 14 starts at 4 * 14 = 56, and D3[14] is 46 + 14 = 60 at index 59.
  EXPECT_EQ(full[56], 14);  // D0[14], D1[14], D2[14], D3[14]
  EXPECT_EQ(full[59], 60);
  EXPECT_EQ(full[60], 45);  // tail: D2[15], D3[15]
  EXPECT_EQ(full[61], 61);
  const int starts[4] = {0, 15, 30, 46}, lengths[4] = {15, 15, 16, 16};
  for (int b = 0; b < 4; ++b) {
    const std::vector<uint8_t> block(data.begin() + starts[b], data.begin() + starts[b] + lengths[b]);
    const auto checks = qrref::RsChecks(block, 18);
    for (int j = 0; j < 18; ++j)
      EXPECT_EQ(full[62 + 4 * j + b], checks[j]) << "block " << b << " check " << j;
  }
}

TEST(AddEcc, Version40HHas81BlocksOfWhich61Long) {
  // 1276 / 81 = 15 remainder 61, so 20 short blocks of 15 and 61 long blocks of 16; (3706 - 1276)
  // / 81 = 30 checks for each block.
  EXPECT_EQ(QR_DATA_CODEWORDS_H[39] / QR_BLOCKS_H[39], 15);
  EXPECT_EQ(QR_DATA_CODEWORDS_H[39] % QR_BLOCKS_H[39], 61);
  EXPECT_EQ((QR_TOTAL_CODEWORDS[39] - QR_DATA_CODEWORDS_H[39]) / QR_BLOCKS_H[39], 30);
}

// Every version and level: the stream de-interleaves into the data split in order, and every
// block is a Reed-Solomon code word with the standard's number of check codewords.
TEST(AddEcc, EveryVersionAndLevelGivesTheStandardStream) {
  const unsigned seed = 4242;
  std::mt19937 random(seed);
  for (int level = qrref::kL; level <= qrref::kH; ++level)
    for (int v = 1; v <= 40; ++v) {
      SCOPED_TRACE(testing::Message()
                   << "seed " << seed << " version " << v << " level " << qrref::LevelLetter(level));
      const int data_cw = DataTable(level)[v - 1];
      std::vector<int32_t> data(data_cw);
      for (auto& d : data) d = static_cast<int32_t>(random() % 256);
      const auto full = AddEcc(data, v, level);
      const std::vector<uint8_t> stream(full.begin(), full.end());
      // A round trip through uint8_t is lossless only if every codeword lies in 0..255, so no -1
      // from the fill survives.
      ASSERT_EQ(std::vector<int32_t>(stream.begin(), stream.end()), full) << "codewords out of 0..255";
      const qrref::Blocks blocks = qrref::Deinterleave(stream, v, level);
      std::vector<int32_t> joined;
      for (size_t b = 0; b < blocks.data.size(); ++b) {
        joined.insert(joined.end(), blocks.data[b].begin(), blocks.data[b].end());
        ASSERT_EQ(blocks.checks[b], qrref::RsChecks(blocks.data[b], qrref::EccPerBlock(v, level)))
            << "block " << b;
      }
      // Joining the blocks must give back the data in order, which proves the split runs in order
      // from short blocks to long.
      ASSERT_EQ(joined, data);
    }
}

}  // namespace
