#pragma once
#include <string>
#include <string_view>

// EUC-JP <-> UTF-8 without the C library's converter, for the dictionary
// files and queries (EUC-JP throughout): starting that converter costs a new
// process several module loads. The tables (lang/EucJpTable.inc) are read off
// the C library's "EUC-JP" converter by scripts/make-eucjp-table.py, and a
// test holds both to the same answer for every sequence; the code-page layer
// (lang/CodePage.h) stays the program's converter for everything else.
//
// Both answer false, leaving out unspecified, at the first byte sequence they
// do not convert: for EUC-JP an invalid or cut sequence or a NUL byte, for
// UTF-8 invalid UTF-8, a NUL or a character EUC-JP cannot hold. The callers
// then take the code-page layer, whose replacement rules apply.
bool EucJpToUtf8(std::string_view euc, std::string& out);
bool Utf8ToEucJp(std::string_view utf8, std::string& out);

// CodePageToUtf8(euc, 20932) through the built-in tables where they convert
// the whole text, else through the code-page layer.
std::string DictTextToUtf8(const std::string& euc);
