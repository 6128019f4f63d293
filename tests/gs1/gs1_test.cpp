// SPDX-License-Identifier: Apache-2.0
// ParseGs1: GS1 element strings accepted with their elements, and refused
// with the message that names the AI and the fault. The check digits, dates
// and codes below were worked out by hand or taken from GS1's examples.
#include "gs1/Gs1.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace ecc200::internal {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

Pairs AisAndData(const std::vector<Gs1Element>& elements) {
  Pairs out;
  for (const Gs1Element& e : elements) out.emplace_back(e.ai, e.data);
  return out;
}

// ---------------------------------------------------------------------------
// Accepted strings and the elements they split into.

struct Valid {
  std::string name;
  std::string text;
  Pairs elements;
};

void PrintTo(const Valid& v, std::ostream* os) { *os << v.name; }

class Gs1Valid : public testing::TestWithParam<Valid> {};

TEST_P(Gs1Valid, SplitsIntoItsElements) {
  const Valid& v = GetParam();
  EXPECT_EQ(AisAndData(ParseGs1(v.text)), v.elements) << v.text;
}

const std::string kGtin = "09521234543213";

INSTANTIATE_TEST_SUITE_P(
    Strings, Gs1Valid,
    testing::Values(
        Valid{"gtin_expiry_batch",
              "(01)09521234543213(17)251231(10)ABC123",
              {{"01", kGtin}, {"17", "251231"}, {"10", "ABC123"}}},
        Valid{"square_brackets",
              "[01]09521234543213[17]251231[10]ABC123",
              {{"01", kGtin}, {"17", "251231"}, {"10", "ABC123"}}},
        // Variable fields not last: each runs to the next bracket.
        Valid{"variable_fields_first",
              "(01)09521234543213(10)ABC123(21)X-1/2(17)251231",
              {{"01", kGtin}, {"10", "ABC123"}, {"21", "X-1/2"}, {"17", "251231"}}},
        Valid{"sscc", "(00)106141411234567897", {{"00", "106141411234567897"}}},
        Valid{"gln", "(414)9521234543213", {{"414", "9521234543213"}}},
        Valid{"day_00", "(01)09521234543213(17)251200", {{"01", kGtin}, {"17", "251200"}}},
        Valid{"leap_day", "(01)09521234543213(15)240229", {{"01", kGtin}, {"15", "240229"}}},
        Valid{
            "leap_day_year_00", "(01)09521234543213(11)000229", {{"01", kGtin}, {"11", "000229"}}},
        Valid{"batch_of_20",
              "(01)09521234543213(10)ABCDEFGHIJ0123456789",
              {{"01", kGtin}, {"10", "ABCDEFGHIJ0123456789"}}},
        // Every character of the 82-character set.
        Valid{"cset82",
              "[91]!\"%&'()*+,-./"
              "0123456789:;<=>?ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz",
              {{"91",
                "!\"%&'()*+,-./"
                "0123456789:;<=>?ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz"}}},
        // With [ ] the round brackets are data.
        Valid{"round_brackets_in_data",
              "[01]09521234543213[10]A(1)[21]B)",
              {{"01", kGtin}, {"10", "A(1)"}, {"21", "B)"}}},
        Valid{"same_ai_same_data",
              "(01)09521234543213(10)A1(01)09521234543213",
              {{"01", kGtin}, {"10", "A1"}, {"01", kGtin}}},
        // A range of AIs: net weight in kg with three decimals, and a price
        // in a currency.
        Valid{"weight_and_price",
              "(01)09521234543213(3103)001250(30)5(3932)978995",
              {{"01", kGtin}, {"3103", "001250"}, {"30", "5"}, {"3932", "978995"}}},
        // Optional components: given or left off.
        Valid{"grai_without_serial", "(8003)09521234543213", {{"8003", "09521234543213"}}},
        Valid{"grai_with_serial", "(8003)09521234543213A1", {{"8003", "09521234543213A1"}}},
        Valid{"three_countries",
              "(01)09521234543213(423)276040250",
              {{"01", kGtin}, {"423", "276040250"}}},
        Valid{"harvest_dates",
              "(01)09521234543213(7007)250101250131",
              {{"01", kGtin}, {"7007", "250101250131"}}},
        Valid{"prod_time_hour_only",
              "(01)09521234543213(8008)25123123",
              {{"01", kGtin}, {"8008", "25123123"}}},
        Valid{"prod_time_to_seconds",
              "(01)09521234543213(8008)251231235959",
              {{"01", kGtin}, {"8008", "251231235959"}}},
        // Linters passing at their edges.
        Valid{"country_999", "(01)09521234543213(7030)999ABC", {{"01", kGtin}, {"7030", "999ABC"}}},
        Valid{"piece_of_total", "(8006)095212345432130202", {{"8006", "095212345432130202"}}},
        Valid{"dimensions",
              "(01)09521234543213(8001)00010000100191",
              {{"01", kGtin}, {"8001", "00010000100191"}}},
        Valid{"gmn", "(8013)1987654Ad4X4bL5ttr2310c2K", {{"8013", "1987654Ad4X4bL5ttr2310c2K"}}},
        Valid{"short_gmn", "(8013)95012345ABCT2", {{"8013", "95012345ABCT2"}}},
        Valid{"iban",
              "(415)5412345678908(8020)ABC123(8007)GB82WEST12345698765432",
              {{"415", "5412345678908"}, {"8020", "ABC123"}, {"8007", "GB82WEST12345698765432"}}},
        Valid{"ship_to",
              "(00)106141411234567897(4307)DE(4309)18000000003600000000(4302)A%20B(4321)1(4330)"
              "001234-",
              {{"00", "106141411234567897"},
               {"4307", "DE"},
               {"4309", "18000000003600000000"},
               {"4302", "A%20B"},
               {"4321", "1"},
               {"4330", "001234-"}}},
        Valid{"person",
              "(8018)950110153000000007(7250)20000229(7252)2(7258)1/2(7259)A",
              {{"8018", "950110153000000007"},
               {"7250", "20000229"},
               {"7252", "2"},
               {"7258", "1/2"},
               {"7259", "A"}}},
        Valid{"cpid", "(8010)95011015#-/A(8011)0", {{"8010", "95011015#-/A"}, {"8011", "0"}}},
        Valid{"giai", "(8004)95A", {{"8004", "95A"}}},
        Valid{"uic_ext", "(7040)1A2_", {{"7040", "1A2_"}}},
        Valid{"digsig_base64url",
              "(00)106141411234567897(8030)Ab0-_z",
              {{"00", "106141411234567897"}, {"8030", "Ab0-_z"}}}),
    [](const testing::TestParamInfo<Valid>& info) { return info.param.name; });

// What the encoder needs of each element beyond its data: whether an FNC1
// follows it, and the title for the human-readable text. AIs in a range take
// their entry's.
TEST(Gs1, ElementsCarryLengthKindAndTitle) {
  const std::vector<Gs1Element> e =
      ParseGs1("(01)09521234543213(10)AB(3105)000001(99)X(8001)00010000100191");
  ASSERT_EQ(e.size(), 5u);
  EXPECT_TRUE(e[0].predefinedLength);
  EXPECT_EQ(e[0].title, "GTIN");
  EXPECT_FALSE(e[1].predefinedLength);
  EXPECT_EQ(e[1].title, "BATCH/LOT");
  EXPECT_TRUE(e[2].predefinedLength);
  EXPECT_EQ(e[2].title, "NET WEIGHT (kg)");
  EXPECT_FALSE(e[3].predefinedLength);
  EXPECT_EQ(e[3].title, "INTERNAL");
  // Fixed length, but not among the AIs of pre-defined length: FNC1 follows.
  EXPECT_FALSE(e[4].predefinedLength);
}

// ---------------------------------------------------------------------------
// Refused strings, each with its message.

struct Refused {
  std::string name;
  std::string text;
  std::string message;
};

void PrintTo(const Refused& r, std::ostream* os) { *os << r.name; }

class Gs1Refused : public testing::TestWithParam<Refused> {};

TEST_P(Gs1Refused, NamesTheFault) {
  const Refused& r = GetParam();
  try {
    ParseGs1(r.text);
    FAIL() << "accepted " << r.text;
  } catch (const EncoderError& e) {
    EXPECT_EQ(e.code(), ErrorCode::Gs1);
    EXPECT_EQ(std::string(e.what()), r.message) << r.text;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Form, Gs1Refused,
    testing::Values(
        Refused{"empty", "", "GS1: the data must start with an AI in brackets"},
        Refused{"no_ai_first", "0109521234543213",
                "GS1: the data must start with an AI in brackets"},
        Refused{"text_before_ai", " (01)09521234543213",
                "GS1: the data must start with an AI in brackets"},
        Refused{"unclosed_ai", "(01)09521234543213(17", "GS1: '(' without ')'"},
        Refused{"unclosed_square_ai", "[01]09521234543213[17", "GS1: '[' without ']'"},
        Refused{"stray_close", "(01)09521234543213)(17)251231", "GS1 AI (01): ')' without '('"},
        Refused{"stray_square_close", "[01]09521234543213[10]A]B", "GS1 AI (10): ']' without '['"},
        Refused{"mixed_brackets", "(01)09521234543213[17]251231",
                "GS1: brackets ( ) and [ ] mixed"},
        Refused{"ai_one_digit", "(1)23", "GS1: AI (1) is not 2 to 4 digits"},
        Refused{"ai_five_digits", "(99999)1", "GS1: AI (99999) is not 2 to 4 digits"},
        Refused{"ai_empty", "()1", "GS1: AI () is not 2 to 4 digits"},
        Refused{"ai_not_digits", "(0A)1", "GS1: AI (0A) is not 2 to 4 digits"},
        Refused{"ai_control_byte", std::string("(0\n)1"), "GS1: AI (0\\x0A) is not 2 to 4 digits"},
        Refused{"unknown_ai", "(01)09521234543213(23)1", "GS1: unknown AI (23)"},
        // 31 opens four-digit AIs; 3106 is past the range 3100-3105.
        Refused{"unknown_ai_prefix_of_range", "(31)001250", "GS1: unknown AI (31)"},
        Refused{"unknown_ai_past_range", "(01)09521234543213(3106)001250",
                "GS1: unknown AI (3106)"},
        Refused{"empty_data", "(01)09521234543213(10)(17)251231", "GS1 AI (10): empty data"},
        Refused{"empty_data_last", "(01)09521234543213(10)", "GS1 AI (10): empty data"}),
    [](const testing::TestParamInfo<Refused>& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    Lengths, Gs1Refused,
    testing::Values(
        Refused{"gtin_short", "(01)0952123454321", "GS1 AI (01): 13 characters, expected 14"},
        Refused{"gtin_long", "(01)095212345432130", "GS1 AI (01): 15 characters, expected 14"},
        Refused{"batch_long", "(01)09521234543213(10)ABCDEFGHIJ0123456789X",
                "GS1 AI (10): 21 characters, at most 20"},
        Refused{"grai_short", "(8003)0952123454321", "GS1 AI (8003): 13 characters, at least 14"},
        // Optional components come whole or not at all.
        Refused{"country_split", "(01)09521234543213(423)2760",
                "GS1 AI (423): 4 characters do not divide as N3 [N3] [N3] [N3] [N3]"},
        Refused{"prod_time_split", "(01)09521234543213(8008)251231231",
                "GS1 AI (8008): 9 characters do not divide as N6 N2 [N2] [N2]"}),
    [](const testing::TestParamInfo<Refused>& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    Characters, Gs1Refused,
    testing::Values(Refused{"letter_in_n", "(01)0952123454321A",
                            "GS1 AI (01): character 'A' is not a digit"},
                    Refused{"tilde_in_x", "(01)09521234543213(10)AB~",
                            "GS1 AI (10): character '~' is not in GS1's 82-character set"},
                    Refused{"space_in_x", "(01)09521234543213(10)A B",
                            "GS1 AI (10): character ' ' is not in GS1's 82-character set"},
                    Refused{"group_separator_in_x",
                            "(01)09521234543213(10)A\x1D"
                            "B",
                            "GS1 AI (10): byte 0x1D is not in GS1's 82-character set"},
                    Refused{"utf8_in_x", "(01)09521234543213(10)\xC3\xA9",
                            "GS1 AI (10): byte 0xC3 is not in GS1's 82-character set"},
                    Refused{"lower_case_in_y", "(8010)9501101a",
                            "GS1 AI (8010): character 'a' is not in GS1's 39-character set"},
                    Refused{"plus_in_z", "(00)106141411234567897(8030)Ab+c",
                            "GS1 AI (8030): character '+' is not in the base64url set"}),
    [](const testing::TestParamInfo<Refused>& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    Linters, Gs1Refused,
    testing::Values(
        Refused{"check_digit", "(01)09521234543214", "GS1 AI (01): check digit is 4, expected 3"},
        Refused{"check_digit_sscc", "(00)106141411234567890",
                "GS1 AI (00): check digit is 0, expected 7"},
        Refused{"check_digit_in_component", "(8006)095212345432140102",
                "GS1 AI (8006): check digit is 4, expected 3"},
        Refused{"check_characters", "(8013)95012345ABCT3",
                "GS1 AI (8013): check characters are 'T3', expected 'T2'"},
        Refused{"day_32", "(01)09521234543213(17)251232",
                "GS1 AI (17): 251232 is not a date (YYMMDD, day 00 allowed)"},
        Refused{"month_13", "(01)09521234543213(17)251301",
                "GS1 AI (17): 251301 is not a date (YYMMDD, day 00 allowed)"},
        Refused{"month_00", "(01)09521234543213(17)250001",
                "GS1 AI (17): 250001 is not a date (YYMMDD, day 00 allowed)"},
        Refused{"feb_29_no_leap", "(01)09521234543213(17)250229",
                "GS1 AI (17): 250229 is not a date (YYMMDD, day 00 allowed)"},
        Refused{"april_31", "(01)09521234543213(17)250431",
                "GS1 AI (17): 250431 is not a date (YYMMDD, day 00 allowed)"},
        Refused{"day_00_full_date", "(00)106141411234567897(4326)251200",
                "GS1 AI (4326): 251200 is not a date (YYMMDD)"},
        Refused{"feb_29_1900", "(8018)950110153000000007(7250)19000229",
                "GS1 AI (7250): 19000229 is not a date (YYYYMMDD)"},
        Refused{"time_24", "(01)09521234543213(7003)2512312400",
                "GS1 AI (7003): 2400 is not a time (HHMM)"},
        Refused{"time_60_min", "(01)09521234543213(7003)2512311260",
                "GS1 AI (7003): 1260 is not a time (HHMM)"},
        Refused{"hour_24", "(01)09521234543213(8008)25123124",
                "GS1 AI (8008): 24 is not an hour (00 to 23)"},
        Refused{"second_60", "(01)09521234543213(8008)251231235960",
                "GS1 AI (8008): 60 is not a second (00 to 59)"},
        Refused{"country", "(01)09521234543213(422)000",
                "GS1 AI (422): 000 is not an ISO 3166 country code"},
        Refused{"country_optional_part", "(01)09521234543213(423)276999",
                "GS1 AI (423): 999 is not an ISO 3166 country code"},
        Refused{"country_or_999", "(01)09521234543213(7030)998ABC",
                "GS1 AI (7030): 998 is not an ISO 3166 country code or 999"},
        Refused{"country_alpha2", "(00)106141411234567897(4307)UK",
                "GS1 AI (4307): UK is not an ISO 3166 alpha-2 country code"},
        Refused{"currency", "(8020)ABC(415)5412345678908(3912)0001",
                "GS1 AI (3912): 000 is not an ISO 4217 currency code"},
        Refused{"sex", "(8018)950110153000000007(7252)3",
                "GS1 AI (7252): 3 is not an ISO 5218 code (0, 1, 2 or 9)"},
        Refused{"zero", "(8003)19521234543213", "GS1 AI (8003): 1 must be 0"},
        Refused{"nonzero", "(01)09521234543213(8001)00010000000191",
                "GS1 AI (8001): 00000 must not be 0"},
        Refused{"winding", "(01)09521234543213(8001)00010000100121",
                "GS1 AI (8001): winding direction 2 is not 0, 1 or 9"},
        Refused{"piece_over_total", "(8006)095212345432130302",
                "GS1 AI (8006): piece 03 of 02 is not 1 to the total"},
        Refused{"piece_zero", "(8006)095212345432130002",
                "GS1 AI (8006): piece 00 of 02 is not 1 to the total"},
        Refused{"yes_no", "(00)106141411234567897(4321)2",
                "GS1 AI (4321): 2 is not 0 (no) or 1 (yes)"},
        Refused{"hyphen", "(00)106141411234567897(4330)001234+", "GS1 AI (4330): '+' is not '-'"},
        Refused{"latitude", "(00)106141411234567897(4309)18000000010000000000",
                "GS1 AI (4309): 1800000001 is not a latitude (0 to 1800000000)"},
        Refused{"longitude", "(00)106141411234567897(4309)00000000003600000001",
                "GS1 AI (4309): 3600000001 is not a longitude (0 to 3600000000)"},
        Refused{"percent_escape", "(00)106141411234567897(4302)A%2",
                "GS1 AI (4302): '%' not followed by two hexadecimal digits"},
        Refused{"percent_not_hex", "(00)106141411234567897(4302)A%G0B",
                "GS1 AI (4302): '%' not followed by two hexadecimal digits"},
        Refused{"sequence_slash", "(8018)950110153000000007(7259)A(7258)3/2",
                "GS1 AI (7258): '3/2' is not a position in a sequence (N/M, 1 <= N <= M)"},
        Refused{"gcp_not_digits", "(8004)9A1",
                "GS1 AI (8004): '9A1' does not start with a GS1 Company Prefix"},
        Refused{"gcp_too_short", "(8004)9",
                "GS1 AI (8004): '9' does not start with a GS1 Company Prefix"},
        Refused{"gcp_in_y", "(8010)A95011015(8011)1",
                "GS1 AI (8010): 'A95011015' does not start with a GS1 Company Prefix"},
        Refused{"only_digits", "(01)09521234543213(8014)950123456790623",
                "GS1 AI (8014): 950123456790623 has no character but digits"},
        Refused{"zero_prefix", "(8010)95011015(8011)012", "GS1 AI (8011): 012 starts with 0"},
        Refused{"importer_index", "(7040)1A2!",
                "GS1 AI (7040): importer index '!' is not one of 0-9 A-Z a-z - _"},
        Refused{"iban_check", "(415)5412345678908(8020)A(8007)GB82WEST12345698765433",
                "GS1 AI (8007): IBAN GB82WEST12345698765433 fails its check digits"},
        Refused{"iban_form", "(415)5412345678908(8020)A(8007)gb82west12345698765432",
                "GS1 AI (8007): 'gb82west12345698765432' is not an IBAN (country, 2 check digits, "
                "then digits and capitals)"}),
    [](const testing::TestParamInfo<Refused>& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    Pairs, Gs1Refused,
    testing::Values(Refused{"repeated_with_other_data", "(01)09521234543213(10)A(10)B",
                            "GS1 AI (10): given twice with different data"},
                    Refused{"gtin_and_content", "(01)09521234543213(02)09521234543213",
                            "GS1 AI (02): not allowed together with (01)"},
                    // 310n: two net weights in kg with different decimals.
                    Refused{"two_net_weights", "(01)09521234543213(3102)001250(3103)001250",
                            "GS1 AI (3102): not allowed together with (3103)"},
                    Refused{"batch_alone", "(10)ABC123",
                            "GS1 AI (10): requires (01), (02), (03), (8006) or (8026)"},
                    Refused{"serial_alone", "(21)123",
                            "GS1 AI (21): requires (01), (03) or (8006)"},
                    Refused{"group_of_two", "(01)09521234543213(250)A",
                            "GS1 AI (250): requires (01)+(21), (03)+(21) or (8006)+(21)"},
                    Refused{"pattern", "(01)09521234543213(3922)0350",
                            "GS1 AI (3922): requires (01)+(30), (01)+(31nn), (01)+(32nn), "
                            "(01)+(35nn) or (01)+(36nn)"},
                    Refused{"chain", "(415)5412345678908(8007)GB82WEST12345698765432",
                            "GS1 AI (415): requires (8020)"}),
    [](const testing::TestParamInfo<Refused>& info) { return info.param.name; });

}  // namespace
}  // namespace ecc200::internal
