// SPDX-License-Identifier: Apache-2.0
// SetOption: the encoder's options by name, the values as text. The syntax
// is read here; the ranges are checked by CheckOptionRanges, as Encode
// checks them.
#include <string>
#include <string_view>

#include "Encode.h"
#include "Input.h"
#include "capi/OptionText.h"

namespace ecc200 {

using options::Boolean;
using options::Named;
using options::Number;
using options::Pair;
using options::ProfileOption;
using options::Refuse;

void SetOption(EncodeOptions& options, std::string_view name, std::string_view value) {
  EncodeOptions o = options;
  if (name == "scheme") {
    o.scheme = Named<Scheme>(name, value, kAllSchemes, ParseScheme, SchemeName);
  } else if (name == "shape") {
    o.shape = Named<Shape>(name, value, kAllShapes, ParseShape, ShapeName);
  } else if (name == "order144") {
    o.order144 = Named<Order144>(name, value, kAllOrders144, ParseOrder144, Order144Name);
  } else if (name == "pads") {
    o.pads = Named<Pads>(name, value, kAllPads, ParsePads, PadsName);
  } else if (name == "size") {
    if (value == "auto") {
      o.rows = o.cols = 0;
    } else {
      const std::size_t x = value.find_first_of("xX");
      const auto size = x == std::string_view::npos ? std::nullopt : Pair(value, value[x]);
      if (!size || size->first == 0 || size->second == 0) {
        Refuse(name, value, "is not ROWSxCOLS (such as 16x48) or auto");
      }
      o.rows = size->first;
      o.cols = size->second;
      // A well-formed size that no symbol has is a size choice, with the
      // figures asked for, as Encode reports it.
      if (FindSymbol(o.rows, o.cols) == nullptr) {
        ErrorFigures asked;
        asked.askedRows = o.rows;
        asked.askedCols = o.cols;
        throw EncoderError(ErrorCode::SizeChoice,
                           "size: \"" + std::string(value) +
                               "\" names no symbol of ISO/IEC 16022 or DMRE (rows x columns)",
                           asked, {});
      }
    }
  } else if (name == "dmre") {
    o.dmre = Boolean(name, value);
  } else if (name == "gs1") {
    o.gs1 = Boolean(name, value);
  } else if (name == "digital_link") {
    o.digitalLink = Boolean(name, value);
  } else if (name == "gs_separator") {
    o.gsSeparator = Boolean(name, value);
  } else if (name == "reader_init") {
    o.readerInit = Boolean(name, value);
  } else if (name == "eci") {
    o.eci = value == "none" ? -1 : Number(name, value, 0, internal::kMaxEci);
  } else if (name == "append") {
    if (value == "none") {
      o.append.index = o.append.count = 0;
    } else {
      const auto pair = Pair(value, '/');
      if (!pair) Refuse(name, value, "is not I/N (symbol I of N) or none");
      o.append.index = pair->first;
      o.append.count = pair->second;
    }
  } else if (name == "file_id") {
    if (value == "auto") {
      o.append.fileId1 = o.append.fileId2 = 0;
    } else {
      const auto pair = Pair(value, ',');
      if (!pair)
        Refuse(name, value,
               "is not A,B (each 1 to " + std::to_string(internal::kMaxFileId) + ") or auto");
      o.append.fileId1 = pair->first;
      o.append.fileId2 = pair->second;
    }
  } else if (name == "profile") {
    o.profile = ProfileOption(name, value);
  } else {
    throw EncoderError(ErrorCode::InvalidOption, "unknown option \"" + std::string(name) + "\"");
  }
  internal::CheckOptionRanges(o);
  options = std::move(o);
}

}  // namespace ecc200
