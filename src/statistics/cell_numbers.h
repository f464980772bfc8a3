#pragma once

// The statistics grid holds every number as text: a cell's value is read from its text and a
// sum is written back in the general number form (at most 15 significant digits, plainNumber).
// These work on the values such texts read back as, so that a whole grid of additions needs no
// text until it is shown, and give exactly the numbers the text round trips would give.

// The value that plainNumber(value) reads back as.
double valueOfNumberText(double value);
// Adding a value into a cell: the value of the sum's number text. Both arguments are values of
// number texts.
double addToCell(double cell, double value);
