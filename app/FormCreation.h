// The windows of the program in their fixed creation order, main window first.
#pragma once

#include <vector>

class QWidget;

struct FormCreationEntry {
    const char* instance;  // the global that holds the window
    const char* className; // its class
    QWidget* (*create)();  // creates it and fills the global; null while its subsystem is not built
};

constexpr int kFormCount = 54;
extern const FormCreationEntry FormCreationOrder[kFormCount];

// Creates every window that has a constructor, in table order; returns them in that order.
std::vector<QWidget*> CreateForms();
