// SPDX-License-Identifier: Apache-2.0
// The tool's value parsers, called directly: what each accepts, and the
// first words of what it refuses with.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "cli/ToolError.h"
#include "cli/Values.h"

namespace ecc200::cli {
namespace {

TEST(ParseDecimal, DigitsOnlyWithinTheRange) {
  const struct {
    const char* text;
    std::optional<long> expected;
  } cases[] = {
      {"8", 8},
      {"08", 8},
      {"000", 0},
      {"270", 270},
      {"271", std::nullopt},
      {"", std::nullopt},
      {"+8", std::nullopt},
      {"0x10", std::nullopt},
      {"1e1", std::nullopt},
      {" 8", std::nullopt},
      {"-0", std::nullopt},
      {"0000000000000000001", 1},  // leading zeros do not count towards the length
      {"99999999999", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseDecimal(c.text, 0, 270), c.expected) << c.text;
  EXPECT_EQ(ParseDecimal("0", 1, 9), std::nullopt);
}

// Runs f, which must throw a usage error whose message starts with `start`.
template <class F>
void ExpectUsage(F f, const std::string& start) {
  try {
    f();
    ADD_FAILURE() << "no error, expected " << start;
  } catch (const ToolError& e) {
    EXPECT_EQ(e.status(), kExitUsage);
    EXPECT_EQ(std::string(e.what()).rfind(start, 0), 0u) << e.what();
  }
}

TEST(SizeName, SymbolNumbersBecomeRowsByColumnsTheRestIsTheLibrarys) {
  EXPECT_EQ(SizeName("1"), "10x10");
  EXPECT_EQ(SizeName("024"), "144x144");
  EXPECT_EQ(SizeName("30"), "16x48");
  EXPECT_EQ(SizeName("16x48"), "16x48");
  EXPECT_EQ(SizeName("big"), "big");  // the library refuses it, naming --size
  ExpectUsage([] { SizeName("0"); }, "--size 0: symbol numbers run from 1 to 30");
  ExpectUsage([] { SizeName("31"); }, "--size 31: symbol numbers run from 1 to 30");
  ExpectUsage([] { SizeName("99999"); }, "--size 99999: symbol numbers run from 1 to 30");
}

TEST(ParseSegment, EciAndTheTextAfterTheFirstComma) {
  EXPECT_EQ(ParseSegment("20,a,b"), std::make_pair(20, std::string("a,b")));
  EXPECT_EQ(ParseSegment("999999,"), std::make_pair(999999, std::string()));
  for (const char* bad : {"20", ",x", "1234567,x", "-1,x", "x,y"}) {
    ExpectUsage([bad] { ParseSegment(bad); }, std::string("--seg ") + bad + ": expected N,TEXT");
  }
}

TEST(FormatOfPath, ExtensionsOfTheLastComponentOnly) {
  EXPECT_EQ(FormatOfPath("a.PNG"), TFormat::PNG);
  EXPECT_EQ(FormatOfPath("dir.svg/a.txt"), TFormat::Text);
  EXPECT_EQ(FormatOfPath("dir.svg/a"), std::nullopt);
  EXPECT_EQ(FormatOfPath("a.jpg"), std::nullopt);
}

}  // namespace
}  // namespace ecc200::cli
