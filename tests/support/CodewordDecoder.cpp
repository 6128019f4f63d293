// SPDX-License-Identifier: Apache-2.0
// Decoding of the ECC200 data codewords, scheme by scheme, after the
// encodation schemes of ISO/IEC 16022:2006 5.2. Each scheme's function reads
// from the cursor until it leaves its scheme and says which one comes next.
#include "CodewordDecoder.h"

#include <string>
#include <utility>

namespace ecc200::test {
namespace {

enum class Next { ASCII, C40, Text, X12, EDIFACT, Base256, End, Failed };

constexpr std::uint8_t kPad = 129;
constexpr std::uint8_t kUnlatch = 254;  // leaves C40, Text and X12 for ASCII

struct Cursor {
  std::span<const std::uint8_t> cw;
  DecodedCodewords& out;
  std::size_t pos = 0;
  std::size_t padStart;       // where padding begins, cw.size() until a pad is seen
  std::size_t fnc1First = 0;  // where FNC1 marks GS1 data (after structured append: 4)

  PadRule pads;

  Cursor(std::span<const std::uint8_t> codewords, DecodedCodewords& decoded, PadRule padRule)
      : cw(codewords), out(decoded), padStart(codewords.size()), pads(padRule) {}

  std::size_t Remaining() const { return cw.size() - pos; }
  std::uint8_t Peek() const { return cw[pos]; }
  std::uint8_t Take(char scheme) {
    out.schemes += scheme;
    return cw[pos++];
  }
  void Emit(int byte) { out.bytes.push_back(static_cast<std::uint8_t>(byte)); }
  Next Fail(std::string why) {
    out.error = std::move(why);
    return Next::Failed;
  }
};

std::string At(std::size_t k) { return " at " + std::to_string(k); }

std::string Codeword(int value, std::size_t k) {
  return "codeword " + std::to_string(value) + At(k);
}

// The 253-state randomising of the pads after the first:
// the pad at 1-based position p is 129 + R, R = ((149 * p) mod 253) + 1,
// less 254 when over 254.
int RandomisedPad(std::size_t position) {
  const int pad = kPad + static_cast<int>((149 * position) % 253) + 1;
  return pad > 254 ? pad - 254 : pad;
}

// The 255-state randomising of every Base256 codeword, length field
// included: cw = byte + R, R = ((149 * p) mod 255) + 1, modulo 256.
int Unrandomise255(std::uint8_t codeword, std::size_t position) {
  const int byte = codeword - (static_cast<int>((149 * position) % 255) + 1);
  return byte < 0 ? byte + 256 : byte;
}

// The first pad ends the data; each codeword after it must be a pad too:
// randomised for its position, or 129 where plain pads are allowed.
Next Padding(Cursor& c) {
  c.padStart = c.pos;
  for (std::size_t k = c.pos + 1; k < c.cw.size(); ++k) {
    const int expected = c.pads == PadRule::Iso ? RandomisedPad(k + 1) : kPad;
    if (c.cw[k] != expected) {
      return c.Fail(Codeword(c.cw[k], k) + " follows the pad at " + std::to_string(c.padStart) +
                    " but is not the pad " + std::to_string(expected));
    }
  }
  c.pos = c.cw.size();
  return Next::End;
}

// ASCII: one byte 0-127 per codeword (value + 1), two digits per codeword
// (130 + their number), the upper shift for bytes 128-255, and the latches.
Next DecodeAscii(Cursor& c) {
  bool upperShift = false;
  while (c.Remaining() > 0) {
    const std::size_t k = c.pos;
    const std::uint8_t v = c.Peek();
    if (upperShift) {
      if (v < 1 || v > 128) {
        return c.Fail("upper shift at " + std::to_string(k - 1) + " is followed by " +
                      Codeword(v, k) + ", not a byte");
      }
      c.Emit(c.Take('A') - 1 + 128);
      upperShift = false;
      continue;
    }
    if (v == kPad) return Padding(c);
    c.Take('A');
    if (v >= 1 && v <= 128) {
      c.Emit(v - 1);
      continue;
    }
    if (v >= 130 && v <= 229) {
      c.Emit('0' + (v - 130) / 10);
      c.Emit('0' + (v - 130) % 10);
      continue;
    }
    switch (v) {
      case 230:
        return Next::C40;
      case 231:
        return Next::Base256;
      case 238:
        return Next::X12;
      case 239:
        return Next::Text;
      case 240:
        return Next::EDIFACT;
      case 235:
        upperShift = true;
        break;
      case 232:  // FNC1: GS1 in the first position (5.5), else a field separator
        if (k == c.fnc1First) {
          c.out.gs1 = true;
        } else {
          c.Emit(29);
        }
        break;
      case 233:  // Structured Append (5.6): first, then three codewords
        if (k != 0) return c.Fail("structured append" + At(k) + " is not the first codeword");
        if (c.Remaining() < 3) return c.Fail("structured append" + At(k) + " is cut short");
        {
          const int sequence = c.Take('A');
          c.out.append.index = (sequence >> 4) + 1;
          c.out.append.count = 17 - (sequence & 0x0F);
          c.out.append.fileId1 = c.Take('A');
          c.out.append.fileId2 = c.Take('A');
          if (c.out.append.count < 2 || c.out.append.count > 16 ||
              c.out.append.index > c.out.append.count) {
            return c.Fail("structured append" + At(k) + " names symbol " +
                          std::to_string(c.out.append.index) + " of " +
                          std::to_string(c.out.append.count));
          }
          const auto validId = [](int id) { return id >= 1 && id <= 254; };
          if (!validId(c.out.append.fileId1) || !validId(c.out.append.fileId2)) {
            return c.Fail("structured append" + At(k) + " has a file id outside 1 to 254");
          }
          c.fnc1First = 4;
        }
        break;
      case 234:  // Reader Programming: first, and never with structured append
        if (k != 0) return c.Fail("reader programming" + At(k) + " is not the first codeword");
        c.out.readerProgramming = true;
        break;
      case 236:  // 05 Macro: [)> RS 05 GS ... RS EOT
      case 237:  // 06 Macro
        if (k != c.fnc1First) return c.Fail("macro" + At(k) + " is not at the start of the data");
        c.out.macro = v == 236 ? 5 : 6;
        for (char ch : std::string(v == 236 ? "[)>\x1e"
                                              "05\x1d"
                                            : "[)>\x1e"
                                              "06\x1d"))
          c.Emit(ch);
        break;
      case 241: {  // ECI (5.4.1): one to three codewords
        if (c.Remaining() < 1) return c.Fail("ECI" + At(k) + " is cut short");
        const int c1 = c.Take('A');
        int eci = 0;
        if (c1 >= 1 && c1 <= 127) {
          eci = c1 - 1;
        } else if (c1 >= 128 && c1 <= 191) {
          if (c.Remaining() < 1) return c.Fail("ECI" + At(k) + " is cut short");
          eci = (c1 - 128) * 254 + c.Take('A') - 1 + 127;
        } else if (c1 >= 192 && c1 <= 207) {
          if (c.Remaining() < 2) return c.Fail("ECI" + At(k) + " is cut short");
          const int c2 = c.Take('A');
          eci = (c1 - 192) * 64516 + (c2 - 1) * 254 + c.Take('A') - 1 + 16383;
        } else {
          return c.Fail("ECI" + At(k) + " starts with " + std::to_string(c1));
        }
        c.out.ecis.emplace_back(c.out.bytes.size(), eci);
        break;
      }
      default:  // 0, and 242-255: 254 unlatches only C40, Text and X12
        return c.Fail("invalid " + Codeword(v, k) + " in ASCII");
    }
  }
  if (upperShift) return c.Fail("upper shift" + At(c.pos - 1) + " ends the data");
  return Next::End;
}

// C40, Text and X12 pack three values 0-39 into two codewords:
// V = 1600 * v1 + 40 * v2 + v3 + 1, sent as V / 256 then V % 256.
// Reads the pair at the cursor, or fails when V is out of range.
bool TakeTriplet(Cursor& c, char scheme, int (&values)[3]) {
  const std::size_t k = c.pos;
  const int first = c.Take(scheme);
  const int v = 256 * first + c.Take(scheme) - 1;
  if (v < 0 || v > 63999) {
    c.Fail("pair " + std::to_string(first) + ", " + std::to_string(c.cw[k + 1]) + At(k) +
           " is not three values 0-39");
    return false;
  }
  values[0] = v / 1600;
  values[1] = (v / 40) % 40;
  values[2] = v % 40;
  return true;
}

// 5.2.5 and 5.2.6. The values form one stream across the pairs: a shift or
// an upper shift may be the last value of a pair and act on the first value
// of the next. The segment ends at the unlatch 254, with the data
// codewords, or with one codeword left, which is read in ASCII (5.2.5.2).
Next DecodeC40Text(Cursor& c, bool text) {
  const char scheme = text ? 'T' : 'C';
  int shift = 0;  // 0 the basic set, else the shift set 1, 2 or 3 for the next value
  bool upperShift = false;
  std::size_t pairAt = 0;

  const auto emit = [&](int byte) {
    c.Emit(upperShift ? byte + 128 : byte);
    upperShift = false;
    shift = 0;
  };
  const auto invalid = [&](int value) {
    return c.Fail("invalid " + std::string(text ? "Text" : "C40") + " value " +
                  std::to_string(value) + " in shift set " + std::to_string(shift) +
                  " in the pair" + At(pairAt));
  };
  // A Shift 1 left as the last value is the pad that fills the last pair
  // (5.2.5.2); any other shift or an upper shift would act on nothing.
  const auto finish = [&](Next next) {
    if (upperShift) return c.Fail("upper shift in the pair" + At(pairAt) + " acts on nothing");
    if (shift > 1) {
      return c.Fail("shift " + std::to_string(shift) + " in the pair" + At(pairAt) +
                    " acts on nothing");
    }
    return next;
  };

  while (true) {
    if (c.Remaining() == 0) return finish(Next::End);
    if (c.Peek() == kUnlatch) {
      // A lone 254 as the last codeword is taken as the unlatch too, as
      // libdmtx writes it and both libdmtx and zxing-cpp read it, rather than
      // as a codeword of the implicit ASCII.
      c.Take(scheme);
      return finish(Next::ASCII);
    }
    if (c.Remaining() == 1) return finish(Next::ASCII);
    pairAt = c.pos;
    int values[3];
    if (!TakeTriplet(c, scheme, values)) return Next::Failed;
    for (const int value : values) {
      switch (shift) {
        case 0:
          if (value <= 2) {
            shift = value + 1;
          } else if (value == 3) {
            emit(' ');
          } else if (value <= 13) {
            emit('0' + value - 4);
          } else {
            emit((text ? 'a' : 'A') + value - 14);
          }
          break;
        case 1:  // the control characters
          if (value > 31) return invalid(value);
          emit(value);
          break;
        case 2:  // the punctuation, FNC1 and the upper shift
          if (value <= 14) {
            emit(33 + value);
          } else if (value <= 21) {
            emit(58 + value - 15);
          } else if (value <= 26) {
            emit(91 + value - 22);
          } else if (value == 27) {
            emit(29);  // FNC1 as a field separator
          } else if (value == 30) {
            if (upperShift) return c.Fail("two upper shifts in the pair" + At(pairAt));
            upperShift = true;
            shift = 0;
          } else {
            return invalid(value);
          }
          break;
        case 3:  // C40: 96-127; Text: 96, then the capitals, then 123-127
          if (value > 31) return invalid(value);
          if (text && value >= 1 && value <= 26) {
            emit('A' + value - 1);
          } else {
            emit(96 + value);
          }
          break;
      }
    }
  }
}

// 5.2.7: the pairs of C40 with the values CR, '*', '>', space, the digits
// and the capitals, without shifts.
Next DecodeX12(Cursor& c) {
  while (true) {
    if (c.Remaining() == 0) return Next::End;
    if (c.Peek() == kUnlatch) {
      c.Take('X');
      return Next::ASCII;
    }
    if (c.Remaining() == 1) return Next::ASCII;
    int values[3];
    if (!TakeTriplet(c, 'X', values)) return Next::Failed;
    for (const int value : values) {
      if (value == 0) {
        c.Emit('\r');
      } else if (value == 1) {
        c.Emit('*');
      } else if (value == 2) {
        c.Emit('>');
      } else if (value == 3) {
        c.Emit(' ');
      } else if (value <= 13) {
        c.Emit('0' + value - 4);
      } else {
        c.Emit('A' + value - 14);
      }
    }
  }
}

// 5.2.8: four 6-bit values to three codewords, most significant bit first.
// A value is a byte's low six bits: bytes 32-63 as they are, 64-94 less 64.
// The value 31 unlatches; the rest of its codeword is zero and ASCII goes on
// from the next codeword. With two codewords or fewer left at the start of
// a group, they are ASCII without an unlatch (5.2.8.2).
Next DecodeEdifact(Cursor& c) {
  while (c.Remaining() > 2) {
    const std::size_t k = c.pos;
    const std::uint32_t group = (std::uint32_t{c.cw[k]} << 16) | (std::uint32_t{c.cw[k + 1]} << 8) |
                                std::uint32_t{c.cw[k + 2]};
    for (int i = 0; i < 4; ++i) {
      const int value = static_cast<int>(group >> (18 - 6 * i)) & 0x3F;
      if (value != 31) {
        c.Emit(value < 32 ? value | 64 : value);
        continue;
      }
      const int usedBits = 6 * (i + 1);
      const int codewords = (usedBits + 7) / 8;
      const std::uint32_t trailing =
          (group >> (24 - 8 * codewords)) & ((1u << (8 * codewords - usedBits)) - 1);
      for (int n = 0; n < codewords; ++n) c.Take('E');
      if (trailing != 0) {
        return c.Fail("bits after the EDIFACT unlatch" + At(k + codewords - 1) + " are not zero");
      }
      return Next::ASCII;
    }
    for (int n = 0; n < 3; ++n) c.Take('E');
  }
  return Next::ASCII;
}

// 5.2.9: a length field, then that many bytes, all randomised. A first
// length codeword d1 of 0 means the field fills the rest of the data
// codewords; 1-249 is the length; 250-255 gives (d1 - 249) * 250 + d2.
// ASCII follows the field.
Next DecodeBase256(Cursor& c) {
  const std::size_t latchAt = c.pos - 1;
  if (c.Remaining() == 0) return c.Fail("Base256 field" + At(latchAt) + " has no length");
  const int d1 = Unrandomise255(c.Peek(), c.pos + 1);
  c.Take('B');
  std::size_t length = 0;
  if (d1 == 0) {
    length = c.Remaining();
  } else if (d1 <= 249) {
    length = d1;
  } else {
    if (c.Remaining() == 0) {
      return c.Fail("Base256 field" + At(latchAt) + " lacks the second length codeword");
    }
    const int d2 = Unrandomise255(c.Peek(), c.pos + 1);
    c.Take('B');
    if (d2 >= 250) {
      return c.Fail("Base256 field" + At(latchAt) + " has a second length byte " +
                    std::to_string(d2) + " over 249");
    }
    length = static_cast<std::size_t>(d1 - 249) * 250 + d2;
  }
  if (length > c.Remaining()) {
    return c.Fail("Base256 field" + At(latchAt) + " of " + std::to_string(length) +
                  " bytes runs past the data codewords");
  }
  for (std::size_t n = 0; n < length; ++n) {
    const std::size_t position = c.pos + 1;
    c.Emit(Unrandomise255(c.Take('B'), position));
  }
  return Next::ASCII;
}

}  // namespace

DecodedCodewords DecodeDataCodewords(std::span<const std::uint8_t> dataCodewords, PadRule pads) {
  DecodedCodewords out;
  Cursor c(dataCodewords, out, pads);
  Next next = Next::ASCII;
  while (true) {
    switch (next) {
      case Next::ASCII:
        next = DecodeAscii(c);
        break;
      case Next::C40:
        next = DecodeC40Text(c, false);
        break;
      case Next::Text:
        next = DecodeC40Text(c, true);
        break;
      case Next::X12:
        next = DecodeX12(c);
        break;
      case Next::EDIFACT:
        next = DecodeEdifact(c);
        break;
      case Next::Base256:
        next = DecodeBase256(c);
        break;
      case Next::End:
        if (out.readerProgramming && out.append.count != 0) {
          out.error = "reader programming and structured append in one symbol";
          return out;
        }
        if (out.macro != 0) {
          out.bytes.push_back(0x1e);
          out.bytes.push_back(0x04);
        }
        out.ok = true;
        out.dataEnd = c.padStart;
        return out;
      case Next::Failed:
        return out;
    }
  }
}

}  // namespace ecc200::test
