// main() of the GUI test executables below the main window: an offscreen QApplication.
#include "gui_test_run.h"

#include <QApplication>

int main(int argc, char** argv) { return qvtest::RunGuiTests<QApplication>(argc, argv); }
