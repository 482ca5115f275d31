// What the calculations window's pages share: number texts.
#pragma once

class QString;

// A number as printf writes it with `format`.
QString NumberText(const char* format, double value);
