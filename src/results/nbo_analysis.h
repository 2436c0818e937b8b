#pragma once
// The NBO analysis printed in an output, read into a step.
class TParserList;
class TStepGeometry;

// True when the natural population summary was found; begline becomes its
// line and lastline the last line read.
bool FindReadNBO(TStepGeometry& step, const TParserList& list, int& begline, int& lastline,
                 bool remembersourcelines);
bool FindReadNBO(TStepGeometry& step, const TParserList& list, int& begline, int& lastline);
