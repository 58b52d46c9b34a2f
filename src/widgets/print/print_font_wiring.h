#pragma once
// Hands the print layout FontUtil's print fonts.
void installPrintFontSource();
