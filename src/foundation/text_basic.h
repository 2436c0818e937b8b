#pragma once
// Text helpers on lines: trimming, words, characters, searching, padding.
// Texts are bytes; positions are 1-based and "not found" is -1. A blank is any
// character whose code is at most 32; a word is a maximal run of other
// characters. Case is ignored only for A to Z.
#include <string>
#include <string_view>
#include <vector>

inline bool IsBlankChar(char c) { return static_cast<unsigned char>(c) <= 32; }
inline bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }
inline char LowerAsciiChar(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
// What stream extraction (>>) skips as white space.
inline constexpr std::string_view kStreamBlanks = " \t\n\v\f\r";

// ---- Trimming and blanks
// The text without leading and trailing blanks (a view into `str`).
std::string_view CuttenStringView(std::string_view str);
std::string CuttenString(std::string_view str);
// As CuttenString; `found` tells whether any character above blank was seen.
std::string CuttenString(std::string_view str, bool& found);
// The text without leading and trailing characters of `chars` (e.g. only " \t").
std::string CuttenStringOf(std::string_view str, std::string_view chars);
void CutLeftRightDelays(std::string& str);
std::string CutAllDelaysInString(std::string_view str);
bool StringFilled(std::string_view str);

// ---- Characters
std::string ReplaceCharsInString(std::string_view str, char oldchar, char newchar);
void ReplaceCharsInStringV(std::string& str, char oldchar, char newchar);
int CharsCountInString(std::string_view str, char ch);
int SeparatorsCountInString(std::string_view str, char sep);
int FindChar(std::string_view str, char ch);
// True when every character equals `ch` (true for an empty text).
bool OneCharInString(std::string_view str, char ch);
// Characters First..last (1-based, last clipped to the length) become `ch`.
void FillString(std::string& str, int First, int last, char ch);
// The end of a UTF-8 text of at most `maxbytes` bytes, starting at a character boundary.
std::string_view Utf8Tail(std::string_view str, size_t maxbytes);

// ---- Words and pieces
std::vector<std::string> SeekStrings(std::string_view str, int defaultnum = 12);
// Maximal runs of characters other than `sepchar` (blanks stay inside).
std::vector<std::string> SeekStrings(std::string_view str, char sepchar, int defaultnum);
// Maximal runs of characters not in `separators` (e.g. kStreamBlanks: words as >> reads them).
std::vector<std::string> SeekStringsSeparatedBy(std::string_view str, std::string_view separators);
// The pieces between characters of `separators`, empty ones kept: n separators give n + 1 pieces.
std::vector<std::string> SplitAtAnyOf(std::string_view str, std::string_view separators);
// The words as views into `str` (no copies).
std::vector<std::string_view> SeekStringViews(std::string_view str, int defaultnum = 12);
// Pieces between "\" characters.
std::vector<std::string> SeekPathStrings(std::string_view str);
// The num-th word (0-based), empty when there is none.
std::string GetSubStringByNumInString(std::string_view str, int num);
std::string_view GetSubStringViewByNumInString(std::string_view str, int num);
int StrCountInString(std::string_view str, int defaultnum);
int StringsCountInString(std::string_view str);
// First word; with `cutfound` `str` keeps what follows it (from the blank after it).
std::string FirstString(std::string& str, bool cutfound);
std::string FirstString(std::string_view str);
// Last word; with `cutfound` `str` keeps what stands before it (to the blank before it).
std::string LastString(std::string& str, bool cutfound);
std::string LastString(std::string_view str);

// ---- Searching
// First occurrence of `find` (exact), -1 when absent or `find` is empty.
int FindInString(std::string_view Source, std::string_view find);
// Search inside positions beg..last (both included): forward when beg < last,
// backward otherwise; case-insensitive for A to Z unless `find` fills the window.
int FindInString(std::string_view Source, std::string_view find, int beg, int last);

// ---- Padding and joining
// `dist` + `add` padded with blanks on the right to `maxaddlen` characters.
std::string AddSubstr(std::string_view dist, std::string_view add, int maxaddlen);
// `dist` + `add` padded with blanks on the left to `maxaddlen` characters.
std::string AddSubstrRight(std::string_view dist, std::string_view add, int maxaddlen);
std::string AddSpacesToString(std::string_view str, int sumcharscountneeded);
// `dest`, blanks, then `add` ending on column `minfinalstrlen` when it fits.
std::string InsertSubStrToStr(std::string_view dest, std::string_view add, int minfinalstrlen);
