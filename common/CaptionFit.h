// Captions longer than their control (another language's words) are set smaller instead of being cut.
#pragma once

class QWidget;

// Sets the control's font smaller, step by step, until its caption fits its width (not below 6 pixels); the
// font it was built with comes back once the caption fits in it. Buttons and combo boxes; others are left.
void FitCaptionToWidth(QWidget* control);
// Every button and combo box inside `parent`.
void FitCaptionsToWidth(QWidget* parent);
// Sets the font of `row` (controls side by side in its layout) smaller, step by step, until every caption
// fits the place its control gets (not below 6 pixels); the font it was built with comes back once they fit
// in it. Buttons, combo boxes and labels.
void FitRowToWidth(QWidget* row);
