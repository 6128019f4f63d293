#!/bin/sh
# SPDX-License-Identifier: Apache-2.0
# What libecc200.so (or libecc200_render.so) exports: its SONAME carries
# the major version; the
# public interface is there (the C functions and, by ECC200_API, the C++
# functions and classes, exceptions included); nothing else of ours is
# (hidden visibility keeps the internals in). The standard library's own
# template instances may show, as its headers make them visible. And no
# function that a public header declares at namespace scope lacks
# ECC200_API, which would leave it out of the shared library.
#
#   sh check-exports.sh path/to/libecc200.so.1 MAJOR path/to/include/ecc200
#   sh check-exports.sh path/to/libecc200_render.so.1 MAJOR path/to/include/ecc200
set -eu
lib=$1
major=$2
headers=$3
status=0

# Declarations start at the left margin in these headers; members, inline
# and constexpr functions and templates need no mark.
unmarked=$(grep -nE '^[A-Za-z_][A-Za-z0-9_:<>, *&]*[ *&]~?[A-Za-z_][A-Za-z0-9_]*\(' "$headers"/*.h |
  grep -vE ':(ECC200_API|inline|constexpr|template|using|struct|enum|class|friend|static|typedef|extern|namespace|return)\b' || true)
if [ -n "$unmarked" ]; then
  echo "declared without ECC200_API:" >&2
  printf '%s\n' "$unmarked" | sed 's/^/  /' >&2
  status=1
fi

name=$(basename "$lib" | sed 's/\.so.*//')
soname=$(readelf -d "$lib" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
if [ "$soname" != "$name.so.$major" ]; then
  echo "SONAME is '$soname', not $name.so.$major" >&2
  status=1
fi

exports=$(nm -D --defined-only -C "$lib" | cut -d' ' -f3-)

while IFS= read -r name; do
  [ -z "$name" ] && continue
  if ! printf '%s\n' "$exports" | grep -qF -- "$name"; then
    echo "not exported: $name" >&2
    status=1
  fi
done <<NAMES
$(if [ "$name" = libecc200_render ]; then cat <<'RENDER'
ecc200::Render[abi:cxx11](ecc200::Symbol const&
ecc200::Render[abi:cxx11](std::span
ecc200::Measure(
ecc200::RenderExplained[abi:cxx11](
ecc200::MeasureExplained(
ecc200::ParseColour(
ecc200::FormatName(
ecc200::ParseFormat(
ecc200::SetOption(ecc200::RenderOptions&
ecc200::ParseLength(
ecc200_render
ecc200_render_modules
ecc200_render_measure
ecc200_render_explain
ecc200_render_options_new
ecc200_render_options_copy
ecc200_render_options_free
ecc200_render_options_set
ecc200_render_options_set_format
ecc200_render_options_set_module
ecc200_render_options_set_xdim_mm
ecc200_render_options_set_dpi
ecc200_render_options_set_quiet
ecc200_render_options_set_fg
ecc200_render_options_set_bg
ecc200_render_options_set_reverse
ecc200_render_options_set_rotate
ecc200_render_options_set_dots
ecc200_render_options_set_ansi
ecc200_render_options_set_inline
ecc200_free
RENDER
else cat <<'ENCODER'
ecc200::EncodeECC200(ecc200::ByteArray const&, unsigned char, bool, ecc200::ByteArray&, int&, int&)
ecc200::EncodeASCII(
ecc200::AddErrorCorrection(
ecc200::PlaceModules(
ecc200::BuildSymbol(
ecc200::GFMul(
ecc200::GFAdd(
ecc200::PolyMod(
ecc200::KernelName(
ecc200::DetectKernels(
ecc200::BlockRemainders(
ecc200::ThrowRangeCheck(
ecc200::Encode(std::span
ecc200::Encode(std::basic_string_view
ecc200::EncodeSequence(
ecc200::Explain(
ecc200::Meaning
ecc200::MapModules(
ecc200::ParseGs1(
ecc200::SchemeName(
ecc200::ParseScheme(
ecc200::CheckDataSize(
ecc200_check_size
ecc200_name
ecc200_value_of
ecc200::RoleName(
ecc200::FindSymbol(
ecc200::Symbol::dark(
ecc200::ByteArray::ByteArray(unsigned char const*, unsigned long)
ecc200::ByteArray::assign(
typeinfo for ecc200::EncoderError
typeinfo for ecc200::RangeCheckError
ecc200::SetOption(ecc200::EncodeOptions&
ecc200_version
ecc200_options_new
ecc200_options_copy
ecc200_options_free
ecc200_options_set
ecc200_options_set_scheme
ecc200_options_set_shape
ecc200_options_set_size
ecc200_options_set_dmre
ecc200_options_set_order144
ecc200_options_set_pads
ecc200_options_set_gs1
ecc200_options_set_gs_separator
ecc200_options_set_eci
ecc200_options_set_reader_init
ecc200_options_set_append
ecc200_options_set_file_id
ecc200_options_add_eci_change
ecc200_encode_segments
ecc200_gs1_parse
ecc200_gs1_count
ecc200_gs1_ai
ecc200_gs1_data
ecc200_gs1_title
ecc200_gs1_free
ecc200_symbol_module_map
ecc200_symbol_hint
ecc200_symbol_size_at
ecc200_encode
ecc200_encode_text
ecc200_symbol_eci
ecc200::EncodeText(
ecc200::EncodeSegments(
ecc200::SegmentsToBytes(
ecc200::TextToBytes(
ecc200::EciCharset(
ecc200::InvalidUtf8At(
ecc200_symbol_rows
ecc200_symbol_cols
ecc200_symbol_modules
ecc200_symbol_codewords
ecc200_symbol_free
ecc200_status_text
ecc200_encode_sequence
ecc200_encode_text_sequence
ecc200_sequence_free
ecc200_symbol_data_used
ecc200_symbol_plan
ecc200_symbol_features
ecc200_symbol_explain
ENCODER
fi)
NAMES

stray=$(printf '%s\n' "$exports" | grep -vE '^(ecc200::|ecc200_|(typeinfo|typeinfo name|vtable) for ecc200::|std::)' || true)
internal=$(printf '%s\n' "$exports" | grep -E 'ecc200::(internal|detail)::' || true)
if [ -n "$stray$internal" ]; then
  echo "exported but not public:" >&2
  printf '%s\n' "$stray" "$internal" | sed '/^$/d; s/^/  /' >&2
  status=1
fi
[ $status -eq 0 ] && echo "$name.so.$major exports $(printf '%s\n' "$exports" | wc -l) symbols, the public interface"
exit $status
