#pragma once
// Text helpers built on the line helpers: brackets, line splitting, numbers
// written into columns, numbered names, file names and batch file lists.
#include <string>
#include <string_view>
#include <vector>

#include "foundation/text_numbers.h"
#include "foundation/text_basic.h"

// ---- Pieces
// The text cut into lines at CR LF, LF or CR (no empty last line after a final
// break); with `usespacesasseparators` each line becomes its words joined by tabs.
std::vector<std::string> GetStringListFromString(std::string_view str, bool usespacesasseparators);
// For each ")" closing the latest "(", the text between them (innermost texts).
std::vector<std::string> SeekAllStringsInBrackets(std::string_view str, int defaultcount);
// The text without round brackets and what they enclose.
std::string StringWithoutBrackets(std::string_view Source);

// ---- Numbers written as text
// Writes the number text `add` into the line `dest` so that its first "."
// stands on column `pointpos` (a text without "." ends on pointpos - 1); with
// a negative column c = -pointpos, the "." stands on c, or a text without "."
// starts on c + 1. The line is extended with blanks as needed; a number that
// would start left of column 1 starts on column 1.
std::string InsertDigitToStr(std::string_view dest, std::string_view add, int pointpos);
// The same for the next field of a table: a number whose place is taken by the text before
// it (or would touch it) follows that text after one blank, so that no field is overwritten
// and every field stays a word of its own.
std::string InsertDigitApart(std::string_view dest, std::string_view add, int pointpos);
// Decimal text with "0" put in front up to `minstrlen` characters.
std::string IntToStrWithFixedStrSize(int val, int minstrlen);
// FloatToStr text with blanks in front up to `minstrlen` characters.
std::string FloatToStrAddingSpacesForFixedStrSize(double val, int minstrlen);
// `num` padded on the left with blanks to the width of `maxnum`.
std::string UniformNumberString(int num, int maxnum);
// "0" when |value| < minthreshold, else FloatToStr(value).
std::string BriefFloatToStr(double value, double minthreshold);
std::string format3f(double val);
// "# ##0." followed by `dignum` times "0" (withzeros) or "#".
std::string DigNumToFormat(int dignum, bool withzeros);
int FormatToDigNum(std::string_view form);
// Next name in a numbered series: Atom9 -> Atom10, "" -> "1", Atom -> Atom1
// (with `withspace` a blank goes before the number unless one is there).
std::string AddNumberToString(std::string_view str, bool withspace);

// ---- File names: extensions are those of the file name ("." in a folder name is no extension;
// "/" and "\" both end folders)
std::string CutFileExt(std::string_view Name);
std::string ExtractFullFileNameWithoutExt(std::string_view filename);
// The extension with its dot, from the last "." after the last "/" or "\"; empty when none.
std::string ExtractFileExt(std::string_view filename);
std::string AddExt(std::string_view Name, std::string_view ext);
std::string ReplaceExt(std::string_view Name, std::string_view ext);
std::string AddOrReplaceExt(std::string_view Name, std::string_view ext);
// frame.bmp, 7, 250 -> frame_007.bmp
std::string InsertDigitIntoFile(std::string_view filename, int number, int maxnumber);
// Decimal digits of `maxnumber`, at least 2.
int GetDigitsCountByMaxNumber(int maxnumber);

// ---- Batch file lists of the external Gaussian program
std::vector<std::string> ConvertFilesListToBCFFile(const std::vector<std::string>& fileslist, bool onlynamessection);
// The input names of a list: each line's text before its comma (comment lines, with "!", left out).
std::vector<std::string> ConvertBCFFileToFilesList(const std::vector<std::string>& bcffile);
