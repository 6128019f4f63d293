// Text converted for the ECIs whose sets the WebAssembly module leaves out
// (it has no iconv, whose tables would be most of the download). Tables are
// read out of the platform's TextDecoder when first needed and turned round,
// over the standard sets' byte ranges (JIS X 0208, GB 2312's rows, KS X
// 1001, Big5 without the Hong Kong additions); a platform's decoder may
// still differ from the native tool on a rare character.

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

// ECI: [title, label, lead bytes, trail bytes, extra single bytes, extra
// mappings].
const DOUBLE = {
  20: ['Shift JIS', 'shift_jis', [...range(0x81, 0x84), ...range(0x88, 0x9f), ...range(0xe0, 0xea)],
    TRAIL_SJIS, range(0xa1, 0xdf), [[0xa5, [0x5c]], [0x203e, [0x7e]]]],
  28: ['Big5', 'big5', range(0xa1, 0xf9), TRAIL_BIG5, [], []],
  29: ['GB 2312', 'gbk', [...range(0xa1, 0xa9), ...range(0xb0, 0xf7)], TRAIL_EUC, [], []],
  30: ['EUC-KR', 'euc-kr', range(0xa1, 0xfe), TRAIL_EUC, [], []],
  31: ['GBK', 'gbk', range(0x81, 0xfe), TRAIL_GBK, [], [[0x20ac, [0x80]]]],
  32: ['GB 18030', 'gb18030', range(0x81, 0xfe), TRAIL_GBK, [], []],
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
    const [, label, leads, trails, singles, extra] = DOUBLE[eci];
    for (let b = 0; b < 0x80; ++b) t.set(b, b);
    // Shift JIS's single bytes are JIS X 0201's: 0x5C is the yen sign and 0x7E the overline,
    // so that it has no backslash or tilde.
    if (eci === 20) {
      t.delete(0x5c);
      t.delete(0x7e);
    }
    const pairs = [];
    for (const l of leads) for (const tr of trails) pairs.push(l, tr, 0x0a);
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
    for (const l of leads) for (const tr of trails) take(parts[k++], [l, tr]);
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
    if (b === undefined) return { at, index, code: c, title: SINGLE_TITLES[eci] ?? DOUBLE[eci][0] };
    if (typeof b === 'number') out.push(b);
    else out.push(...b);
    at += c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
  }
  return Uint8Array.from(out);
}
