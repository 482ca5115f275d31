// A command control and its twin on the other tool bar, kept equal without running their commands.
#pragma once

class QAbstractButton;
class QComboBox;
class QObject;

// The side-bar twin as sender copies its state to the top-bar control; any other sender (or none) copies
// the top-bar control's state to the twin. Commands read the top-bar control afterwards.
void MirrorTwin(QObject* sender, QAbstractButton* top, QAbstractButton* side);
void MirrorTwin(QObject* sender, QComboBox* top, QComboBox* side);
// Both buttons to one state without running their commands.
void SetPair(QAbstractButton* top, QAbstractButton* side, bool down);
