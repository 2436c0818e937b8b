// main() of the main window's GUI test executables: the program's own application, so that every
// click, key and menu command a test gives goes through its input dispatch.
#include "gui_test_run.h"
#include "mainwindow/ui/input_dispatch.h"

int main(int argc, char** argv) { return qvtest::RunGuiTests<TInputDispatchApplication>(argc, argv); }
