// The pictures of the symbol bar and its selection, and the symbol number each stands for.
#pragma once

inline constexpr int kSymbolPictureCount = 50;
// SyBtn1 to SyBtn4 carry the fixed symbols 50 to 53, outside the picture table.
inline constexpr int kFirstFixedSymbol = 50;
// SyBtn5 to SyBtn17, tagged 5 to 17, carry a picture of the table each; the operator chooses which.
inline constexpr int kFirstQuickSymbolTag = 5;
inline constexpr int kLastQuickSymbolTag = 17;

// The symbol stored with an object drawn with picture `picture` (0 to 49); 0 outside the table.
int SymbolOfPicture(int picture);
