#pragma once
// Web pages (the help pages) in the user's web browser.
#include <string>

#include "foundation/help_pages.h"

// Opens the page in the web browser; where no browser is found, says so in a message that
// names the page's address, so that the user can open it. False when no browser opened it.
bool OpenWebPage(const std::string& url);

// Opens the help page of a path (HelpPageUrl) as OpenWebPage does.
bool OpenHelpPage(const std::string& path);
