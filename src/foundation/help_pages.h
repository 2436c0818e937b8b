#pragma once
// The product's help pages on the web.
#include <string>

// The web page of a help path ("help/filemenu.html").
inline std::string HelpPageUrl(const std::string& path) { return "https://quorvanta.org/" + path; }
