// The node-based joint definition file .ECN: a fixed-layout listing with one
// block per joint node (the chord and its sizes on line A, the braces by slot
// on line B and the lines after it).
#pragma once

#include <ctime>
#include <functional>
#include <optional>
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

// Writes s.ModelPath + ".ECN" through a temporary name. A listing there that
// differs from this one other than in its date and time (one the user edited,
// or one of other joints) is kept first (KeepBeforeReplacing). Returns the
// name it is kept under, nullopt when none was kept. Throws JointRunError
// (75) when it cannot be written.
std::optional<std::string> WriteJointListing(const JointStore& s, const std::tm& now, bool decimalComma);

// Before a conversion replaces the file <model><ext> (".ECI", ".ECN"), which a
// user may have edited, it keeps it under the first free name
// <model>.BAK<ext>, .BAK2<ext>, ...; a backup already there (the user's text
// an earlier conversion kept) is never replaced. Nothing is kept when no file
// stands, when `same` says its text is the one written anyway, or when a
// backup holds its bytes already (that backup's name is returned). Returns
// the name of the backup that holds it. Throws common::FileError.
std::optional<std::string> KeepBeforeReplacing(const std::string& modelPath, const std::string& ext,
                                               const std::function<bool(const std::string& text)>& same);

// A size field: value in "###0.00000", right-aligned in 11 characters, with
// one blank before a text that fills or overflows the field.
std::string SizeField(float value);

}  // namespace jointconv
