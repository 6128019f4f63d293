// SPDX-License-Identifier: Apache-2.0
// GS1 Digital Link URIs (GS1 Digital Link Standard: URI Syntax, 1.2 and
// later; https://ref.gs1.org/standards/digital-link/uri-syntax/) to GS1
// element strings and back.
//
//   https://id.gs1.org/01/09506000134352/10/ABC123?17=261231
//   scheme, domain  | primary key      |qualifier| data attributes
//
// Any domain and any path of its own may come before the primary key, so
// the path is read from its end: pairs of AI and value, the key qualifiers,
// back to the primary key. Which AIs are primary keys, their qualifiers in
// their order (the standard's 4.9, "Path element order": /01/.../22/.../10/
// .../21/... with any of them left out, never /21/ before /10/), and which
// AIs the query may carry (its data attributes) come from the GS1 Barcode
// Syntax Dictionary (dlpkey and the "?" flag, in AiTable.inc). The standard
// dropped the short names of its first editions ("/gtin/" for "/01/") in
// 1.3; only the AIs are read. Query parameters whose names are not all
// digits are not GS1's ("linkType=all") and are passed over, as is a
// fragment. The elements found are then checked as ParseGs1 checks an
// element string: lengths, character sets, check digits, dates, pairings.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Attributes.h"
#include "Encode.h"
#include "Gs1.h"

namespace ecc200 {
namespace {

using internal::DigitalLinkAi;
using internal::FindDigitalLinkAi;

[[noreturn]] ECC200_COLD void Fail(const std::string& message) {
  throw EncoderError(ErrorCode::Gs1, "GS1 Digital Link: " + message);
}
[[noreturn]] ECC200_COLD void Fail(std::string_view ai, const std::string& message) {
  throw EncoderError(ErrorCode::Gs1, "GS1 AI (" + std::string(ai) + "): " + message);
}

bool IsDigits(std::string_view v) {
  return !v.empty() && std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] + 32) : text[i];
    if (c != prefix[i]) return false;
  }
  return true;
}

// The length of "http://" or "https://" at the start, 0 for neither.
std::size_t SchemeLength(std::string_view uri) {
  if (StartsWithNoCase(uri, "https://")) return 8;
  if (StartsWithNoCase(uri, "http://")) return 7;
  return 0;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string PercentDecoded(std::string_view ai, std::string_view v) {
  std::string out;
  out.reserve(v.size());
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (v[i] != '%') {
      out += v[i];
      continue;
    }
    const bool room = i + 2 < v.size();
    const int high = room ? HexValue(v[i + 1]) : -1;
    const int low = room ? HexValue(v[i + 2]) : -1;
    if (high < 0 || low < 0) Fail(ai, "'%' not followed by two hexadecimal digits");
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

// The standard's percent-encoding: every character but the unreserved
// ones of RFC 3986 (letters, digits, - . _ ~), so that a value's '/', '?',
// '&', '=' or '%' can never be read as the URI's own.
std::string PercentEncoded(std::string_view v) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : v) {
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                            (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += c;
    } else {
      const auto u = static_cast<unsigned char>(c);
      out += '%';
      out += kHex[u >> 4];
      out += kHex[u & 15];
    }
  }
  return out;
}

// Calls f on each piece of text between separators, empty ones included.
template <typename F>
void Split(std::string_view text, char separator, F f) {
  std::size_t begin = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != separator) continue;
    f(text.substr(begin, i - begin));
    begin = i + 1;
  }
}

ECC200_COLD std::string ShownQualifiers(std::string_view qualifiers) {
  std::string out;
  for (const char c : qualifiers) {
    out += c == ',' ? std::string(", ") : c == '|' ? std::string(" | ") : std::string(1, c);
  }
  return out;
}

// Whether the qualifiers, in their order, follow one of the key's
// sequences (each may be left out, none put before one it follows).
bool InKeyOrder(std::string_view sequences, const std::vector<std::string_view>& qualifiers) {
  bool found = false;
  Split(sequences, '|', [&](std::string_view sequence) {
    std::size_t next = 0;
    Split(sequence, ',', [&](std::string_view ai) {
      if (next < qualifiers.size() && qualifiers[next] == ai) ++next;
    });
    found = found || next == qualifiers.size();
  });
  return found;
}

struct Element {
  std::string ai;
  std::string data;
};

void Add(std::vector<Element>& elements, std::string_view ai, std::string data) {
  for (const Element& e : elements) {
    if (e.ai == ai) Fail(ai, "given twice");
  }
  elements.push_back({std::string(ai), std::move(data)});
}

// The primary key and its qualifiers from the end of the path.
void ReadPath(std::string_view path, std::vector<Element>& elements) {
  std::vector<std::string_view> segments;
  Split(path, '/', [&](std::string_view s) { segments.push_back(s); });
  if (segments.size() > 1 && segments.back().empty()) segments.pop_back();  // a trailing '/'

  std::vector<std::string_view> qualifiers;  // from the last
  std::vector<std::string_view> values;
  std::size_t i = segments.size();
  std::optional<DigitalLinkAi> key;
  while (i >= 2) {
    const std::string_view ai = segments[i - 2];
    const std::optional<DigitalLinkAi> found = FindDigitalLinkAi(ai);
    if (!found) break;
    qualifiers.push_back(ai);
    values.push_back(segments[i - 1]);
    i -= 2;
    if (found->primaryKey) {
      key = found;
      break;
    }
  }
  if (!key) {
    Fail(
        "no primary key in the path: it ends in a key's AI and value, such as /01/ and a GTIN, "
        "then the key's qualifiers; the keys are " +
        internal::DigitalLinkPrimaryKeys());
  }
  const std::string_view keyAi = qualifiers.back();
  qualifiers.pop_back();
  std::reverse(qualifiers.begin(), qualifiers.end());
  std::reverse(values.begin(), values.end());

  for (const std::string_view q : qualifiers) {
    const std::string_view sequences = key->qualifiers;
    if (!InKeyOrder(sequences, {q})) {
      Fail(q, sequences.empty()
                  ? "in the path, but primary key (" + std::string(keyAi) + ") takes no qualifiers"
                  : "in the path, but not a qualifier of primary key (" + std::string(keyAi) +
                        "), whose qualifiers are " + ShownQualifiers(sequences));
    }
  }
  if (!InKeyOrder(key->qualifiers, qualifiers)) {
    std::string shown;
    for (const std::string_view q : qualifiers) shown.append(1, '/').append(q);
    Fail("the qualifiers " + shown + " of primary key (" + std::string(keyAi) +
         ") are out of order: they go " + ShownQualifiers(key->qualifiers));
  }

  std::string keyValue = PercentDecoded(keyAi, values.front());
  // A GTIN-8, -12 or -13 is written as a GTIN-14 with leading zeros.
  if (keyAi == "01" && IsDigits(keyValue) &&
      (keyValue.size() == 8 || keyValue.size() == 12 || keyValue.size() == 13)) {
    keyValue.insert(0, 14 - keyValue.size(), '0');
  }
  Add(elements, keyAi, std::move(keyValue));
  for (std::size_t k = 0; k < qualifiers.size(); ++k) {
    Add(elements, qualifiers[k], PercentDecoded(qualifiers[k], values[k + 1]));
  }
}

// The data attributes of the query; names that are not AIs pass by.
void ReadQuery(std::string_view query, std::vector<Element>& elements) {
  Split(query, '&', [&](std::string_view parameter) {
    const std::size_t equals = parameter.find('=');
    const std::string_view name = parameter.substr(0, equals);
    if (!IsDigits(name)) return;
    const std::optional<DigitalLinkAi> found = FindDigitalLinkAi(name);
    if (!found) Fail("unknown AI (" + std::string(name) + ") in the query");
    if (!found->attribute) {
      Fail(name, "cannot stand in the query: it is a key qualifier, written in the path");
    }
    const std::string_view value =
        equals == std::string_view::npos ? std::string_view() : parameter.substr(equals + 1);
    Add(elements, name, PercentDecoded(name, value));
  });
}

ECC200_COLD std::string ShownChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u >= 0x20 && u < 0x7F) return std::string("character '") + c + "'";
  static constexpr char kHex[] = "0123456789ABCDEF";
  return std::string("byte 0x") + kHex[u >> 4] + kHex[u & 15];
}

// The elements as an element string, checked by ParseGs1: in ( ) brackets,
// or in [ ] when a datum holds a round one.
std::string ElementString(const std::vector<Element>& elements) {
  bool round = false;
  for (const Element& e : elements) {
    for (const char c : e.data) {
      if (c == '[' || c == ']') Fail(e.ai, ShownChar(c) + " is not in GS1's 82-character set");
      round = round || c == '(' || c == ')';
    }
  }
  const char open = round ? '[' : '(';
  const char close = round ? ']' : ')';
  std::string text;
  for (const Element& e : elements) text += open + e.ai + close + e.data;
  internal::ParseGs1(text);
  return text;
}

// "https://example.com/shop": the scheme, a host, a path of its own; no
// query, no fragment, no trailing '/'.
std::string CheckedDomain(std::string_view domain) {
  const std::size_t scheme = SchemeLength(domain);
  const auto bad = [&](const std::string& why) {
    throw EncoderError(ErrorCode::InvalidOption,
                       "GS1 Digital Link domain \"" + std::string(domain) + "\": " + why);
  };
  if (scheme == 0) bad("must start with http:// or https://");
  for (const char c : domain) {
    if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7F ||
        c == '?' || c == '#') {
      bad(ShownChar(c) + " cannot stand in it");
    }
  }
  std::string_view d = domain;
  while (d.size() > scheme && d.back() == '/') d.remove_suffix(1);
  if (d.size() == scheme || d[scheme] == '/') bad("has no host");
  return std::string(d);
}

}  // namespace

std::string DigitalLinkToElementString(std::string_view uri) {
  const std::size_t scheme = SchemeLength(uri);
  if (scheme == 0) Fail("the URI must start with http:// or https://");
  for (const char c : uri) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7F) Fail(ShownChar(c) + " cannot stand in a URI (percent-encode it)");
  }
  const std::string_view rest = uri.substr(0, uri.find('#')).substr(scheme);
  const std::size_t pathAt = std::min(rest.find_first_of("/?"), rest.size());
  if (pathAt == 0) Fail("the URI has no domain");
  const std::size_t queryAt = std::min(rest.find('?'), rest.size());
  std::vector<Element> elements;
  ReadPath(rest.substr(pathAt, queryAt - pathAt), elements);
  if (queryAt < rest.size()) ReadQuery(rest.substr(queryAt + 1), elements);
  return ElementString(elements);
}

std::string ElementStringToDigitalLink(std::string_view elementString, std::string_view domain) {
  const std::string stem = CheckedDomain(domain);
  const std::vector<internal::Gs1Element> parsed = internal::ParseGs1(elementString);
  // The same AI twice with the same data is one element.
  std::vector<const internal::Gs1Element*> elements;
  for (const internal::Gs1Element& e : parsed) {
    if (std::none_of(elements.begin(), elements.end(),
                     [&](const internal::Gs1Element* seen) { return seen->ai == e.ai; })) {
      elements.push_back(&e);
    }
  }
  const auto key = std::find_if(elements.begin(), elements.end(),
                                [](const auto* e) { return FindDigitalLinkAi(e->ai)->primaryKey; });
  if (key == elements.end()) {
    Fail("no primary key among the AIs: a URI needs one of " + internal::DigitalLinkPrimaryKeys());
  }
  const std::string_view sequences = FindDigitalLinkAi((*key)->ai)->qualifiers;

  // The key's sequence of qualifiers that takes the most of the elements.
  std::vector<std::string_view> best;
  Split(sequences, '|', [&](std::string_view sequence) {
    std::vector<std::string_view> present;
    Split(sequence, ',', [&](std::string_view ai) {
      if (std::any_of(elements.begin(), elements.end(), [&](const auto* e) { return e->ai == ai; }))
        present.push_back(ai);
    });
    if (present.size() > best.size()) best = std::move(present);
  });

  std::string uri = stem;
  uri.append(1, '/').append((*key)->ai).append(1, '/').append(PercentEncoded((*key)->data));
  for (const std::string_view ai : best) {
    for (const auto* e : elements) {
      if (e->ai == ai) uri.append(1, '/').append(ai).append(1, '/').append(PercentEncoded(e->data));
    }
  }
  char separator = '?';
  for (const auto* e : elements) {
    if (e == *key || std::find(best.begin(), best.end(), e->ai) != best.end()) continue;
    if (!FindDigitalLinkAi(e->ai)->attribute) {
      Fail(e->ai, "cannot stand in a GS1 Digital Link URI with primary key (" +
                      std::string((*key)->ai) + "): it is neither a qualifier of that key nor " +
                      "a data attribute");
    }
    uri += separator + std::string(e->ai) + "=" + PercentEncoded(e->data);
    separator = '&';
  }
  return uri;
}

}  // namespace ecc200
