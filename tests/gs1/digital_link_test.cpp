// SPDX-License-Identifier: Apache-2.0
// GS1 Digital Link URIs and element strings, each way. The identifiers are
// GS1's own example keys (GS1 Prefix 952, as the URI Syntax standard's
// examples write them since 1.2); the GTIN paths are the standard's own
// examples of its path element order (4.9), the four it permits and the
// one it does not.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "ecc200/Encode.h"

namespace ecc200 {
namespace {

// A URI in the standard's canonical form and its element string: each
// gives the other, exactly.
struct Pair {
  std::string name;
  std::string uri;
  std::string elements;
};

void PrintTo(const Pair& p, std::ostream* os) { *os << p.name; }

class DigitalLinkPairs : public testing::TestWithParam<Pair> {};

TEST_P(DigitalLinkPairs, EachGivesTheOther) {
  const Pair& p = GetParam();
  EXPECT_EQ(DigitalLinkToElementString(p.uri), p.elements);
  EXPECT_EQ(ElementStringToDigitalLink(p.elements), p.uri);
}

INSTANTIATE_TEST_SUITE_P(
    Gs1Examples, DigitalLinkPairs,
    testing::Values(
        Pair{"gtin", "https://id.gs1.org/01/09520123456788", "(01)09520123456788"},
        Pair{"cpv_batch_serial", "https://id.gs1.org/01/09520123456788/22/2A/10/ABC123/21/12345XYZ",
             "(01)09520123456788(22)2A(10)ABC123(21)12345XYZ"},
        Pair{"batch_serial", "https://id.gs1.org/01/09520123456788/10/ABC123/21/12345XYZ",
             "(01)09520123456788(10)ABC123(21)12345XYZ"},
        Pair{"serial", "https://id.gs1.org/01/09520123456788/21/12345XYZ",
             "(01)09520123456788(21)12345XYZ"},
        Pair{"batch_expiry", "https://id.gs1.org/01/09520123456788/10/ABC123?17=180426",
             "(01)09520123456788(10)ABC123(17)180426"},
        Pair{"gtin_second_qualifier_sequence", "https://id.gs1.org/01/09520123456788/235/XYZ",
             "(01)09520123456788(235)XYZ"},
        Pair{"sscc", "https://id.gs1.org/00/095201234567891235", "(00)095201234567891235"},
        Pair{"gln_extension_percent_encoded", "https://id.gs1.org/414/9520123456788/254/32a%2Fb",
             "(414)9520123456788(254)32a/b"},
        Pair{"giai", "https://id.gs1.org/8004/9520614141234567", "(8004)9520614141234567"},
        Pair{"gsrn_srin", "https://id.gs1.org/8018/952012345678912345/8019/7",
             "(8018)952012345678912345(8019)7"},
        Pair{"attributes_in_order",
             "https://id.gs1.org/01/09520123456788?3103=000195&15=261200&240=L%26M",
             "(01)09520123456788(3103)000195(15)261200(240)L&M"},
        // Round brackets in a datum: the element string takes square ones.
        Pair{"round_brackets_in_data", "https://id.gs1.org/01/09520123456788/21/A%28B%29%2A",
             "[01]09520123456788[21]A(B)*"}));

TEST(DigitalLinkToElementString, ReadsAnyStemAndPassesOverWhatIsNotGs1s) {
  const struct {
    std::string uri;
    std::string elements;
  } cases[] = {
      // Any domain and path before the key; scheme in capitals; other
      // query parameters and the fragment passed over.
      {"HTTP://Example.com/shop/01/x/01/09520123456788/10/ABC123?linkType=all&17=261231#top",
       "(01)09520123456788(10)ABC123(17)261231"},
      // A trailing '/', as the standard's /01/09520123456788/10/ABC123/.
      {"https://id.gs1.org/01/09520123456788/10/ABC123/", "(01)09520123456788(10)ABC123"},
      // A GTIN-13 is a GTIN-14 with a leading zero.
      {"https://id.gs1.org/01/9520123456788", "(01)09520123456788"},
      // Lower-case hexadecimal; a qualifier left out of its sequence.
      {"https://id.gs1.org/01/09520123456788/21/a%2fb", "(01)09520123456788(21)a/b"},
      {"https://id.gs1.org/8006/095201234567880102/10/B1", "(8006)095201234567880102(10)B1"},
  };
  for (const auto& c : cases) EXPECT_EQ(DigitalLinkToElementString(c.uri), c.elements) << c.uri;
}

TEST(DigitalLinkToElementString, RefusesNamingTheFault) {
  const struct {
    std::string uri;
    std::string message;
  } cases[] = {
      {"https://id.gs1.org/01/09520123456789", "GS1 AI (01): check digit is 9, expected 8"},
      {"https://id.gs1.org/01/09520123456788?17=261331", "GS1 AI (17): 261331 is not a date"},
      {"https://id.gs1.org/00/095201234567891234", "GS1 AI (00): check digit is 4, expected 5"},
      {"https://id.gs1.org/01/09520123456788/21/12345XYZ/10/ABC123",
       "GS1 Digital Link: the qualifiers /21/10 of primary key (01) are out of order"},
      {"https://id.gs1.org/01/09520123456788/254/A",
       "GS1 AI (254): in the path, but not a qualifier of primary key (01)"},
      {"https://id.gs1.org/8004/9520614141234567/21/A",
       "GS1 AI (21): in the path, but not a qualifier of primary key (8004)"},
      // The short names of the first editions are gone from the standard.
      {"https://id.gs1.org/gtin/09520123456788", "GS1 Digital Link: no primary key in the path"},
      {"https://id.gs1.org/10/ABC", "GS1 Digital Link: no primary key in the path"},
      {"https://id.gs1.org/01/09520123456788?21=5", "GS1 AI (21): cannot stand in the query"},
      {"https://id.gs1.org/01/09520123456788?1234=5", "GS1 Digital Link: unknown AI (1234)"},
      {"https://id.gs1.org/01/09520123456788/10/A%2", "GS1 AI (10): '%' not followed by two"},
      {"https://id.gs1.org/01/09520123456788/10/A?10=A", "GS1 AI (10): given twice"},
      {"https://id.gs1.org/01/09520123456788/10/%5BA", "GS1 AI (10): character '[' is not in"},
      {"https://id.gs1.org/01/09520123456788/10/A%0A", "GS1 AI (10): byte 0x0A is not in"},
      {"https://id.gs1.org/01/09520123456788?17=", "GS1 AI (17): empty data"},
      {"https://id.gs1.org/01/09520123456788/10/A B", "GS1 Digital Link: character ' ' cannot"},
      {"ftp://id.gs1.org/01/09520123456788", "GS1 Digital Link: the URI must start with http"},
      {"https:///01/09520123456788", "GS1 Digital Link: the URI has no domain"},
      {"https://id.gs1.org/01/09520123456788/8019/1", "GS1 AI (8019): in the path, but"},
  };
  for (const auto& c : cases) {
    try {
      DigitalLinkToElementString(c.uri);
      ADD_FAILURE() << c.uri << " accepted";
    } catch (const EncoderError& e) {
      EXPECT_EQ(e.code(), ErrorCode::Gs1) << c.uri;
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << c.uri << "\n  " << e.what();
    }
  }
}

TEST(ElementStringToDigitalLink, TakesTheKeysQualifiersInOrderAndAStem) {
  // Qualifiers given out of the key's order go into it; the most of a
  // key's sequences; the stem's trailing '/' dropped.
  EXPECT_EQ(ElementStringToDigitalLink("(01)09520123456788(17)261231(21)S/1(10)AB",
                                       "https://example.com/shop/"),
            "https://example.com/shop/01/09520123456788/10/AB/21/S%2F1?17=261231");
  EXPECT_EQ(ElementStringToDigitalLink("(414)9520123456788(254)1", "http://gln.example"),
            "http://gln.example/414/9520123456788/254/1");
}

TEST(ElementStringToDigitalLink, Refuses) {
  const struct {
    std::string elements;
    std::string domain;
    ErrorCode code;
    std::string message;
  } cases[] = {
      {"(01)09520123456780", "https://id.gs1.org", ErrorCode::Gs1,
       "GS1 AI (01): check digit is 0, expected 8"},
      {"(7040)1ABC", "https://id.gs1.org", ErrorCode::Gs1,
       "GS1 Digital Link: no primary key among the AIs"},
      {"(414)9520123456788(254)1(7040)1ABC", "https://id.gs1.org", ErrorCode::Gs1,
       "GS1 AI (7040): cannot stand in a GS1 Digital Link URI with primary key (414)"},
      {"(01)09520123456788", "id.gs1.org", ErrorCode::InvalidOption,
       "GS1 Digital Link domain \"id.gs1.org\": must start with http"},
      {"(01)09520123456788", "https://", ErrorCode::InvalidOption,
       "GS1 Digital Link domain \"https://\": has no host"},
      {"(01)09520123456788", "https://a.example/?x", ErrorCode::InvalidOption,
       "GS1 Digital Link domain \"https://a.example/?x\": character '?' cannot"},
  };
  for (const auto& c : cases) {
    try {
      ElementStringToDigitalLink(c.elements, c.domain);
      ADD_FAILURE() << c.elements << " accepted";
    } catch (const EncoderError& e) {
      EXPECT_EQ(e.code(), c.code) << c.elements;
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << c.elements << "\n  " << e.what();
    }
  }
}

// The option digital_link: the URI checked, then written as plain data
// (no FNC1 first), exactly as given; never with gs1.
TEST(DigitalLinkOption, EncodesTheUriAsPlainData) {
  const std::string uri = "https://id.gs1.org/01/09520123456788/10/ABC123?17=261231";
  EncodeOptions dl;
  SetOption(dl, "digital_link", "1");
  EXPECT_TRUE(dl.digitalLink);
  const Symbol symbol = Encode(uri, dl);
  EXPECT_FALSE(symbol.features().gs1);
  EXPECT_NE(symbol.codewords()[0], 232);  // FNC1
  // The same codewords as the URI encoded without the option.
  EXPECT_TRUE(std::ranges::equal(symbol.codewords(), Encode(uri).codewords()));
}

TEST(DigitalLinkOption, Refuses) {
  EncodeOptions dl;
  dl.digitalLink = true;
  try {
    Encode("https://id.gs1.org/01/09520123456789", dl);
    ADD_FAILURE() << "a bad check digit accepted";
  } catch (const EncoderError& e) {
    EXPECT_EQ(e.code(), ErrorCode::Gs1);
    EXPECT_STREQ(e.what(), "GS1 AI (01): check digit is 9, expected 8");
  }
  EncodeOptions both = dl;
  both.gs1 = true;
  try {
    Encode("https://id.gs1.org/01/09520123456788", both);
    ADD_FAILURE() << "digital_link with gs1 accepted";
  } catch (const EncoderError& e) {
    EXPECT_EQ(e.code(), ErrorCode::InvalidOption);
    EXPECT_EQ(std::string(e.what()).rfind("digital_link and gs1 cannot be combined", 0), 0u);
  }
  const std::string uri = "https://id.gs1.org/01/09520123456788";
  EXPECT_THROW(
      EncodeSequence(std::span(reinterpret_cast<const std::uint8_t*>(uri.data()), uri.size()), dl),
      EncoderError);
}

}  // namespace
}  // namespace ecc200
