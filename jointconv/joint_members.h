// The model as joint conversion sees it, and the members of every node:
// which tubes meet there, which of them is the chord and which are braces.
#pragma once

#include "jointconv/joint_store.h"

namespace jointconv {

// Reads from the model files of s.ModelPath, for elements 1..ElementCount,
// the direction cosines (.XE1, 48-byte records, at bytes 4, 8, 12), the end
// nodes and the geometric code (.XEC, 28-byte records, at bytes 0, 2 and 14,
// the taper code at 22); for codes 1..GeomCount the section's outside
// diameter and wall (.XEL, 89-byte records, at bytes 23 and 27). A missing or
// short file reads as zeros. A tapered element takes the code of its end
// section with the smaller outside diameter (its own code on equal ones).
// A code outside 0..GeomCount ends the run (code 9).
void ReadJointModel(JointStore& s);

// Whether element e is a tubular member: a line element (end nodes differ)
// with a code of at least 0 whose section has a non-zero outside diameter.
bool IsTubularMember(JointStore& s, int e);

// Fills JointMembers and JointMemberCount (the tubular members of each node
// in ascending element order, slots from 1), then chooses every node's chord
// (JointChord) and the member continuing it in a straight line (JointChord2),
// takes both out of the slots and sets JointClass to "D". A 16th member at a
// node ends the run (code 9). One pass over the elements: the slots come out
// as a scan of every element for every node would give them.
void FindJointMembers(JointStore& s);

// The chord choice of one node, on the members already in its slots.
void ChooseChord(JointStore& s, int node);

}  // namespace jointconv
