// SPDX-License-Identifier: Apache-2.0
// Text converted for the ECIs whose sets the WebAssembly module leaves out
// (it has no iconv, whose tables would be most of the download). Tables are
// read out of the platform's TextDecoder when first needed and turned round,
// over the standard sets' byte ranges (JIS X 0208, GB 2312's rows, KS X
// 1001, Big5 without the vendors' additions); where decoders differ from the
// tables that the ECIs name (code pages 932, 936, 949 and 950, the Encoding
// Standard's indexes), the named tables' characters are written out here, so
// that the package converts as the native tool does (tests: Node's decoder
// in web/tests/charsets.test.mjs, Chromium's in web/tests/browser/).

// Single-byte sets written out, as glibc's iconv has them: the characters of
// bytes 0xA0 to 0xFF (ISO/IEC 8859, whose 0x80 to 0x9F are the C1 controls)
// or 0x80 to 0xFF; U+FFFD where a byte stands for none. Code page 437 is no
// TextDecoder's; Node 20 lacks ISO/IEC 8859-16 and decodes windows-1252 as
// ISO/IEC 8859-1.
const SINGLE = {
  0: "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■ ",
  18: " ĄąŁ€„Š§š©Ș«Ź­źŻ°±ČłŽ”¶·žčș»ŒœŸżÀÁÂĂÄĆÆÇÈÉÊËÌÍÎÏĐŃÒÓÔŐÖŚŰÙÚÛÜĘȚßàáâăäćæçèéêëìíîïđńòóôőöśűùúûüęțÿ",
  23: "€�‚ƒ„…†‡ˆ‰Š‹Œ�Ž��‘’“”•–—˜™š›œ�žŸ ¡¢£¤¥¦§¨©ª«¬­®¯°±²³´µ¶·¸¹º»¼½¾¿ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖ×ØÙÚÛÜÝÞßàáâãäåæçèéêëìíîïðñòóôõö÷øùúûüýþÿ",
};
const SINGLE_TITLES = {
  0: 'Code page 437', 4: 'ISO/IEC 8859-2', 5: 'ISO/IEC 8859-3', 6: 'ISO/IEC 8859-4',
  7: 'ISO/IEC 8859-5', 8: 'ISO/IEC 8859-6', 9: 'ISO/IEC 8859-7', 10: 'ISO/IEC 8859-8',
  11: 'ISO/IEC 8859-9', 12: 'ISO/IEC 8859-10', 13: 'ISO/IEC 8859-11', 15: 'ISO/IEC 8859-13',
  16: 'ISO/IEC 8859-14', 17: 'ISO/IEC 8859-15', 18: 'ISO/IEC 8859-16', 21: 'Windows-1250',
  22: 'Windows-1251', 23: 'Windows-1252', 24: 'Windows-1256',
};
SINGLE[2] = SINGLE[0];
// The others from the platform's decoder: the upper half of an ISO/IEC 8859
// set (8859-9 and 8859-11 under the labels that the Encoding Standard gives
// them, the same from 0xA0 up), or 0x80 to 0xFF of a Windows set.
const DECODED = {
  4: 'iso-8859-2', 5: 'iso-8859-3', 6: 'iso-8859-4', 7: 'iso-8859-5', 8: 'iso-8859-6',
  9: 'iso-8859-7', 10: 'iso-8859-8', 11: 'windows-1254', 12: 'iso-8859-10', 13: 'windows-874',
  15: 'iso-8859-13', 16: 'iso-8859-14', 17: 'iso-8859-15', 21: 'windows-1250', 22: 'windows-1251',
  24: 'windows-1256',
};
for (const [eci, label] of Object.entries(DECODED)) {
  Object.defineProperty(SINGLE, eci, {
    enumerable: true,
    configurable: true,
    get() {
      const windows = label.startsWith('windows') && eci >= 21;
      const from = windows ? 0x80 : 0xa0;
      const bytes = Uint8Array.from({ length: 0x100 - from }, (_, i) => from + i);
      let text = '';
      let b = from;
      // A byte the set lacks, a C1 control a Windows decoder fills a hole with, or a private-use
      // character one gives a hole (Node's windows-874 where ISO/IEC 8859-11 has none), is U+FFFD.
      for (const ch of new TextDecoder(label).decode(bytes)) {
        const c = ch.codePointAt(0);
        text += (windows && c === b && b < 0xa0) || (c >= 0xe000 && c <= 0xf8ff) ? '\ufffd' : ch;
        ++b;
      }
      Object.defineProperty(SINGLE, eci, { value: text, enumerable: true });
      return text;
    },
  });
}
SINGLE_TITLES[2] = SINGLE_TITLES[0];

const range = (a, b) => Array.from({ length: b - a + 1 }, (_, i) => a + i);
const TRAIL_SJIS = [...range(0x40, 0x7e), ...range(0x80, 0xfc)];
const TRAIL_GBK = [...range(0x40, 0x7e), ...range(0x80, 0xfe)];
const TRAIL_BIG5 = [...range(0x40, 0x7e), ...range(0xa1, 0xfe)];
const TRAIL_EUC = range(0xa1, 0xfe);

// ECI: { title, label, leads, trails, singles (extra single bytes), cells,
// without, extra }. `cells` maps a pair of bytes (lead * 256 + trail) to the
// character that the named table has there where a decoder reads another,
// or to null where the table has none; `without` lists the ranges of pairs
// (inclusive) where it has none though a decoder may read one; `extra`
// gives [character, bytes] that no pair read gives.
const DOUBLE = {
  // JIS X 0208 as Unicode's JIS0208.TXT maps it, where decoders read code page 932's
  // ～ ∥ － ￠ ￡ ￢; JIS X 0201's yen sign and overline.
  20: {
    title: 'Shift JIS', label: 'shift_jis',
    leads: [...range(0x81, 0x84), ...range(0x88, 0x9f), ...range(0xe0, 0xea)], trails: TRAIL_SJIS,
    singles: range(0xa1, 0xdf),
    cells: { 0x8160: 0x301c, 0x8161: 0x2016, 0x817c: 0x2212, 0x8191: 0xa2, 0x8192: 0xa3, 0x81ca: 0xac },
    extra: [[0xa5, [0x5c]], [0x203e, [0x7e]]],
  },
  // Big5 as Unicode's BIG5.TXT maps it, where decoders read code page 950's characters
  // (‧ for •, ～ for ∼, ...); not its rows 0xC6A1 to 0xC7FC, where 950 has its user-defined
  // area and the Encoding Standard Hong Kong's characters; without 950's € (0xA3E1) and
  // ETEN's extensions from 0xF9D6. BIG5.TXT leaves 0xA1FE, 0xA240, 0xA2CC and 0xA2CE out as
  // duplicates of 0xA241, 0xA242, 0xA451 and 0xA4CA.
  28: {
    title: 'Big5', label: 'big5', leads: range(0xa1, 0xf9), trails: TRAIL_BIG5,
    cells: {
      0xa145: 0x2022, 0xa14e: 0xff64, 0xa1c2: 0x203e, 0xa1e3: 0x223c, 0xa1f2: 0x2641, 0xa1f3: 0x2609,
      0xa241: 0xff0f, 0xa242: 0xff3c, 0xa244: 0xa5, 0xa246: 0xa2, 0xa247: 0xa3,
      0xa1fe: null, 0xa240: null, 0xa2cc: null, 0xa2ce: null,
    },
    without: [[0xa3c0, 0xa3fe], [0xc6a1, 0xc8fe], [0xf9d6, 0xf9fe]],
  },
  // GB 2312 (Unicode's GB2312.TXT), read with a GBK decoder: ・ and ― where GBK reads · and —,
  // and none of GBK's or GB 18030's additions in GB 2312's rows.
  29: {
    title: 'GB 2312', label: 'gbk', leads: [...range(0xa1, 0xa9), ...range(0xb0, 0xf7)], trails: TRAIL_EUC,
    cells: { 0xa1a4: 0x30fb, 0xa1aa: 0x2015 },
    without: [[0xa2a1, 0xa2b0], [0xa2e3, 0xa2e4], [0xa2ef, 0xa2f0], [0xa2fd, 0xa2fe], [0xa4f4, 0xa4fe],
      [0xa5f7, 0xa5fe], [0xa6b9, 0xa6c0], [0xa6d9, 0xa6fe], [0xa7c2, 0xa7d0], [0xa7f2, 0xa7fe],
      [0xa8bb, 0xa8c4], [0xa8ea, 0xa8fe], [0xa9a1, 0xa9a3], [0xa9f0, 0xa9fe], [0xd7fa, 0xd7fe]],
  },
  // KS X 1001 with the euro and registered signs of its 1998 edition and the postal mark of
  // 2002's, which some decoders lack.
  30: {
    title: 'EUC-KR', label: 'euc-kr', leads: range(0xa1, 0xfe), trails: TRAIL_EUC,
    cells: { 0xa2e6: 0x20ac, 0xa2e7: 0xae, 0xa2e8: 0x327e },
  },
  // GBK without code page 936's € (0x80), nor what GB 18030 added in GBK's user-defined
  // cells, which decoders that follow the Encoding Standard read (€ at 0xA2E3, vertical
  // forms, ideographic description characters, 0xFE50 to 0xFEA0).
  31: {
    title: 'GBK', label: 'gbk', leads: range(0x81, 0xfe), trails: TRAIL_GBK,
    without: [[0xa2e3, 0xa2e3], [0xa6d9, 0xa6df], [0xa6ec, 0xa6ed], [0xa6f3, 0xa6f3], [0xa8bc, 0xa8bc],
      [0xa8bf, 0xa8bf], [0xa989, 0xa995], [0xfe50, 0xfea0]],
  },
  // GB 18030: 0xA3A0 is U+E5E5 (the Encoding Standard reads U+3000 and writes nothing), and
  // U+FFFD is a character of its own, 0x8431A437.
  32: {
    title: 'GB 18030', label: 'gb18030', leads: range(0x81, 0xfe), trails: TRAIL_GBK,
    cells: { 0xa3a0: 0xe5e5 }, extra: [[0xfffd, [0x84, 0x31, 0xa4, 0x37]]],
  },
};

const tables = new Map();

// Code point -> bytes (a number for one byte, an array for more).
function table(eci) {
  let t = tables.get(eci);
  if (t) return t;
  t = new Map();
  const single = SINGLE[eci];
  if (single) {
    for (let b = 0; b < 0x80; ++b) t.set(b, b);
    const from = 0x100 - single.length;
    for (let b = 0x80; b < from; ++b) t.set(b, b);  // C1 controls of ISO/IEC 8859
    let b = from;
    for (const ch of single) {
      const c = ch.codePointAt(0);
      if (c !== 0xfffd && !t.has(c)) t.set(c, b);
      ++b;
    }
  } else {
    const { label, leads, trails, singles = [], cells = {}, without = [], extra = [] } = DOUBLE[eci];
    for (let b = 0; b < 0x80; ++b) t.set(b, b);
    // Shift JIS's single bytes are JIS X 0201's: 0x5C is the yen sign and 0x7E the overline,
    // so that it has no backslash or tilde.
    if (eci === 20) {
      t.delete(0x5c);
      t.delete(0x7e);
    }
    const read = [];
    for (const l of leads) {
      for (const tr of trails) {
        const pair = l * 256 + tr;
        if (pair in cells) {
          if (cells[pair] !== null) t.set(cells[pair], [l, tr]);
        } else if (!without.some(([from, to]) => pair >= from && pair <= to)) {
          read.push([l, tr]);
        }
      }
    }
    const pairs = [];
    for (const bytes of read) pairs.push(...bytes, 0x0a);
    for (const b of singles) pairs.push(b, 0x0a);
    const parts = new TextDecoder(label).decode(Uint8Array.from(pairs)).split('\n');
    let k = 0;
    const take = (piece, bytes) => {
      const c = piece.codePointAt(0);
      if (piece.length === 0 || piece.includes('\ufffd') || piece.length > (c > 0xffff ? 2 : 1)) return;
      // GBK's and GB 2312's user-defined areas decode to the private use area.
      if (eci !== 32 && c >= 0xe000 && c <= 0xf8ff) return;
      if (!t.has(c)) t.set(c, bytes);
    };
    for (const bytes of read) take(parts[k++], bytes);
    for (const b of singles) take(parts[k++], b);
    for (const [c, bytes] of extra) if (!t.has(c)) t.set(c, bytes.length === 1 ? bytes[0] : bytes);
    if (eci === 32) addFourByte(t);
  }
  tables.set(eci, t);
  return t;
}

// GB 18030's four-byte sequences: those of the Basic Multilingual Plane
// read out of the decoder, the planes above by rule.
function fourBytes(pointer) {
  return [0x81 + Math.floor(pointer / 12600), 0x30 + (Math.floor(pointer / 1260) % 10),
    0x81 + (Math.floor(pointer / 10) % 126), 0x30 + (pointer % 10)];
}
function addFourByte(t) {
  const count = 39420;  // 0x81308130 to 0x8431A439
  const bytes = new Uint8Array(count * 5);
  for (let p = 0; p < count; ++p) {
    bytes.set(fourBytes(p), p * 5);
    bytes[p * 5 + 4] = 0x0a;
  }
  const parts = new TextDecoder('gb18030').decode(bytes).split('\n');
  for (let p = 0; p < count; ++p) {
    const c = parts[p].codePointAt(0);
    if (parts[p].length === 1 && c !== 0xfffd && !t.has(c)) t.set(c, fourBytes(p));
  }
}

/** Whether the package converts text for this ECI (the module does not). */
export function convertsHere(eci) {
  return eci in SINGLE || eci in DOUBLE;
}

/**
 * The text in the ECI's set, as bytes; or, for a character the set lacks,
 * { at, index, code }: its UTF-8 byte offset, its place (from 1) and its
 * code point.
 */
export function convert(text, eci) {
  const t = table(eci);
  const out = [];
  let at = 0, index = 0;
  for (const ch of text) {
    const c = ch.codePointAt(0);
    ++index;
    let b = t.get(c);
    if (b === undefined && eci === 32 && c >= 0x10000) b = fourBytes(c - 0x10000 + 189000);
    if (b === undefined) return { at, index, code: c, title: SINGLE_TITLES[eci] ?? DOUBLE[eci].title };
    if (typeof b === 'number') out.push(b);
    else out.push(...b);
    at += c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
  }
  return Uint8Array.from(out);
}
