// SPDX-License-Identifier: Apache-2.0
// SetOption: every encode option by its name, the values as text; a bad
// value refused with a message naming the option and the value, the
// options left as they were.
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "Encode.h"
#include "Explain.h"

namespace ecc200 {
namespace {

auto Fields(const EncodeOptions& o) {
  return std::tuple(o.scheme, o.shape, o.rows, o.cols, o.dmre, o.order144, o.pads, o.gs1,
                    o.gsSeparator, o.eci, o.readerInit, o.append.index, o.append.count,
                    o.append.fileId1, o.append.fileId2, o.profile);
}

EncodeOptions Set(const char* name, const char* value, EncodeOptions o = {}) {
  SetOption(o, name, value);
  return o;
}

struct GoodCase {
  const char* name;
  const char* value;
  void (*want)(EncodeOptions&);  // the defaults changed so
};

TEST(SetOption, TakesEveryOptionByItsName) {
  const GoodCase cases[] = {
      {"scheme", "base256", [](EncodeOptions& o) { o.scheme = Scheme::Base256; }},
      {"scheme", "c40", [](EncodeOptions& o) { o.scheme = Scheme::C40; }},
      {"shape", "rectangle", [](EncodeOptions& o) { o.shape = Shape::Rectangle; }},
      {"shape", "any", [](EncodeOptions& o) { o.shape = Shape::Any; }},
      {"size", "16x48",
       [](EncodeOptions& o) {
         o.rows = 16;
         o.cols = 48;
       }},
      {"size", "144X144",
       [](EncodeOptions& o) {
         o.rows = 144;
         o.cols = 144;
       }},
      {"size", "8x64",
       [](EncodeOptions& o) {
         o.rows = 8;
         o.cols = 64;
       }},  // DMRE
      {"dmre", "true", [](EncodeOptions& o) { o.dmre = true; }},
      {"dmre", "1", [](EncodeOptions& o) { o.dmre = true; }},
      {"order144", "compat", [](EncodeOptions& o) { o.order144 = Order144::Compat; }},
      {"pads", "plain", [](EncodeOptions& o) { o.pads = Pads::Plain; }},
      {"gs1", "true", [](EncodeOptions& o) { o.gs1 = true; }},
      // Set alone: how options go together is Encode's to check.
      {"gs_separator", "1", [](EncodeOptions& o) { o.gsSeparator = true; }},
      {"eci", "0", [](EncodeOptions& o) { o.eci = 0; }},
      {"eci", "999999", [](EncodeOptions& o) { o.eci = 999999; }},
      {"reader_init", "true", [](EncodeOptions& o) { o.readerInit = true; }},
      {"append", "2/3",
       [](EncodeOptions& o) {
         o.append = {2, 3, 0, 0};
       }},
      {"append", "16/16",
       [](EncodeOptions& o) {
         o.append = {16, 16, 0, 0};
       }},
      {"file_id", "1,254",
       [](EncodeOptions& o) {
         o.append = {0, 0, 1, 254};
       }},
      // Set alone: GS1 data are Encode's to ask for.
      {"profile", "dpm", [](EncodeOptions& o) { o.profile = Profile::Dpm; }},
  };
  for (const GoodCase& c : cases) {
    EncodeOptions want;
    c.want(want);
    EXPECT_EQ(Fields(Set(c.name, c.value)), Fields(want)) << c.name << "=" << c.value;
  }
}

TEST(SetOption, NoneAndAutoGoBackToTheDefaults) {
  const EncodeOptions defaults;
  EncodeOptions o;
  for (const auto& [name, value] : {std::pair{"size", "16x48"},
                                    {"eci", "26"},
                                    {"append", "1/2"},
                                    {"file_id", "3,4"},
                                    {"dmre", "true"},
                                    {"profile", "healthcare"}}) {
    SetOption(o, name, value);
  }
  for (const auto& [name, value] : {std::pair{"size", "auto"},
                                    {"eci", "none"},
                                    {"append", "none"},
                                    {"file_id", "auto"},
                                    {"dmre", "false"},
                                    {"profile", "none"}}) {
    SetOption(o, name, value);
  }
  EXPECT_EQ(Fields(o), Fields(defaults));
}

struct BadCase {
  const char* name;
  const char* value;
  const char* message;  // the whole message
  ErrorCode code = ErrorCode::InvalidOption;
  std::pair<int, int> asked = {-1, -1};  // SizeChoice's figures
};

TEST(SetOption, RefusesBadValuesNamingTheOptionAndTheValue) {
  const BadCase cases[] = {
      {"eci", "true", "eci: \"true\" is not a number from 0 to 999999"},
      {"eci", "-1", "eci: \"-1\" is not a number from 0 to 999999"},
      {"eci", "+5", "eci: \"+5\" is not a number from 0 to 999999"},
      {"eci", "26 ", "eci: \"26 \" is not a number from 0 to 999999"},
      {"eci", "1e3", "eci: \"1e3\" is not a number from 0 to 999999"},
      {"eci", "1234567890", "eci: \"1234567890\" is not a number from 0 to 999999"},
      {"eci", "1000000", "eci 1000000: ECI numbers run from 0 to 999999"},
      {"scheme", "C40",
       "scheme: \"C40\" is not one of auto, ascii, c40, text, x12, edifact, base256"},
      {"shape", "", "shape: \"\" is not one of square, rectangle, any"},
      {"order144", "zint", "order144: \"zint\" is not one of iso, compat"},
      {"pads", "random", "pads: \"random\" is not one of iso, plain"},
      // Well-formed, but no symbol has that size: a size choice, as Encode says.
      {"size",
       "11x11",
       "size: \"11x11\" names no symbol of ISO/IEC 16022 or DMRE (rows x columns)",
       ErrorCode::SizeChoice,
       {11, 11}},
      {"size",
       "999999999x8",
       "size: \"999999999x8\" names no symbol of ISO/IEC 16022 or DMRE (rows x columns)",
       ErrorCode::SizeChoice,
       {999999999, 8}},
      {"size", "0x0", "size: \"0x0\" is not ROWSxCOLS (such as 16x48) or auto"},
      {"size", "0x10", "size: \"0x10\" is not ROWSxCOLS (such as 16x48) or auto"},
      {"size", "axb", "size: \"axb\" is not ROWSxCOLS (such as 16x48) or auto"},
      {"size", "16", "size: \"16\" is not ROWSxCOLS (such as 16x48) or auto"},
      {"size", "16x", "size: \"16x\" is not ROWSxCOLS (such as 16x48) or auto"},
      {"dmre", "yes", "dmre: \"yes\" is not a boolean (true, false, 1 or 0)"},
      {"gs1", "TRUE", "gs1: \"TRUE\" is not a boolean (true, false, 1 or 0)"},
      {"reader_init", "2", "reader_init: \"2\" is not a boolean (true, false, 1 or 0)"},
      {"append", "3/2", "append 3/2: a sequence has 2 to 16 symbols, numbered from 1"},
      {"append", "1/1", "append 1/1: a sequence has 2 to 16 symbols, numbered from 1"},
      {"append", "0/5", "append 0/5: a sequence has 2 to 16 symbols, numbered from 1"},
      {"append", "1/17", "append 1/17: a sequence has 2 to 16 symbols, numbered from 1"},
      {"append", "1-2", "append: \"1-2\" is not I/N (symbol I of N) or none"},
      {"file_id", "255,1",
       "file_id 255,1: each part runs from 1 to 254 (0,0 or auto: derived from the data)"},
      {"file_id", "0,5",
       "file_id 0,5: each part runs from 1 to 254 (0,0 or auto: derived from the data)"},
      {"file_id", "5,0",
       "file_id 5,0: each part runs from 1 to 254 (0,0 or auto: derived from the data)"},
      {"file_id", "1", "file_id: \"1\" is not A,B (each 1 to 254) or auto"},
      {"colour", "red", "unknown option \"colour\""},
      {"", "", "unknown option \"\""},
  };
  for (const BadCase& c : cases) {
    EncodeOptions o;
    o.rows = o.cols = 12;
    try {
      SetOption(o, c.name, c.value);
      ADD_FAILURE() << c.name << "=" << c.value << " accepted";
    } catch (const EncoderError& e) {
      EXPECT_EQ(e.code(), c.code) << c.name << "=" << c.value;
      EXPECT_STREQ(e.what(), c.message);
      EXPECT_EQ(std::pair(e.figures().askedRows, e.figures().askedCols), c.asked) << c.value;
    }
    EncodeOptions unchanged;
    unchanged.rows = unchanged.cols = 12;
    EXPECT_EQ(Fields(o), Fields(unchanged)) << c.name << "=" << c.value;
  }
}

// Options set by name make the symbol the struct makes; and what only the
// options together tell, Encode refuses.
TEST(SetOption, EncodesAsTheStructDoes) {
  EncodeOptions named;
  for (const auto& [name, value] : {std::pair{"shape", "rectangle"},
                                    {"dmre", "true"},
                                    {"eci", "26"},
                                    {"scheme", "c40"},
                                    {"append", "2/4"},
                                    {"file_id", "9,10"}}) {
    SetOption(named, name, value);
  }
  EncodeOptions direct;
  direct.scheme = Scheme::C40;
  direct.shape = Shape::Rectangle;
  direct.dmre = true;
  direct.eci = 26;
  direct.append = {2, 4, 9, 10};
  const std::string data = "HELLO WORLD 12345";
  const Symbol a = Encode(data, named), b = Encode(data, direct);
  EXPECT_EQ(std::vector(a.modules().begin(), a.modules().end()),
            std::vector(b.modules().begin(), b.modules().end()));

  EncodeOptions both;
  SetOption(both, "gs_separator", "true");  // before gs1: no order to keep
  SetOption(both, "gs1", "true");
  EXPECT_NO_THROW(Encode(std::string_view("(01)09521234543213(10)A1"), both));
  SetOption(both, "reader_init", "true");
  EXPECT_THROW(Encode(std::string_view("(01)09521234543213"), both), EncoderError);
}

// A file id alone is set in any order, but a symbol of its own has no
// header to carry it: every entry to one symbol refuses it, naming it; a
// sequence takes it (and a sequence of one symbol has no header).
TEST(SetOption, AFileIdNeedsASequence) {
  EncodeOptions alone;
  SetOption(alone, "file_id", "7,9");
  const std::string_view data = "HELLO";
  const std::pair<const char*, void (*)(const EncodeOptions&, std::string_view)> entries[] = {
      {"Encode", [](const EncodeOptions& o, std::string_view d) { (void)Encode(d, o); }},
      {"EncodeText", [](const EncodeOptions& o, std::string_view d) { (void)EncodeText(d, o); }},
      {"Explain", [](const EncodeOptions& o, std::string_view d) { (void)Explain(d, o); }},
      {"CheckDataSize",
       [](const EncodeOptions& o, std::string_view d) { CheckDataSize(d.size(), o); }},
  };
  for (const auto& [entry, call] : entries) {
    try {
      call(alone, data);
      ADD_FAILURE() << entry << " took a file id without append";
    } catch (const EncoderError& e) {
      EXPECT_EQ(e.code(), ErrorCode::InvalidOption) << entry;
      EXPECT_STREQ(e.what(), "file_id 7,9: a file id needs a structured-append sequence (append)");
    }
  }
  EXPECT_NO_THROW(CheckDataSize(data.size(), alone, true));

  const auto bytes = [](std::string_view d) {
    return std::span(reinterpret_cast<const std::uint8_t*>(d.data()), d.size());
  };
  const std::vector<Symbol> one = EncodeSequence(bytes(data), alone);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].features().append.count, 0);
  EXPECT_EQ(ExplainSequence(bytes(data), alone).size(), 1u);
  const std::string longer(3000, 'x');
  const std::vector<Symbol> many = EncodeSequence(bytes(longer), alone);
  ASSERT_GT(many.size(), 1u);
  for (const Symbol& s : many) {
    EXPECT_EQ(std::pair(s.features().append.fileId1, s.features().append.fileId2), std::pair(7, 9));
  }
  EXPECT_EQ(ExplainSequence(bytes(longer), alone).size(), many.size());

  SetOption(alone, "append", "1/2");
  EXPECT_EQ(Encode(data, alone).features().append.fileId1, 7);
}

}  // namespace
}  // namespace ecc200
