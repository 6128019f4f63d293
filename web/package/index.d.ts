// SPDX-License-Identifier: Apache-2.0
// Types of the ecc200 package (index.js). The module is instantiated when
// the package is imported, so every function here is synchronous. Options
// are the library's, in camelCase; the library checks them and refuses a
// bad one with Ecc200Error code 'option', naming the function and the option.

export type Scheme = 'auto' | 'ascii' | 'c40' | 'text' | 'x12' | 'edifact' | 'base256';
export type Shape = 'square' | 'rectangle' | 'any';

export interface EncodeOptions {
  /** 'auto' mixes every scheme for the smallest symbol; any other forces that scheme. Default 'auto'. */
  scheme?: Scheme;
  /** Which symbols the automatic choice looks at. Default 'square'. */
  shape?: Shape;
  /** A forced size, [rows, cols] or 'ROWSxCOLS', rows and cols 8 to 144; null: chosen. */
  size?: [number, number] | string | null;
  /** Rectangles may be DMRE sizes (ISO/IEC 21471). Default false. */
  dmre?: boolean;
  /** The data are a GS1 element string, "(01)09521234543213(17)251231" or with brackets. */
  gs1?: boolean;
  /** With gs1: GS (29) between fields instead of FNC1. */
  gsSeparator?: boolean;
  /**
   * The data are a GS1 Digital Link URI, "https://id.gs1.org/01/09506000134352/10/ABC123",
   * checked as digitalLinkToElementString checks it and written as plain data (no FNC1). Not with gs1.
   */
  digitalLink?: boolean;
  /**
   * Extended Channel Interpretation 0 to 999999 (26: UTF-8). For a string, the text is
   * converted to that ECI's character set; for bytes it only marks them. null: chosen for
   * text (none when ISO/IEC 8859-1 holds it, else 26), none for bytes.
   */
  eci?: number | null;
  /** Reader programming (not with gs1 or append). */
  readerInit?: boolean;
  /** Structured append: [index, count] ("index/count"), index 1 to count, count 2 to 16; null: none. */
  append?: [number, number] | string | null;
  /** The sequence's file id, [id1, id2] ("id1,id2"), each 1 to 254 (with append); null: derived from the data. */
  fileId?: [number, number] | string | null;
  /** 'iso': 129, then each later pad randomised (ISO/IEC 16022); 'plain': 129 every one. */
  pads?: 'iso' | 'plain';
  /** Order of the check codewords of 144 x 144: ISO/IEC 16022's, or the one most readers expect. */
  order144?: 'iso' | 'compat';
  /**
   * A GS1 application (the tool's --profile list): the data must be GS1 (gs1) and carry the
   * AIs it needs. Give it to the drawing too, for its X-dimensions. null: none.
   */
  profile?: Profile | null;
}

/** GS1 application profiles: GS1's X-dimension tables for GS1 DataMatrix. */
export type Profile = 'retail-pos' | 'healthcare' | 'dpm' | 'healthcare-distribution' | 'healthcare-retail';

/** The options of encodeSequence: encode's; a sequence numbers its symbols itself. */
export type SequenceOptions = Omit<EncodeOptions, 'append'>;

export interface RenderOptions {
  /** Pixels (printer dots) a module, 1 to 1000. Default 8. */
  scale?: number;
  /** The X-dimension in mm, 0.001 to 100. */
  xdim?: number | string | null;
  /** Resolution in dots per inch, 1 to 100000. */
  dpi?: number | null;
  /** Light modules around the symbol (the quiet zone), 0 to 100. Default 2. */
  border?: number;
  /** Colour of the dark modules, '#rrggbb', '#rrggbbaa' or 'transparent' (null too). Default '#000000'. */
  dark?: string | null;
  /** Colour of the light modules and the quiet zone, likewise. Default '#ffffff'. */
  light?: string | null;
  /** Light on dark. */
  reverse?: boolean;
  /** Degrees clockwise. */
  rotate?: 0 | 90 | 180 | 270;
  /** Round modules of that diameter in modules, 0.001 to 1; null: square. */
  dots?: number | null;
  /** How a module becomes whole dots: 'nearest' (default), 'up' (never below xdim) or 'down'. */
  xdimRound?: 'nearest' | 'up' | 'down';
  /** PDF and EPS in CMYK: dark 100 % K, light 0 %; black on white only. */
  cmyk?: boolean;
  /** The data human-readable: true or 'below', 'above', 'right' (GS1 data as "(01) 09506000134352"). */
  hri?: boolean | 'none' | 'below' | 'above' | 'right';
  /** Lines of text before the human-readable data, such as a product name. */
  caption?: string | string[];
  /** Size of the text: points (8, '8pt') or a length ('3mm'). Default from the X-dimension. */
  fontSize?: number | string;
  /** A label of this size ('40x20mm'): the symbol and its text centred in it, or an error naming the size they need. */
  label?: string | null;
  /** The margin inside the label, in mm or a length. Default 1.5. */
  labelMargin?: number | string;
  /** A TrueType or OpenType file to set the text in (Node only; default the built-in OCR-B). */
  font?: string;
  /**
   * A GS1 application's X-dimensions: xdim outside its range refused, its target without xdim,
   * whole dots kept inside the range. null: none.
   */
  profile?: Profile | null;
}

export interface Segment {
  scheme: Exclude<Scheme, 'auto'>;
  /** Input bytes [begin, end) (of the text as UTF-8 or converted for its ECI). */
  begin: number;
  end: number;
  /** Data codewords [firstCodeword, endCodeword), latches included. */
  firstCodeword: number;
  endCodeword: number;
}

export interface Features {
  gs1: boolean;
  /** The ECI written, or null for none. */
  eci: number | null;
  append: { index: number; count: number; fileId1: number; fileId2: number } | null;
  readerInit: boolean;
  /** 5 or 6: an ISO/IEC 15434 05 or 06 message written as a macro; 0 otherwise. */
  macro: number;
  /** The encoder chose ECI 26 itself: the text is not all ISO/IEC 8859-1. */
  eciChosen: boolean;
}

export interface ExplainedCodeword {
  /** From 0, in placement order (symbol.codewords). */
  index: number;
  value: number;
  role: 'data' | 'pad' | 'check';
  /** In words: "digits 12", "ASCII 'H'", "latch to C40", "pad", "check, block 2". */
  meaning: string;
  /** The input bytes it carries, whole or in share: [begin, end). */
  begin: number;
  end: number;
}

export interface Explanation {
  codewords: ExplainedCodeword[];
  /**
   * What the module at (row, col) is, in the library's words:
   * "data 3: 142, digits 12\nbit 5 of 8 (most significant first)", "finder pattern",
   * "clock track" or "corner fill". Ecc200Error code 'range' outside the symbol.
   */
  hint(row: number, col: number): string;
  /** The picture that explains the symbol, as SVG: module at least 12 px, quiet at least 1. */
  svg(options?: { module?: number; quiet?: number }): string;
}

export interface Symbol {
  readonly rows: number;
  readonly cols: number;
  /**
   * rows * cols bytes, row by row from the top, 1 dark. The symbol's own buffer, as the
   * codewords have theirs: transferring it (to a worker) leaves other symbols whole,
   * and this one draws no more.
   */
  readonly modules: Uint8Array;
  /** The data codewords (pads included), then the check codewords. */
  readonly codewords: Uint8Array;
  readonly dataCodewords: Uint8Array;
  readonly checkCodewords: Uint8Array;
  /** Data codewords the data took; the rest are pads. */
  readonly dataUsed: number;
  /** The runs of schemes, in input order (computed when first read). */
  readonly plan: readonly Readonly<Segment>[];
  readonly features: Readonly<Features>;
  /** Every module's role, row by row: codeword from 1 and bit 1 (msb) to 8 for a codeword's module, else 0. */
  readonly moduleMap: readonly Readonly<{ kind: 'finder' | 'clock' | 'cornerFill' | 'codeword'; codeword: number; bit: number }>[];
  /** Whether the module at (row, col) is dark; Ecc200Error code 'range' outside the symbol. */
  dark(row: number, col: number): boolean;
  /** inline: the <svg> element alone, without the XML prolog (for HTML). */
  svg(options?: RenderOptions & { inline?: boolean }): string;
  png(options?: RenderOptions): Uint8Array;
  pdf(options?: RenderOptions): Uint8Array;
  eps(options?: RenderOptions): string;
  pbm(options?: RenderOptions): Uint8Array;
  /** Unicode half blocks, two module rows a line. */
  text(options?: RenderOptions): string;
  explain(): Explanation;
}

/** The same as Symbol, under a name that does not shadow the global Symbol. */
export type Ecc200Symbol = Symbol;

export type ErrorCode =
  | 'capacity' // the data fit no symbol allowed
  | 'size' // a size that names no symbol
  | 'range' // a module or index outside its symbol
  | 'option' // an option the library refuses, or options that contradict each other
  | 'gs1' // a GS1 element string or Digital Link URI that breaks GS1's rules
  | 'charset' // a character the ECI's set lacks, a lone surrogate, or an ECI of no known set
  | 'render' // the renderer failed
  | 'overflow'
  | 'monic'
  | 'kernel'
  | 'memory'
  | 'internal';

/** A failure of the encoder or the renderer, with the figures the library knows. */
export class Ecc200Error extends Error {
  readonly code: ErrorCode;
  /** capacity: data codewords the data need (a lower bound when neededAtLeast). */
  readonly needed?: number;
  readonly neededAtLeast?: boolean;
  /** capacity: data codewords of the largest symbol allowed, and its size. */
  readonly capacity?: number;
  readonly symbolRows?: number;
  readonly symbolCols?: number;
  /** size: the size asked for. */
  readonly askedRows?: number;
  readonly askedCols?: number;
  /** range: the module asked for. */
  readonly row?: number;
  readonly col?: number;
}

/** Encodes data (a string as text, a Uint8Array as bytes) into the smallest symbol the options allow. */
export function encode(data: string | Uint8Array, options?: EncodeOptions): Symbol;

/** Data too long for one symbol over a structured-append sequence of up to 16 symbols. */
export function encodeSequence(data: string | Uint8Array, options?: SequenceOptions): Symbol[];

/** The library's version, "1.0.0". */
export const version: string;

/**
 * The GS1 element string of a GS1 Digital Link URI, in brackets ([ ] when a datum holds a round one):
 * "https://id.gs1.org/01/09506000134352/10/ABC123?17=261231" gives "(01)09506000134352(10)ABC123(17)261231".
 * Any domain and path may come before the primary key; query parameters that are not AIs are passed
 * over. Throws Ecc200Error 'gs1' naming the AI ("GS1 AI (01): check digit is 9, expected 8").
 */
export function digitalLinkToElementString(uri: string): string;

/**
 * The GS1 Digital Link URI of a GS1 element string under domain (http:// or https://, a host, maybe a
 * path; default "https://id.gs1.org"). Throws Ecc200Error 'gs1', or 'option' for a bad domain.
 */
export function elementStringToDigitalLink(elementString: string, domain?: string): string;

/** The symbol sizes the library knows: the 30 ISO sizes, then the 18 DMRE ones. */
export const sizes: readonly Readonly<{ rows: number; cols: number; dataCodewords: number; dmre: boolean }>[];

/** The options of toCanvas: the data, encode's options and the drawing's that a canvas takes. */
export interface CanvasOptions extends EncodeOptions, Pick<RenderOptions, 'scale' | 'border' | 'dark' | 'light' | 'reverse' | 'rotate'> {
  data: string | Uint8Array;
}

/** The 2d-context canvases toCanvas draws on (HTMLCanvasElement, OffscreenCanvas, or alike). */
export interface CanvasLike {
  width: number;
  height: number;
  getContext(kind: '2d'): {
    fillStyle: unknown;
    fillRect(x: number, y: number, w: number, h: number): void;
    clearRect(x: number, y: number, w: number, h: number): void;
  } | null;
}

/** Encodes options.data and draws it on the canvas, resized to fit, scale pixels a module. */
export function toCanvas(canvas: CanvasLike, options: CanvasOptions): Symbol;

/** A sheet's layout, as the library's sheet options (lengths as xdim takes them, "10mm", "0.5in"). */
export interface SheetLayout {
  /** "a4", "letter", "roll" (one label a page, the page the label), "L7160", "L7163", "L7651", "5160", "5163", or the page "WxH". */
  sheet?: string;
  /** The label's (cell's) size, "40x20mm"; the symbol is centred in it. */
  label?: string;
  /** Labels down and across a page; default as many as fit. */
  rows?: number | 'auto';
  cols?: number | 'auto';
  /** One length, or "LEFTxTOP". */
  margin?: string | number;
  /** One length, or "ACROSSxDOWN". */
  gap?: string | number;
  /** Thin cut lines outside each label's corners. */
  cropMarks?: boolean;
}

/** The options of a Sheet: its layout and how the symbols are drawn (as PDF). */
export interface SheetOptions extends SheetLayout, Omit<RenderOptions, 'ansi' | 'inline' | 'label'> {}

/**
 * Symbols as labels in one PDF, N-up or one a page for a roll. add() draws
 * each symbol in the next label (an Ecc200Error 'option' for one larger than
 * its label); take() hands out the bytes written so far, whole pages as
 * they fill; finish() the rest, the end of the PDF included.
 */
export class Sheet {
  constructor(options: SheetOptions);
  add(symbol: Pick<Symbol, 'rows' | 'cols' | 'modules'>, data?: string | Uint8Array): void;
  take(): Uint8Array;
  finish(): Uint8Array;
  /** The labels added and the pages written so far. */
  readonly labels: number;
  readonly pages: number;
}

/** import ecc200 from 'ecc200': the same functions and values on one object. */
declare const ecc200: {
  Ecc200Error: typeof Ecc200Error;
  encode: typeof encode;
  encodeSequence: typeof encodeSequence;
  version: typeof version;
  sizes: typeof sizes;
  toCanvas: typeof toCanvas;
  digitalLinkToElementString: typeof digitalLinkToElementString;
  elementStringToDigitalLink: typeof elementStringToDigitalLink;
  Sheet: typeof Sheet;
};
export default ecc200;
