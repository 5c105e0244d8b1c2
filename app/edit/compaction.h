// Tidying of the model's tables and the model clipboard.
//
// DeleteUnusedProperties removes the geometric, material and couple
// property codes that no element or couple uses, closes the gaps in the
// tables (every column, the pipework extension tables included) and
// renumbers the codes the elements and couples hold; couple property codes
// stay as they are while any element has type 7. It tells the user when a
// load case of the model holds loads by geometric code; the load cases
// follow the new codes when the model is saved (Session::PendingGeomCodes,
// CarryGeomCodes), as the model's files do.
//
// CompactCouples removes the deleted couples (and, while a sub-model is cut
// out, MergeMode -1, the couples outside the active element group) and
// closes the gaps in the couple labels; each couple's offset record and code
// move with it, and the save carries the load cases' CDISP and CFACT records
// to the new labels (those of the removed couples are dropped and named).
//
// CopyPropertyBuffer writes the active groups' elements, offsets, pipe
// parameters and couples, the nodes of the active node group and every node
// those items use, the coordinate systems, the constant sets and, when the
// user answers Yes to "Copy Property Code Data", every property record, to
// the clipboard file; restraints are left out.
//
// None of them journals: the commands that call them reset the journal.
#pragma once

#include <memory>
#include <string>

namespace shell {
class Session;
}

namespace edit {

class EditContext;

void DeleteUnusedProperties(EditContext& c);
// The text naming the load records (PUDL, PTEMP, PPRESS) of the load cases
// in use that name a geometric code DeleteUnusedProperties would delete,
// for the question put before it acts, as the cases stand (on the codes
// before any compaction the save has not yet carried); empty when there are
// none.
std::string DeletedCodeLoadsNotice(const shell::Session& s);
// Brings the records keyed by a geometric code in the load cases in use up
// to Session::PendingGeomCodes, drops and names those of deleted codes,
// names the cases it could not rewrite, and forgets the map.
void CarryGeomCodes(shell::Session& s);
void CompactCouples(EditContext& c);
// False, with the user told, when the clipboard could not be written.
bool CopyPropertyBuffer(EditContext& c);

// Makes the three routines the operations of the same names.
void InstallCompaction(const std::shared_ptr<EditContext>& ctx);

}  // namespace edit
