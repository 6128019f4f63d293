// SPDX-License-Identifier: Apache-2.0
#include "Input.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "gs1/Gs1.h"

namespace ecc200::internal {

namespace {

[[noreturn]] void Refuse(const std::string& message) {
  throw EncoderError(ErrorCode::InvalidOption, message);
}

std::string FileIdText(const StructuredAppend& a) {
  return "file_id " + std::to_string(a.fileId1) + "," + std::to_string(a.fileId2);
}

// The checks of every encoding, one symbol or a sequence.
void CheckShared(const EncodeOptions& o) {
  CheckOptionRanges(o);
  const StructuredAppend& a = o.append;
  if (o.readerInit && o.gs1) Refuse("reader programming cannot be combined with GS1 data");
  if (o.readerInit && a.count != 0) {
    Refuse("reader programming cannot be combined with structured append");
  }
  if (o.digitalLink && o.gs1) {
    Refuse(
        "digital_link and gs1 cannot be combined: a GS1 Digital Link URI is plain data, "
        "gs1 takes element strings");
  }
  if (o.gsSeparator && !o.gs1) Refuse("the GS separator applies to GS1 data only");
  if (!o.eciChanges.empty() && o.gs1) Refuse("GS1 data cannot change their ECI");
  if (o.profile != Profile::None && !o.gs1) {
    Refuse(std::string("profile ") + ProfileName(o.profile) +
           ": a GS1 application, whose data are a GS1 element string (gs1)");
  }
}

// The AIs the profile's application requires, present in the elements.
void CheckProfileAis(Profile profile, const std::vector<Gs1Element>& elements) {
  std::vector<std::string_view> ais;
  ais.reserve(elements.size());
  for (const Gs1Element& element : elements) ais.push_back(element.ai);
  const std::vector<std::string> missing = MissingAis(profile, ais);
  if (missing.empty()) return;
  const ProfileInfo& info = ProfileInfoOf(profile);
  const auto list = [](const auto& ais) {
    std::string text;
    for (std::size_t k = 0; k < ais.size(); ++k) {
      text += k == 0 ? "" : k + 1 == ais.size() ? " and " : ", ";
      text += "(" + std::string(ais[k]) + ")";
    }
    return text;
  };
  std::string needs = list(info.required);
  if (!info.otherwise.empty()) needs += ", or " + list(info.otherwise);
  Refuse(std::string("profile ") + info.name + ": the data lack " + list(missing) + "; " +
         info.title + " (" + info.table + ") need " + needs);
}

}  // namespace

void CheckOptionRanges(const EncodeOptions& o) {
  if (o.eci < -1 || o.eci > kMaxEci) {
    Refuse("eci " + std::to_string(o.eci) + ": ECI numbers run from 0 to " +
           std::to_string(kMaxEci));
  }
  const StructuredAppend& a = o.append;
  if (a.index != 0 || a.count != 0) {
    if (a.count < 2 || a.count > kMaxAppendCount || a.index < 1 || a.index > a.count) {
      Refuse("append " + std::to_string(a.index) + "/" + std::to_string(a.count) +
             ": a sequence has 2 to " + std::to_string(kMaxAppendCount) +
             " symbols, numbered from 1");
    }
  }
  // 0 0 is the file id derived from the data; a part 0 on its own is none.
  const bool derived = a.fileId1 == 0 && a.fileId2 == 0;
  for (const int id : {a.fileId1, a.fileId2}) {
    if (!derived && (id < 1 || id > kMaxFileId)) {
      Refuse(FileIdText(a) + ": each part runs from 1 to " + std::to_string(kMaxFileId) +
             " (0,0 or auto: derived from the data)");
    }
  }
  if (o.eciChanges.size() > kMaxEciChanges) Refuse("too many ECI changes");
  std::size_t last = 0;
  for (const EncodeOptions::EciChange& change : o.eciChanges) {
    if (change.eci < 0 || change.eci > kMaxEci) {
      Refuse("eci " + std::to_string(change.eci) + " from byte " + std::to_string(change.at) +
             ": ECI numbers run from 0 to " + std::to_string(kMaxEci));
    }
    if (change.at <= last) {
      Refuse("ECI change at byte " + std::to_string(change.at) +
             ": ECI changes must come at increasing positions after the start");
    }
    last = change.at;
  }
  if (o.profile != Profile::None) ProfileInfoOf(o.profile);  // a value that names one
}

void CheckOptions(const EncodeOptions& o) {
  CheckShared(o);
  // A file id alone would be dropped without a word: a symbol of its own
  // has no structured-append header to carry it.
  const StructuredAppend& a = o.append;
  if (a.count == 0 && (a.fileId1 != 0 || a.fileId2 != 0)) {
    Refuse(FileIdText(a) + ": a file id needs a structured-append sequence (append)");
  }
}

void CheckSequenceOptions(const EncodeOptions& o) { CheckShared(o); }

namespace {

// ISO/IEC 15434 messages that the 05 and 06 macros stand for (ISO/IEC
// 16022, 5.2.4): [)> RS 05 GS ... RS EOT.
constexpr std::string_view kMacroTrailer = "\x1e\x04";
int MacroOf(std::span<const std::uint8_t> data) {
  const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
  constexpr std::size_t kHeader = 7;  // [)> RS 0 5 GS
  if (text.size() < kHeader + kMacroTrailer.size()) return 0;
  if (!text.ends_with(kMacroTrailer)) return 0;
  if (text.starts_with("[)>\x1e"
                       "05\x1d"))
    return 5;
  if (text.starts_with("[)>\x1e"
                       "06\x1d"))
    return 6;
  return 0;
}

// The header codewords, in the order readers expect them: structured
// append first (its FNC1 then follows at the fifth codeword), reader
// programming, FNC1 or the macro, then ECI.
std::vector<std::uint8_t> Header(const EncodeOptions& o, std::span<const std::uint8_t> data,
                                 int macro, SymbolFeatures& features,
                                 std::vector<CodewordNote>* notes) {
  std::vector<std::uint8_t> header;
  const auto note = [&](CodewordNote::Kind kind) {
    if (notes == nullptr) return;
    while (notes->size() < header.size()) {
      // An ECI's note carries its number where a check codeword's has its block.
      notes->push_back({CodewordNote::Role::Data, kind, Scheme::Ascii, 0, 0,
                        kind == CodewordNote::Kind::Eci ? o.eci : 0});
    }
  };
  const StructuredAppend& a = o.append;
  features = {o.gs1, o.eci, a, o.readerInit, macro};
  features.digitalLink = o.digitalLink;
  if (a.count != 0) {
    std::pair<int, int> id{a.fileId1, a.fileId2};
    if (id.first == 0) id = DerivedFileId(data);  // both 0, or neither
    features.append.fileId1 = id.first;
    features.append.fileId2 = id.second;
    header.push_back(kStructuredAppend);
    // Symbol sequence indicator (5.6.2): position in the upper four bits,
    // 17 minus the count in the lower.
    header.push_back(static_cast<std::uint8_t>(((a.index - 1) << 4) | (17 - a.count)));
    header.push_back(static_cast<std::uint8_t>(id.first));
    header.push_back(static_cast<std::uint8_t>(id.second));
    note(CodewordNote::Kind::StructuredAppend);
  }
  if (o.readerInit) header.push_back(kReaderProgramming);
  note(CodewordNote::Kind::ReaderProgramming);
  if (o.gs1) header.push_back(kFnc1Codeword);
  note(CodewordNote::Kind::Fnc1);
  if (macro == 5) header.push_back(kMacro05);
  if (macro == 6) header.push_back(kMacro06);
  note(CodewordNote::Kind::Macro);
  if (o.eci >= 0) AppendEci(header, o.eci);
  note(CodewordNote::Kind::Eci);
  return header;
}

}  // namespace

std::pair<int, int> DerivedFileId(std::span<const std::uint8_t> data) {
  // FNV-1a over the data, folded into two numbers 1 to 254.
  std::uint32_t h = 2166136261u;
  for (std::uint8_t b : data) h = (h ^ b) * 16777619u;
  return {static_cast<int>(h % 254) + 1, static_cast<int>((h / 254) % 254) + 1};
}

PreparedInput PrepareInput(std::span<const std::uint8_t> data, const EncodeOptions& options,
                           bool withNotes) {
  CheckOptions(options);
  PreparedInput in;
  if (options.gs1) {
    const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
    const std::vector<Gs1Element> elements = ParseGs1(text);
    if (options.profile != Profile::None) CheckProfileAis(options.profile, elements);
    // Without the brackets the characters are fewer than the bytes, FNC1s
    // included (one an element at most, which has two brackets).
    in.chars.resize(data.size());
    in.origin.resize(data.size() + 1);
    Char* const chars = in.chars.data();
    std::size_t* const origin = in.origin.data();
    std::size_t k = 0;
    // A part of the text (the elements view it), from where it stands.
    const auto put = [&](std::string_view part) {
      const std::size_t at = static_cast<std::size_t>(part.data() - text.data());
      for (std::size_t i = 0; i < part.size(); ++i, ++k) {
        chars[k] = static_cast<std::uint8_t>(part[i]);
        origin[k] = at + i;
      }
    };
    // Each element's AI and data; FNC1 (or GS) after every field of
    // variable length but the last.
    for (std::size_t e = 0; e < elements.size(); ++e) {
      const Gs1Element& element = elements[e];
      put(element.ai);
      put(element.data);
      if (!element.predefinedLength && e + 1 < elements.size()) {
        chars[k] = options.gsSeparator ? Char{0x1d} : kFnc1;
        origin[k++] =
            static_cast<std::size_t>(element.data.data() + element.data.size() - text.data());
      }
    }
    origin[k] = data.size();
    in.chars.resize(k);
    in.origin.resize(k + 1);
    in.header = Header(options, data, 0, in.features, withNotes ? &in.headerNotes : nullptr);
    return in;
  }

  // A GS1 Digital Link URI is checked, then written as it is: plain data,
  // with no FNC1 in the first position. The GS1 General Specifications
  // (2D symbols with GS1 Digital Link URI syntax, brought in by GSCN 20-232,
  // "GS1 Digital Link URI syntax for consumer mobile devices applications",
  // 2020) keep FNC1 first for GS1 DataMatrix, whose data are element strings
  // (symbology identifier ]d2); a URI is ordinary Data Matrix data (]d1),
  // which a phone's reader opens as the web address it is.
  if (options.digitalLink) {
    DigitalLinkToElementString(
        std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
  }

  // Reader programming, structured append and a macro all want the first
  // codeword (5.2.4, 5.6): in a symbol with either of the others a message
  // keeps its header and trailer as data. Data that change their ECI are
  // taken as they are.
  const int macro = options.readerInit || options.append.count != 0 || !options.eciChanges.empty()
                        ? 0
                        : MacroOf(data);
  const std::size_t first = macro != 0 ? 7 : 0;
  const std::size_t last = macro != 0 ? data.size() - kMacroTrailer.size() : data.size();
  const auto chars = data.subspan(first, last - first);
  in.chars.assign(chars.begin(), chars.end());
  in.origin.resize(in.chars.size() + 1);
  for (std::size_t i = 0; i < in.chars.size(); ++i) in.origin[i] = first + i;
  in.origin.back() = data.size();
  if (!options.eciChanges.empty()) {
    if (options.eciChanges.back().at > data.size()) {
      Refuse("an ECI change at byte " + std::to_string(options.eciChanges.back().at) +
             " lies past the end of the data");
    }
    // The ECIs as characters before the byte where each starts.
    std::vector<Char> chars;
    std::vector<std::size_t> origin;
    chars.reserve(in.chars.size() + options.eciChanges.size());
    std::size_t next = 0;
    for (std::size_t i = 0; i <= in.chars.size(); ++i) {
      while (next < options.eciChanges.size() && options.eciChanges[next].at == i) {
        chars.push_back(static_cast<Char>(kEciChar + in.ecis.size()));
        origin.push_back(i);
        in.ecis.push_back(options.eciChanges[next++].eci);
      }
      if (i < in.chars.size()) {
        chars.push_back(in.chars[i]);
        origin.push_back(in.origin[i]);
      }
    }
    origin.push_back(data.size());
    in.chars = std::move(chars);
    in.origin = std::move(origin);
  }
  in.header = Header(options, data, macro, in.features, withNotes ? &in.headerNotes : nullptr);
  return in;
}

}  // namespace ecc200::internal

namespace ecc200 {

std::vector<Gs1Field> ParseGs1(std::string_view elementString) {
  std::vector<Gs1Field> fields;
  for (const internal::Gs1Element& e : internal::ParseGs1(elementString)) {
    fields.push_back({std::string(e.ai), std::string(e.data), std::string(e.title)});
  }
  return fields;
}

}  // namespace ecc200
