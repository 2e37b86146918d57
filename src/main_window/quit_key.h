// Ctrl+Q, the program's quit key, in any keyboard layout.
#pragma once

class QKeyEvent;

// Ctrl+Q (the keypad modifier aside). A layout with no Latin Q (Cyrillic,
// Greek, Hebrew, Arabic) types something else on that key: the key is then
// known by its place, X11's key code of the US layout's Q, as Qt's own
// shortcuts fall back to the US layout's Latin key.
bool IsQuitKey(const QKeyEvent& key);
