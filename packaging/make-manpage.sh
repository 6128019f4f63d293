#!/bin/sh
# SPDX-License-Identifier: Apache-2.0
# Writes the man page of the ecc200 tool from its own --help and --version,
# so that the page lists exactly the options the program has.
#
#   sh packaging/make-manpage.sh path/to/ecc200 ecc200.1
#
# The help is read as the tool prints it: a first line that says what the
# program does, "Usage: ...", then sections that start at the left margin
# with "Title:" (text may follow on the same line). Inside a section a line
# indented by two spaces is an entry when two or more spaces part its term
# from its description, or a term alone when the next line is indented
# further; deeper lines continue the entry above; any other line is running
# text.
set -eu
tool=$1
out=$2

version=$("$tool" --version)
"$tool" --help | awk -v version="$version" '
function esc(s) {
  gsub(/\\/, "\\e", s)
  gsub(/-/, "\\-", s)
  return s
}
# Text out, kept from starting with a control character of troff.
function text(s) {
  if (s ~ /^[.'\'']/) s = "\\&" s
  print s
}
function entry(term) {
  print ".TP"
  text("\\fB" esc(term) "\\fR")
  in_table = 1
}
{ L[NR] = $0 }
END {
  summary = L[1]
  sub(/\.$/, "", summary)
  print ".TH ECC200 1 \"\" \"" version "\" \"User Commands\""
  print ".SH NAME"
  print "ecc200 \\- " esc(tolower(substr(summary, 1, 1)) substr(summary, 2))
  for (i = 2; i <= NR; i++) {
    s = L[i]
    if (s ~ /^Usage: /) {
      sub(/^Usage: /, "", s)
      print ".SH SYNOPSIS"
      text(esc(s))
      print ".SH DESCRIPTION"
      text(esc(summary) ".")
    } else if (s == "") {
      in_table = 0
    } else if (s ~ /^[A-Z][A-Za-z ]*:/) {
      title = s
      sub(/:.*/, "", title)
      sub(/^[^:]*: */, "", s)
      print ".SH " toupper(title)
      if (s != "") text(esc(s))
      in_table = 0
    } else if (s ~ /^   +[^ ]/) {
      sub(/^ +/, "", s)
      text(esc(s))
    } else if (s ~ /^  [^ ]/) {
      sub(/^  /, "", s)
      if (match(s, /   *[^ ]/)) {
        description = substr(s, RSTART)
        sub(/^ +/, "", description)
        entry(substr(s, 1, RSTART - 1))
        text(esc(description))
      } else if (i < NR && L[i + 1] ~ /^   +[^ ]/) {
        entry(s)
      } else {
        if (in_table) print ".PP"
        in_table = 0
        text(esc(s))
      }
    } else {
      text(esc(s))
    }
  }
}
' >"$out"
