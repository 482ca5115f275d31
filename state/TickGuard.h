// Exceptions that escape a timer handler of the main window.
#pragma once

#include <exception>
#include <functional>

// Runs a timer handler. An exception it raises while the settings record is being applied to the
// controls ends the application's run and is kept for the program entry; any other exception gets the
// standard exception display and the handler's flags stay as they were.
void RunTimerHandler(const std::function<void()>& handler);

// The exception kept for the program entry, taken once (null when there is none).
std::exception_ptr TakeEntryException();

// The standard exception display: the exception's text in a box under the program's title.
void ShowStandardException(const std::exception& e);
