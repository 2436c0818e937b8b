#pragma once
// Where the notes of the files this library's tools read go (a scan of folders, an
// extraction of properties, the input changer): each tool reads into a container of its
// own, which hands them here. Messages to show, in the main window's hint and warning
// windows: the main window installs its side at start-up; without it they are dropped.
#include "results/result_data_hooks.h"

TShowReadNotesFunc& ToolReadNotes();
