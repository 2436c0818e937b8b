#pragma once
// Developer tool: a test file holding its size as an 8-byte little-endian
// signed integer followed by that many random bytes.
#include <cstdint>
#include <string>

#include "foundation/simple_helpers.h"

// progress gets the fraction written; true stops the writing (the bytes made so
// far are still written). Returns false when stopped.
bool CreateEncodeFile(const std::string& filename, std::int64_t filesize, const TPercentOutProc& progress);
// The same under the percent progress window.
bool CreateEncodeFile(const std::string& filename, std::int64_t filesize);
