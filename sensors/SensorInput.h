// Reading the sentence sources once per main cycle: serial ports, LAN text inputs and the network
// receive queues, each handed to the sentence dispatcher.
#pragma once

// Reads what is waiting on serial port 0-11 and dispatches it (the alarm contact port only silences,
// the monitor ports go to the monitor handling).
void ReadComPort(int port);

// Passes up to 1024 unread characters of LAN text input 0-5 to the dispatcher; true when characters
// remain unread.
bool ReadLanInput(int input);

// Reads every network receive queue once; true when a read delivered 1023 bytes or more.
bool ReadIec450Queues();

// Applies the dispatcher's result flags: a fix of the selected sensor ends dead reckoning, a changed
// target is noted for the one-second tick, a new heading goes to the TCP sentence server's clients.
void ApplyInputResultFlags(int flags);

// The input steps of the 100 ms main cycle: every open serial port, the LAN text inputs (at most 128
// repeated reads in all, then unread text is dropped), the network receive queues.
void ReadSentenceInputs();
