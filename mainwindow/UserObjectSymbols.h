// The pictures of the symbol bar and its selection, and the symbol number each stands for.
#pragma once

inline constexpr int kSymbolPictureCount = 50;
// SyBtn1 to SyBtn4 carry the fixed symbols 50 to 53, outside the picture table.
inline constexpr int kFirstFixedSymbol = 50;

// The symbol stored with an object drawn with picture `picture` (0 to 49); 0 outside the table.
int SymbolOfPicture(int picture);
