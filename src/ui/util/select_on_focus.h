#pragma once
// A field's text chosen whole a turn after it took the focus (after the click or key that
// focused it, which would place the caret), but not over keys typed in between: a scanner or a
// fast typist starts at once, and a selection then would let the next key replace them.
class QLineEdit;

void selectAllNextTurn(QLineEdit *field);
