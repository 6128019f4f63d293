// SPDX-License-Identifier: Apache-2.0
// GS1 element strings parsed and checked against the AI table generated from
// the GS1 Barcode Syntax Dictionary. The table gives each AI's components and
// the names of the checks ("linters") each component must pass; the checks
// themselves are written here from what their names stand for in GS1's rules.
#include "Gs1.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "Attributes.h"

namespace ecc200::internal {
namespace {

constexpr std::string_view kCset82 =
    "!\"%&'()*+,-./0123456789:;<=>?ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view kCset39 = "#-/0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view kBase64Url =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
// The check characters of csumalpha, values 0 to 31.
constexpr std::string_view kCset32 = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";

// Each byte's sets, a bit each: digits, the 82-, the 39-character set, base64url.
constexpr std::uint8_t kSetN = 1, kSetX = 2, kSetY = 4, kSetZ = 8;
constexpr std::array<std::uint8_t, 256> kCharSets = [] {
  std::array<std::uint8_t, 256> sets{};
  for (char c = '0'; c <= '9'; ++c) sets[static_cast<unsigned char>(c)] |= kSetN;
  for (char c : kCset82) sets[static_cast<unsigned char>(c)] |= kSetX;
  for (char c : kCset39) sets[static_cast<unsigned char>(c)] |= kSetY;
  for (char c : kBase64Url) sets[static_cast<unsigned char>(c)] |= kSetZ;
  return sets;
}();

// ISO 3166-1 numeric and alpha-2 codes and ISO 4217 numeric currency codes in
// force (from the iso-codes package), sorted, three or two characters each.
constexpr std::string_view kCountries =
    "004008010012016020024028031032036040044048050051052056060064068070072074"
    "076084086090092096100104108112116120124132136140144148152156158162166170"
    "174175178180184188191192196203204208212214218222226231232233234238239242"
    "246248250254258260262266268270275276288292296300304308312316320324328332"
    "334336340344348352356360364368372376380384388392398400404408410414417418"
    "422426428430434438440442446450454458462466470474478480484492496498499500"
    "504508512516520524528531533534535540548554558562566570574578580581583584"
    "585586591598600604608612616620624626630634638642643646652654659660662663"
    "666670674678682686688690694702703704705706710716724728729732740744748752"
    "756760762764768772776780784788792795796798800804807818826831832833834840"
    "850854858860862876882887894";
constexpr std::string_view kCountriesAlpha2 =
    "ADAEAFAGAIALAMAOAQARASATAUAWAXAZBABBBDBEBFBGBHBIBJBLBMBNBOBQBRBSBTBVBWBY"
    "BZCACCCDCFCGCHCICKCLCMCNCOCRCUCVCWCXCYCZDEDJDKDMDODZECEEEGEHERESETFIFJFK"
    "FMFOFRGAGBGDGEGFGGGHGIGLGMGNGPGQGRGSGTGUGWGYHKHMHNHRHTHUIDIEILIMINIOIQIR"
    "ISITJEJMJOJPKEKGKHKIKMKNKPKRKWKYKZLALBLCLILKLRLSLTLULVLYMAMCMDMEMFMGMHMK"
    "MLMMMNMOMPMQMRMSMTMUMVMWMXMYMZNANCNENFNGNINLNONPNRNUNZOMPAPEPFPGPHPKPLPM"
    "PNPRPSPTPWPYQARERORSRURWSASBSCSDSESGSHSISJSKSLSMSNSOSRSSSTSVSXSYSZTCTDTF"
    "TGTHTJTKTLTMTNTOTRTTTVTWTZUAUGUMUSUYUZVAVCVEVGVIVNVUWFWSYEYTZAZMZW";
constexpr std::string_view kCurrencies =
    "008012032036044048050051052060064068072084090096104108116124132136144152"
    "156170174188191192203208214222230232238242262270292320324328332340344348"
    "352356360364368376388392398400404408410414417418422426430434446454458462"
    "480484496498504512516524532533548554558566578586590598600604608634643646"
    "654682690694702704706710728748752756760764776780784788800807818826834840"
    "858860882886901924925926927928929930931932933934936938940941943944946947"
    "948949950951952953955956957958959960961962963964965967968969970971972973"
    "975976977978979980981984985986990994997999";

bool InCodeList(std::string_view list, std::string_view code) {
  if (code.empty()) return false;
  for (std::size_t i = 0; i + code.size() <= list.size(); i += code.size()) {
    if (list.substr(i, code.size()) == code) return true;
  }
  return false;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool AllDigits(std::string_view v) { return std::all_of(v.begin(), v.end(), IsDigit); }
bool AllZeros(std::string_view v) {
  return std::all_of(v.begin(), v.end(), [](char c) { return c == '0'; });
}

// The value of the digits v[pos, pos + n); the caller has checked that they are digits.
long long Number(std::string_view v, std::size_t pos = 0, std::size_t n = std::string_view::npos) {
  long long value = 0;
  for (char c : v.substr(pos, n)) value = value * 10 + (c - '0');
  return value;
}

// Text from the input shown in a message: printable ASCII as it is, other
// bytes as \xNN, cut after 24 characters, so that a message stays one line.
ECC200_COLD std::string Shown(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i == 24) return out + "...";
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

ECC200_COLD std::string CharacterName(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u >= 0x20 && u < 0x7F) return std::string("character '") + c + "'";
  return "byte 0x" + Shown(std::string_view(&c, 1)).substr(2);
}

// 'v', built by appending (GCC 12 warns wrongly of overlap for "'" + s).
ECC200_COLD std::string Quoted(std::string_view v) {
  return std::string(1, '\'').append(v).append(1, '\'');
}

[[noreturn]] ECC200_COLD void Fail(const std::string& message) {
  throw EncoderError(ErrorCode::Gs1, "GS1: " + message);
}
[[noreturn]] ECC200_COLD void Fail(std::string_view ai, const std::string& message) {
  throw EncoderError(ErrorCode::Gs1, "GS1 AI (" + std::string(ai) + "): " + message);
}

// --- Linters: each returns what is wrong with a component, or "" ----------

// The last digit is the mod-10 check digit of the others, weighted 3 and 1
// from the right.
std::string Csum(std::string_view v) {
  int sum = 0;
  for (std::size_t i = 0; i + 1 < v.size(); ++i) {
    const int weight = (v.size() - 2 - i) % 2 == 0 ? 3 : 1;
    sum += weight * (v[i] - '0');
  }
  const char expected = static_cast<char>('0' + (10 - sum % 10) % 10);
  if (v.back() == expected) return "";
  return std::string("check digit is ") + v.back() + ", expected " + expected;
}

// The last two characters check the others: each character's place in the
// 82-character set, weighted by the primes 2, 3, 5, ... from the right,
// summed modulo 1021, written as two characters of a 32-character set.
std::string Csumalpha(std::string_view v) {
  static constexpr int kPrimes[] = {2,  3,  5,  7,  11, 13, 17, 19, 23, 29, 31, 37,
                                    41, 43, 47, 53, 59, 61, 67, 71, 73, 79, 83};
  if (v.size() < 3) return "too short for its two check characters";
  const std::string_view body = v.substr(0, v.size() - 2);
  if (body.size() > std::size(kPrimes)) return "too long for its two check characters";
  int sum = 0;
  for (std::size_t i = 0; i < body.size(); ++i) {
    sum += static_cast<int>(kCset82.find(body[i])) * kPrimes[body.size() - 1 - i];
  }
  sum %= 1021;
  const std::string expected{kCset32[sum / 32], kCset32[sum % 32]};
  if (v.substr(v.size() - 2) == expected) return "";
  return "check characters are '" + std::string(v.substr(v.size() - 2)) + "', expected '" +
         expected + "'";
}

int DaysInMonth(long long year, long long month, bool fullYear) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // A two-digit year stands for one of the hundred years around now, in
  // which every fourth year, 00 included, is a leap year.
  const bool leap =
      fullYear ? (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 : year % 4 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

bool IsDate(long long year, long long month, long long day, bool fullYear, bool dayZero) {
  if (month < 1 || month > 12) return false;
  if (day == 0) return dayZero;
  return day <= DaysInMonth(year, month, fullYear);
}

std::string Yymmdd(std::string_view v) {
  if (IsDate(Number(v, 0, 2), Number(v, 2, 2), Number(v, 4, 2), false, false)) return "";
  return std::string(v) + " is not a date (YYMMDD)";
}
// The day may be 00: a date given to the month.
std::string Yymmd0(std::string_view v) {
  if (IsDate(Number(v, 0, 2), Number(v, 2, 2), Number(v, 4, 2), false, true)) return "";
  return std::string(v) + " is not a date (YYMMDD, day 00 allowed)";
}
std::string Yyyymmdd(std::string_view v) {
  if (IsDate(Number(v, 0, 4), Number(v, 4, 2), Number(v, 6, 2), true, false)) return "";
  return std::string(v) + " is not a date (YYYYMMDD)";
}
std::string Hhmi(std::string_view v) {
  if (Number(v, 0, 2) <= 23 && Number(v, 2, 2) <= 59) return "";
  return std::string(v) + " is not a time (HHMM)";
}
std::string Hh(std::string_view v) {
  return Number(v) <= 23 ? "" : std::string(v) + " is not an hour (00 to 23)";
}
std::string Mi(std::string_view v) {
  return Number(v) <= 59 ? "" : std::string(v) + " is not a minute (00 to 59)";
}
std::string Ss(std::string_view v) {
  return Number(v) <= 59 ? "" : std::string(v) + " is not a second (00 to 59)";
}

std::string Iso3166(std::string_view v) {
  return InCodeList(kCountries, v) ? "" : std::string(v) + " is not an ISO 3166 country code";
}
// 999: the country is not known or not disclosed.
std::string Iso3166or999(std::string_view v) {
  return v == "999" || InCodeList(kCountries, v)
             ? ""
             : std::string(v) + " is not an ISO 3166 country code or 999";
}
std::string Iso3166Alpha2(std::string_view v) {
  return InCodeList(kCountriesAlpha2, v)
             ? ""
             : std::string(v) + " is not an ISO 3166 alpha-2 country code";
}
std::string Iso4217(std::string_view v) {
  return InCodeList(kCurrencies, v) ? "" : std::string(v) + " is not an ISO 4217 currency code";
}
// Sex by ISO/IEC 5218: not known, male, female, not applicable.
std::string Iso5218(std::string_view v) {
  return v == "0" || v == "1" || v == "2" || v == "9"
             ? ""
             : std::string(v) + " is not an ISO 5218 code (0, 1, 2 or 9)";
}

std::string Zero(std::string_view v) { return AllZeros(v) ? "" : std::string(v) + " must be 0"; }
std::string Nonzero(std::string_view v) {
  return AllZeros(v) ? std::string(v) + " must not be 0" : "";
}
std::string Yesno(std::string_view v) {
  return v == "0" || v == "1" ? "" : std::string(v) + " is not 0 (no) or 1 (yes)";
}
// A roll's winding: 0 face out, 1 face in, 9 not known.
std::string Winding(std::string_view v) {
  return v == "0" || v == "1" || v == "9"
             ? ""
             : "winding direction " + std::string(v) + " is not 0, 1 or 9";
}
std::string Hyphen(std::string_view v) {
  return std::all_of(v.begin(), v.end(), [](char c) { return c == '-'; })
             ? ""
             : Quoted(v) + " is not '-'";
}

// A piece number and a total of equal digit counts: 1 <= piece <= total.
std::string PieceOfTotal(std::string_view v) {
  const std::size_t half = v.size() / 2;
  const long long piece = Number(v, 0, half);
  const long long total = Number(v, half);
  if (v.size() % 2 == 0 && piece >= 1 && piece <= total) return "";
  return "piece " + std::string(v.substr(0, half)) + " of " + std::string(v.substr(half)) +
         " is not 1 to the total";
}
// "N/M", a position of at most 9 in a sequence of at most 9.
std::string PosInSeqSlash(std::string_view v) {
  if (v.size() == 3 && IsDigit(v[0]) && v[1] == '/' && IsDigit(v[2]) && v[0] >= '1' && v[0] <= v[2])
    return "";
  return Quoted(v) + " is not a position in a sequence (N/M, 1 <= N <= M)";
}

// Degrees plus 90 (latitude) or plus 180 (longitude), in ten-millionths.
std::string Latitude(std::string_view v) {
  return Number(v) <= 1800000000 ? "" : std::string(v) + " is not a latitude (0 to 1800000000)";
}
std::string Longitude(std::string_view v) {
  return Number(v) <= 3600000000 ? "" : std::string(v) + " is not a longitude (0 to 3600000000)";
}

// Every '%' opens an escape of two hexadecimal digits.
std::string Pcenc(std::string_view v) {
  auto hex = [](char c) { return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); };
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (v[i] == '%' && (i + 2 >= v.size() || !hex(v[i + 1]) || !hex(v[i + 2]))) {
      return "'%' not followed by two hexadecimal digits";
    }
  }
  return "";
}

std::string HasNonDigit(std::string_view v) {
  return AllDigits(v) ? std::string(v) + " has no character but digits" : "";
}
// No leading zeros: 0 is written "0", 7 "7", never "07".
std::string NoZeroPrefix(std::string_view v) {
  return v.size() > 1 && v[0] == '0' ? std::string(v) + " starts with 0" : "";
}
std::string ImporterIndex(std::string_view v) {
  return kBase64Url.find(v[0]) != std::string_view::npos
             ? ""
             : "importer index " + Quoted(v) + " is not one of 0-9 A-Z a-z - _";
}

// Country (ISO 3166 alpha-2, or XK), two check digits, then up to 30 digits
// and capitals; moved to the end and read as a number, it is 1 modulo 97.
std::string Iban(std::string_view v) {
  auto alnum = [](char c) { return IsDigit(c) || (c >= 'A' && c <= 'Z'); };
  if (v.size() < 5 || !(InCodeList(kCountriesAlpha2, v.substr(0, 2)) || v.substr(0, 2) == "XK") ||
      !IsDigit(v[2]) || !IsDigit(v[3]) || !std::all_of(v.begin(), v.end(), alnum)) {
    return Quoted(v) + " is not an IBAN (country, 2 check digits, then digits and capitals)";
  }
  int rest = 0;
  const std::string moved = std::string(v.substr(4)) + std::string(v.substr(0, 4));
  for (char c : moved) {
    rest = IsDigit(c) ? (rest * 10 + (c - '0')) % 97 : (rest * 100 + (c - 'A' + 10)) % 97;
  }
  return rest == 1 ? "" : "IBAN " + std::string(v) + " fails its check digits";
}

// A GS1 Company Prefix, which starts at the first or second character, is
// digits and begins with a GS1 Prefix of at least two. How long it is
// depends on the prefix (GS1 keeps that table; the dictionary does not), so
// only its first two digits are checked.
std::string GcpAt(std::string_view v, std::size_t pos) {
  if (v.size() >= pos + 2 && IsDigit(v[pos]) && IsDigit(v[pos + 1])) return "";
  return Quoted(v) + " does not start with a GS1 Company Prefix";
}
std::string GcpPos1(std::string_view v) { return GcpAt(v, 0); }
std::string GcpPos2(std::string_view v) { return GcpAt(v, 1); }

using LintFn = std::string (*)(std::string_view);

struct Linter {
  std::string_view name;
  LintFn check;  // nullptr: accepted unchecked
};

// Every linter the table names. Those without a check need facts the
// dictionary does not carry: the code lists of AIDC media types and of
// UN/ECE package types, and the layouts of North American coupons.
constexpr Linter kLinters[] = {
    {"csum", Csum},
    {"csumalpha", Csumalpha},
    {"yymmdd", Yymmdd},
    {"yymmd0", Yymmd0},
    {"yyyymmdd", Yyyymmdd},
    {"hhmi", Hhmi},
    {"hh", Hh},
    {"mi", Mi},
    {"ss", Ss},
    {"iso3166", Iso3166},
    {"iso3166999", Iso3166or999},
    {"iso3166alpha2", Iso3166Alpha2},
    {"iso4217", Iso4217},
    {"iso5218", Iso5218},
    {"zero", Zero},
    {"nonzero", Nonzero},
    {"yesno", Yesno},
    {"winding", Winding},
    {"hyphen", Hyphen},
    {"pieceoftotal", PieceOfTotal},
    {"posinseqslash", PosInSeqSlash},
    {"latitude", Latitude},
    {"longitude", Longitude},
    {"pcenc", Pcenc},
    {"hasnondigit", HasNonDigit},
    {"nozeroprefix", NoZeroPrefix},
    {"importeridx", ImporterIndex},
    {"iban", Iban},
    {"gcppos1", GcpPos1},
    {"gcppos2", GcpPos2},
    {"mediatype", nullptr},
    {"packagetype", nullptr},
    {"couponcode", nullptr},
    {"couponposoffer", nullptr},
};

// A linter of the table by its place in kLinters, found when the table is
// compiled: a linter new to a later dictionary stops the build here, until
// it is written above or listed as accepted unchecked.
struct LinterId {
  static constexpr std::uint8_t kNone = 0xFF;
  std::uint8_t index = kNone;
  constexpr LinterId() = default;
  consteval LinterId(const char* name) : index(kNone) {  // NOLINT: the table writes names
    const std::string_view n(name);
    for (std::size_t i = 0; i < std::size(kLinters); ++i) {
      if (kLinters[i].name == n) index = static_cast<std::uint8_t>(i);
    }
    if (index == kNone) throw "a linter of AiTable.inc is neither checked nor listed as unchecked";
  }
};

// One component of an AI's data field: its character set ('N' digits, 'X'
// the 82-character set, 'Y' the 39-character set, 'Z' base64url), its length
// (min == max for a fixed one), whether it may be left off, and its linters.
struct AiComponent {
  char type;
  std::uint8_t min;
  std::uint8_t max;
  bool optional;
  std::array<LinterId, 3> linters;  // kNone after the last
};

// One AI, or a range of AIs of equal length that share everything.
struct AiEntry {
  std::string_view first;
  std::string_view last;
  bool predefinedLength;
  std::string_view format;
  std::uint8_t componentCount;
  std::array<AiComponent, 5> components;
  // Groups "01+21,02,35nn" (one must be present); a space between repeated keys.
  std::string_view req;
  std::string_view ex;  // AIs or patterns ("310n") that must not appear with it
  bool dlAttribute;     // a GS1 Digital Link URI may carry it in its query
  bool dlPrimaryKey;    // a Digital Link primary key, the first pair of the path
  // That key's qualifiers: sequences between '|', AIs in order between ','.
  std::string_view dlQualifiers;
  std::string_view title;
};

#include "AiTable.inc"

// The checks by LinterId: the names stay out of the compiled program.
constexpr auto kChecks = [] {
  std::array<LintFn, std::size(kLinters)> checks{};
  for (std::size_t i = 0; i < checks.size(); ++i) checks[i] = kLinters[i].check;
  return checks;
}();

// --- The elements ----------------------------------------------------------

// For each two-digit start of an AI, the entries [begin, end) of kAiTable
// that may hold it: those whose first and last AIs start below and above
// it. An AI of the same length between first and last starts between
// their starts, so the search within the range is that of the whole table.
struct AiRange {
  std::uint8_t begin;
  std::uint8_t end;
};
static_assert(std::size(kAiTable) <= 255);
constexpr std::array<AiRange, 100> kAiRanges = [] {
  std::array<AiRange, 100> ranges{};
  auto start = [](std::string_view ai) { return (ai[0] - '0') * 10 + (ai[1] - '0'); };
  for (std::size_t i = 0; i < std::size(kAiTable); ++i) {
    for (int p = start(kAiTable[i].first); p <= start(kAiTable[i].last); ++p) {
      AiRange& r = ranges[static_cast<std::size_t>(p)];
      if (r.end == 0) r.begin = static_cast<std::uint8_t>(i);
      r.end = static_cast<std::uint8_t>(i + 1);
    }
  }
  return ranges;
}();

// Digits as a number: AIs of one length order as their numbers do.
int AiNumber(std::string_view digits) {
  int n = 0;
  for (const char c : digits) n = n * 10 + (c - '0');
  return n;
}

// ai: 2 to 4 digits.
const AiEntry* FindAi(std::string_view ai) {
  const AiRange range =
      kAiRanges[static_cast<std::size_t>(ai[0] - '0') * 10 + static_cast<std::size_t>(ai[1] - '0')];
  const int number = AiNumber(ai);
  for (std::size_t i = range.begin; i < range.end; ++i) {
    const AiEntry& entry = kAiTable[i];
    if (entry.first.size() == ai.size() && AiNumber(entry.first) <= number &&
        number <= AiNumber(entry.last)) {
      return &entry;
    }
  }
  return nullptr;
}

struct RawElement {
  std::string_view ai;
  std::string_view data;
  const AiEntry* entry;
};

// The elements as written, each AI known and its data not empty.
std::vector<RawElement> Split(std::string_view text) {
  if (text.empty() || (text[0] != '(' && text[0] != '['))
    Fail("the data must start with an AI in brackets");
  const char open = text[0];
  const char close = open == '(' ? ')' : ']';
  // With ( ) the square brackets have no meaning, and are in no GS1
  // character set: they can only be brackets of the other kind. One pass
  // looks for them and counts the elements.
  std::size_t opens = 0;
  bool square = false;
  for (const char c : text) {
    opens += c == open ? 1 : 0;
    square = square || c == '[' || c == ']';
  }
  if (open == '(' && square) Fail("brackets ( ) and [ ] mixed");

  std::vector<RawElement> elements;
  elements.reserve(opens);
  std::size_t at = 0;  // an opening bracket
  while (at < text.size()) {
    const std::size_t aiEnd = text.find(close, at + 1);
    if (aiEnd == std::string_view::npos)
      Fail(std::string("'") + open + "' without '" + close + "'");
    const std::string_view ai = text.substr(at + 1, aiEnd - at - 1);
    if (ai.size() < 2 || ai.size() > 4 || !AllDigits(ai))
      Fail("AI (" + Shown(ai) + ") is not 2 to 4 digits");
    const AiEntry* entry = FindAi(ai);
    if (entry == nullptr) Fail("unknown AI (" + std::string(ai) + ")");
    const std::size_t next = std::min(text.find(open, aiEnd + 1), text.size());
    const std::string_view data = text.substr(aiEnd + 1, next - aiEnd - 1);
    if (data.find(close) != std::string_view::npos)
      Fail(ai, std::string("'") + close + "' without '" + open + "'");
    if (data.empty()) Fail(ai, "empty data");
    elements.push_back({ai, data, entry});
    at = next;
  }
  return elements;
}

ECC200_COLD std::string Count(std::size_t n) {
  return std::to_string(n) + (n == 1 ? " character" : " characters");
}

// The data against the AI's components: lengths, character sets, linters.
void CheckElement(const RawElement& element) {
  const AiEntry& entry = *element.entry;
  const std::string_view ai = element.ai;
  const std::string_view data = element.data;

  std::size_t min = 0;
  std::size_t max = 0;
  for (std::size_t k = 0; k < entry.componentCount; ++k) {
    const AiComponent& c = entry.components[k];
    if (!c.optional) min += c.min;
    max += c.max;
  }
  if (data.size() < min || data.size() > max) {
    if (min == max) Fail(ai, Count(data.size()) + ", expected " + std::to_string(min));
    if (data.size() > max) Fail(ai, Count(data.size()) + ", at most " + std::to_string(max));
    Fail(ai, Count(data.size()) + ", at least " + std::to_string(min));
  }

  // Each component takes its length from what is left; optional ones may
  // be left off once the data are used up, never cut short.
  std::array<std::string_view, 5> parts;
  std::size_t partCount = 0;
  std::size_t at = 0;
  for (std::size_t k = 0; k < entry.componentCount && at < data.size(); ++k) {
    const AiComponent& c = entry.components[k];
    const std::size_t n = std::min<std::size_t>(c.max, data.size() - at);
    if (n < c.min) Fail(ai, Count(data.size()) + " do not divide as " + std::string(entry.format));
    parts[partCount++] = data.substr(at, n);
    at += n;
  }

  for (std::size_t k = 0; k < partCount; ++k) {
    const char type = entry.components[k].type;
    const std::uint8_t set = type == 'N'   ? kSetN
                             : type == 'X' ? kSetX
                             : type == 'Y' ? kSetY
                             : type == 'Z' ? kSetZ
                                           : 0;
    for (char ch : parts[k]) {
      if ((kCharSets[static_cast<unsigned char>(ch)] & set) == set) continue;
      if (type == 'N') Fail(ai, CharacterName(ch) + " is not a digit");
      if (type == 'X') Fail(ai, CharacterName(ch) + " is not in GS1's 82-character set");
      if (type == 'Y') Fail(ai, CharacterName(ch) + " is not in GS1's 39-character set");
      Fail(ai, CharacterName(ch) + " is not in the base64url set");
    }
  }

  for (std::size_t k = 0; k < partCount; ++k) {
    for (const LinterId linter : entry.components[k].linters) {
      if (linter.index == LinterId::kNone || kChecks[linter.index] == nullptr) continue;
      const std::string fault = kChecks[linter.index](parts[k]);
      if (!fault.empty()) Fail(ai, fault);
    }
  }
}

// An AI pattern: digits, and 'n' for any digit.
bool Matches(std::string_view pattern, std::string_view ai) {
  if (pattern.size() != ai.size()) return false;
  for (std::size_t i = 0; i < ai.size(); ++i) {
    if (pattern[i] != 'n' && pattern[i] != ai[i]) return false;
  }
  return true;
}

bool Present(const std::vector<RawElement>& elements, std::string_view pattern) {
  return std::any_of(elements.begin(), elements.end(),
                     [&](const RawElement& e) { return Matches(pattern, e.ai); });
}

// Calls f on each piece of text between separators while f returns true;
// whether it went through them all. The texts are a few characters long:
// a loop, not a call of memchr a piece.
template <typename F>
bool ForEachPart(std::string_view text, char separator, F f) {
  std::size_t begin = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != separator) continue;
    if (i > begin && !f(text.substr(begin, i - begin))) return false;
    begin = i + 1;
  }
  return true;
}

// "(01), (02) or (8006)+(21)" for "01,02,8006+21".
ECC200_COLD std::string Alternatives(std::string_view groups) {
  std::vector<std::string> shown;
  ForEachPart(groups, ',', [&](std::string_view group) {
    std::string text;
    ForEachPart(group, '+', [&](std::string_view ai) {
      text += (text.empty() ? "(" : "+(") + std::string(ai) + ")";
      return true;
    });
    shown.push_back(text);
    return true;
  });
  std::string out;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    out += (i == 0 ? "" : i + 1 == shown.size() ? " or " : ", ") + shown[i];
  }
  return out;
}

// The rules between elements: one datum an AI, AIs that exclude each other
// (an AI never excludes itself), and the companions an AI requires.
void CheckPairs(const std::vector<RawElement>& elements) {
  for (std::size_t i = 0; i < elements.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      // One AI has one entry: the entries tell most AIs apart at once.
      if (elements[j].entry == elements[i].entry && elements[j].ai == elements[i].ai &&
          elements[j].data != elements[i].data) {
        Fail(elements[i].ai, "given twice with different data");
      }
    }
  }
  for (const RawElement& e : elements) {
    ForEachPart(e.entry->ex, ',', [&](std::string_view pattern) {
      for (const RawElement& other : elements) {
        if (Matches(pattern, other.ai) && other.ai != e.ai) {
          Fail(e.ai, "not allowed together with (" + std::string(other.ai) + ")");
        }
      }
      return true;
    });
  }
  for (const RawElement& e : elements) {
    ForEachPart(e.entry->req, ' ', [&](std::string_view groups) {
      // Met by the first group whose AIs are all present.
      const bool met = !ForEachPart(groups, ',', [&](std::string_view group) {
        return !ForEachPart(group, '+',
                            [&](std::string_view pattern) { return Present(elements, pattern); });
      });
      if (!met) Fail(e.ai, "requires " + Alternatives(groups));
      return true;
    });
  }
}

}  // namespace

std::optional<DigitalLinkAi> FindDigitalLinkAi(std::string_view ai) {
  if (ai.size() < 2 || ai.size() > 4 || !AllDigits(ai)) return std::nullopt;
  const AiEntry* entry = FindAi(ai);
  if (entry == nullptr) return std::nullopt;
  return DigitalLinkAi{entry->dlAttribute, entry->dlPrimaryKey, entry->dlQualifiers};
}

std::string DigitalLinkPrimaryKeys() {
  std::vector<std::string_view> keys;
  for (const AiEntry& entry : kAiTable) {
    if (entry.dlPrimaryKey) keys.push_back(entry.first);
  }
  std::string out;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    out += (i == 0 ? "(" : i + 1 == keys.size() ? " or (" : ", (") + std::string(keys[i]) + ")";
  }
  return out;
}

std::vector<Gs1Element> ParseGs1(std::string_view text) {
  const std::vector<RawElement> raw = Split(text);
  for (const RawElement& element : raw) CheckElement(element);
  CheckPairs(raw);
  std::vector<Gs1Element> elements;
  elements.reserve(raw.size());
  for (const RawElement& e : raw) {
    elements.push_back({e.ai, e.data, e.entry->predefinedLength, e.entry->title});
  }
  return elements;
}

}  // namespace ecc200::internal
