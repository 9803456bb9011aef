/*
 * Builds the run's state and empties its item list when asked.
 */
#include "shell/MainWindow.h"

// options is declared before list, so it is constructed before list receives it.
MainWindow::MainWindow(CommandLine& line) : list(options), commandLine(line) {}

MainWindow::~MainWindow() = default;

void MainWindow::ReleaseList() {
    list.FreeItems();
    list.itemCount = 0;
}
