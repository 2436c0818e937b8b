#include "jobs/tool_read_notes.h"

TShowReadNotesFunc& ToolReadNotes() {
    static TShowReadNotesFunc show;
    return show;
}
