// Conversion of the tubular joint definitions between the element-based file
// .ECI (can data per element end, "CN" records) and the node-based listing
// .ECN (one block per joint node).
#pragma once

#include <optional>
#include <string>

#include "common/prompter.h"
#include "jointconv/joint_store.h"

namespace jointconv {

// Stores a can's sizes on element e at its end at node n (end 1 at ElemNode1,
// end 2 at ElemNode2); a node at neither end stores nothing.
void StoreCanData(JointStore& s, int e, int n, float wall, float od);

// Reads the definitions in the run's direction. ConvertMode 0: can data from
// .ECI, then decides which nodes are joints and resolves their chord and
// brace sizes (can data where defined, section sizes elsewhere) and counts
// them. ConvertMode 1: reads .ECN back; a joint whose chord or a brace is no
// longer the member the model now has there gets one warning and keeps no
// can data, so its members are left with their section sizes.
// Needs ReadJointModel and FindJointMembers done. Throws JointRunError: 53
// for a missing definition file, 9 for an element, node or slot outside the
// store, 62 for a listing shorter than its counts, 6 and 13 for bad numbers.
void ConvertJointDefn(JointStore& s, common::Prompter& prompter);

// The "CN," lines of .ECI for every element end with can data, elements in
// ascending order, end 1 before end 2: element, node, wall and outside
// diameter, each with a sign position and one blank after it, sizes in the
// short form with a point ("CN, 12  5  .5  10 ").
std::string ElementDefnText(const JointStore& s);

// Writes s.ModelPath + ".ECI" through a temporary name, after a copy of the
// file it replaces under the first free name of ".BAK.ECI", ".BAK2.ECI", ...
// (a backup that holds it already serves; none is made of a file that is
// this output), whose name it returns (none when nothing was kept); throws
// JointRunError (75) when either cannot be written.
std::optional<std::string> WriteElementDefn(const JointStore& s);

}  // namespace jointconv
