// SPDX-License-Identifier: Apache-2.0
// GS1 element strings: "(01)09521234543213(17)251231(10)ABC123", parsed into
// its elements and checked against GS1's table of Application Identifiers
// (AiTable.inc, generated from the GS1 Barcode Syntax Dictionary).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ECC200.h"

namespace ecc200::internal {

// The AI and the data are views into the text parsed.
struct Gs1Element {
  std::string_view ai;    // "01"
  std::string_view data;  // "09521234543213"
  bool predefinedLength;  // no FNC1 needed after it
  std::string_view
      title;  // "GTIN", from the table (static); empty for (8110) and (8112), which have none

  friend bool operator==(const Gs1Element&, const Gs1Element&) = default;
};

// Parses "(01)09521234543213(17)251231(10)ABC123", or the same with [ ]
// brackets, and checks each element against the AI table. Throws
// EncoderError(ErrorCode::Gs1, message) naming the AI and what is wrong.
//
// Each AI is 2 to 4 digits in brackets, its data run to the next opening
// bracket or the end. One kind of bracket throughout: with ( ) a '(' or ')'
// in the data cannot be written (they are in GS1's 82-character set; write
// the string with [ ] instead, where neither '[' nor ']' is ever data).
//
// Checked, in this order, with the first fault thrown:
//   - the form: brackets, the AI's digits, the AI known, data not empty;
//   - each element: the data's length against its components (fixed and
//     variable lengths, optional components), each component's character
//     set (N digits, X the 82-character set, Y the 39-character set, Z
//     base64url) and its linters (check digits, dates, times, country and
//     currency codes, ...; see Gs1.cpp for those accepted unchecked);
//   - the string as a whole: an AI given twice with different data, AIs
//     that exclude each other (ex=) and AIs that need a companion (req=).
std::vector<Gs1Element> ParseGs1(std::string_view text);

// What the table says of an AI in a GS1 Digital Link URI (the dictionary's
// "?" flag and dlpkey attribute); nullopt for an AI not in the table.
struct DigitalLinkAi {
  bool attribute;   // may stand in the query as a data attribute
  bool primaryKey;  // may open the path as the primary key
  // A key's qualifiers: alternative sequences between '|', the AIs of
  // each in their order between ',' ("22,10,21|235"); empty for none.
  std::string_view qualifiers;
};
std::optional<DigitalLinkAi> FindDigitalLinkAi(std::string_view ai);

// "(00), (01), ... or (8018)": the primary keys of the table, for messages.
std::string DigitalLinkPrimaryKeys();

}  // namespace ecc200::internal
