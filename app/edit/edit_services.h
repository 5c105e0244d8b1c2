// The model editing routines as the main window and the run dialogs reach
// them: through the session's services, with their arguments and results in
// the session's hand-over values and their messages shown to the user.
#pragma once

namespace shell {
class Session;
}

namespace edit {

// Fills the session's services WavefrontSort, BandwidthRenumber,
// RenumberNodes, RenumberElements and ApplyRenumberMaps.
void InstallEditServices(shell::Session& s);

}  // namespace edit
