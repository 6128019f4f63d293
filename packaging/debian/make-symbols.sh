#!/bin/sh
# SPDX-License-Identifier: Apache-2.0
# Writes the symbols control file of libecc200-1: every symbol that each
# shared library exports, all present since the first version.
#   make-symbols.sh OUT PACKAGE MIN_VERSION DEV_PACKAGE LIB...
set -eu
out=$1 package=$2 version=$3 dev=$4
shift 4
: >"$out.tmp"
for lib in "$@"; do
  soname=$(readelf -d "$lib" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
  echo "$soname $package #MINVER#" >>"$out.tmp"
  echo "* Build-Depends-Package: $dev" >>"$out.tmp"
  nm -D --defined-only "$lib" | awk -v v="$version" '{ print " " $3 "@Base " v }' | LC_ALL=C sort -u >>"$out.tmp"
done
mv "$out.tmp" "$out"
