// The node-based joint definition file .ECN: a fixed-layout listing with one
// block per joint node (the chord and its sizes on line A, the braces by slot
// on line B and the lines after it).
#pragma once

#include <ctime>
#include <string>

#include "jointconv/joint_store.h"

namespace jointconv {

// The text of the listing, CR LF line ends: the 14 header lines (date and
// time from `now`), then a block for every node with JointDefined 1, in
// ascending node order. Sizes are right-aligned "###0.00000" fields of 11
// characters at columns 30 (chord) and 55 (braces); a size too wide for its
// field widens it by one blank, so that the numbers stay apart. With
// decimalComma the sizes are short reals with a point at columns 35 and 60.
std::string JointListingText(const JointStore& s, const std::tm& now, bool decimalComma);

// Writes s.ModelPath + ".ECN" through a temporary name. Throws JointRunError
// (75) when it cannot be written.
void WriteJointListing(const JointStore& s, const std::tm& now, bool decimalComma);

// A size field: value in "###0.00000", right-aligned in 11 characters, with
// one blank before a text that fills or overflows the field.
std::string SizeField(float value);

}  // namespace jointconv
