#pragma once
// The windows the program creates at start-up, after the main window and
// before it finishes its creation (the others are created on first use).
void CreateStartUpWindows();
