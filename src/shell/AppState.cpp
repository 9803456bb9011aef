/*
 * The item list is built on the options record, declared before it.
 */
#include "shell/AppState.h"

AppState::AppState(CommandLine& line) : list(options), commandLine(line) {}

AppState::~AppState() = default;

void AppState::ReleaseList() {
    list.FreeItems();
    list.itemCount = 0;
}
